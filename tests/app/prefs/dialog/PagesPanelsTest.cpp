// The printing and publishing panels: the page set they show and store
// (kept when no button is on), the publishing format, orientation, quality
// and size, and the orientation that applies to PDF files only.
#include <gtest/gtest.h>

#include "CCorvanePrefViewPages.h"
#include "PrefsDialogTestSupport.h"

namespace {

using namespace PrefsTest;

// Covers the two panels that choose a set of pages, printing and publishing, and the publishing
// panel's own choices. Both panels use the same button IDs for the page set, so buttons are looked
// up inside their panel and not in the whole dialog. Every case is run on each panel in turn, with
// the other panel's setting as a control that must not change.
class PagesPanels : public Fixture {};

// Returns the code of the first button in the list that is on, or 0 when none is, which is how the
// cases with no button shown are recognised.
PaneIDT OnIn(LWindow& d, PaneIDT panel, std::initializer_list<const char*> radios) {
    auto& view = dynamic_cast<LView&>(Pane(d, panel));
    for (const char* id : radios) {
        if (view.FindPaneByID(Code(id))->GetValue() != 0) return Code(id);
    }
    return 0;
}

TEST_F(PagesPanels, ThePageSetsShowAndStoreTheirButtonsAndKeepAnUnknownValue) {
    struct Case {
        SInt32 stored;
        const char* shown;  // nullptr: none on
        const char* clicked;
        SInt32 result;
    };
    // The buttons pSel, pMai and pAll stand for 1, 2 and 3. A stored 0 or 7 matches none of them
    // and must survive OK untouched, but once a button is clicked its number replaces the unknown
    // one, as in the last case, where 7 becomes 2.
    const Case cases[] = {
        {1, "pSel", "pAll", 3},   {2, "pMai", "pSel", 1},   {3, "pAll", "pMai", 2},
        {0, nullptr, nullptr, 0}, {7, nullptr, nullptr, 7}, {7, nullptr, "pMai", 2},
    };
    for (const PaneIDT panel : {CPrefView_Print::class_ID, CPrefView_Publish::class_ID}) {
        for (const Case& c : cases) {
            CCorvaneSettings settings;
            // Both settings start with the same value, so the one belonging to the other panel
            // must still equal c.stored at the end.
            settings.mPrint.mPagesToPrint = c.stored;
            settings.mPublish.mPagesToPublish = c.stored;
            ASSERT_TRUE(
                Run(settings, 0, {[&](LWindow& d) {
                        ChooseTab(d, TabOf(d, panel));
                        EXPECT_EQ(OnIn(d, panel, {"pSel", "pMai", "pAll"}), c.shown != nullptr ? Code(c.shown) : 0)
                            << c.stored;
                        if (c.clicked != nullptr) {
                            // Searched for inside the panel, since a search through the whole
                            // dialog could find the other panel's button of the same ID.
                            dynamic_cast<LControl*>(dynamic_cast<LView&>(Pane(d, panel)).FindPaneByID(Code(c.clicked)))
                                ->SimulateHotSpotClick(1, 0);
                        }
                        User::Click(d, FourCC("OK  "));
                    }}));
            const bool print = panel == CPrefView_Print::class_ID;
            EXPECT_EQ(print ? settings.mPrint.mPagesToPrint : settings.mPublish.mPagesToPublish, c.result)
                << c.stored << (print ? " printing" : " publishing");
            EXPECT_EQ(print ? settings.mPublish.mPagesToPublish : settings.mPrint.mPagesToPrint, c.stored)
                << "the other panel's set is untouched";
        }
    }
}

TEST_F(PagesPanels, PublishingShowsItsChoicesAndTheOrientationFollowsTheFormat) {
    CCorvaneSettings settings;
    CPublishPrefs& publish = settings.mPublish;
    // Format 1 is HTML and 2 is PDF. Every value set here is changed below, so each check after OK
    // needs a real store.
    publish.mFormat = 1;
    publish.mPortrait = true;
    publish.mQuality = 2;
    publish.mImageSize = 3;
    ASSERT_TRUE(Run(settings, 0, {[&](LWindow& d) {
                        ChooseTab(d, TabOf(d, CPrefView_Publish::class_ID));
                        EXPECT_EQ(ValueOf(d, FourCC("HTML")), 1);
                        EXPECT_EQ(ValueOf(d, FourCC("PDF ")), 0);
                        EXPECT_EQ(ValueOf(d, FourCC("OPrt")), 1);
                        EXPECT_EQ(ValueOf(d, FourCC("OLnd")), 0);
                        EXPECT_EQ(ValueOf(d, FourCC("Qual")), 2);
                        EXPECT_EQ(ValueOf(d, FourCC("Size")), 3);
                        EXPECT_FALSE(Pane(d, FourCC("Ornt")).IsEnabled()) << "HTML has no orientation";
                        User::Click(d, FourCC("PDF "));
                        EXPECT_TRUE(Pane(d, FourCC("Ornt")).IsEnabled());
                        User::Click(d, FourCC("HTML"));
                        EXPECT_FALSE(Pane(d, FourCC("Ornt")).IsEnabled());
                        // The HTML click just before disabled the orientation again, so PDF has to
                        // be chosen once more before landscape can be clicked.
                        User::Click(d, FourCC("PDF "));
                        User::Click(d, FourCC("OLnd"));
                        dynamic_cast<LControl&>(Pane(d, FourCC("Qual"))).SetValue(1);
                        dynamic_cast<LControl&>(Pane(d, FourCC("Size"))).SetValue(2);
                        User::Click(d, FourCC("OK  "));
                    }}));
    EXPECT_EQ(publish.mFormat, 2);
    EXPECT_FALSE(publish.mPortrait);
    EXPECT_EQ(publish.mQuality, 1);
    EXPECT_EQ(publish.mImageSize, 2);
}

}  // namespace
