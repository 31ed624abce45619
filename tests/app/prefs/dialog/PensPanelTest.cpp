// The pens panel: the starting pen, nib shape, highlighter and widths it
// shows and stores, and the width ranges it enforces in their order.
#include <gtest/gtest.h>

#include "AlertIDs.h"
#include "CColorSwatch.h"
#include "CCorvanePrefViewPens.h"
#include "CFloatEditText.h"
#include "PrefsDialogTestSupport.h"

namespace {

using namespace PrefsTest;

// Opens the preferences dialog with scripted steps that receive its window, then checks the
// settings object the dialog was given. A step finds panes by four-character ID, reads or changes
// them, and ends by clicking OK or Cancel; the expectations after Run look at what was stored and
// which alerts came up. Widths outside their range make OK refuse, so those cases need a second
// step that cancels the dialog still open. The colour picker is installed on the swatch class, not
// on one swatch, so TearDown takes it away again before the next test.
class PensPanel : public Fixture {
protected:
    void TearDown() override {
        CColorSwatch::SetPicker(nullptr);
        Fixture::TearDown();
    }
};

// Casting to a reference throws std::bad_cast when the pane is of another type, so a wrong ID ends
// the test instead of giving a false width.
double Width(LWindow& d, const char* id) { return dynamic_cast<CFloatEditText&>(Pane(d, Code(id))).GetFloatValue(); }

TEST_F(PensPanel, ShowsThePenSettingsAndStoresWhatTheUserChanged) {
    CCorvaneSettings settings;
    // An alias into settings, so the expectations after Run read what the dialog stored there.
    CPenPrefs& pens = settings.mPen;
    // Popup items do not follow the order of the stored kinds: 2002 is item 1, 2003 item 2 and
    // 2000 item 3. Here 2003 must show as 2, and choosing item 3 later must store 2000.
    pens.mDefaultPenKind = 2003;
    pens.mRoundPens = true;
    pens.mHighlighterColor = RGBColor{1, 2, 3};
    pens.mPenSize = 0.25;
    pens.mSmallEraser = 0.5;
    pens.mLargeEraser = 4.0;
    pens.mLaserSmallEraser = 0.2;
    pens.mLaserLargeEraser = 2.0;
    pens.mAutoReturnToPen = false;
    pens.mAutoReturnSeconds = 30;
    // Answers in place of a colour dialog; returning true accepts the colour. Its three channels
    // differ, so swapped channels would show up in the comparison.
    CColorSwatch::SetPicker([](RGBColor& c) {
        c = RGBColor{0x1111, 0x2222, 0x3333};
        return true;
    });

    ASSERT_TRUE(Run(
        settings, CCorvanePrefsDialog::firstPanel_Pens,
        {
            [](LWindow& d) {
                EXPECT_EQ(ShownPanelID(d), CPrefView_Pens::class_ID);
                EXPECT_EQ(ValueOf(d, FourCC("PCol")), 2) << "red";
                EXPECT_EQ(ValueOf(d, FourCC("RndP")), 1);
                EXPECT_EQ(ValueOf(d, FourCC("SquP")), 0);
                EXPECT_EQ(dynamic_cast<CColorSwatch&>(Pane(d, FourCC("HltC"))).GetSwatchColor(), (RGBColor{1, 2, 3}));
                EXPECT_DOUBLE_EQ(Width(d, "PnWd"), 0.25);
                EXPECT_DOUBLE_EQ(Width(d, "NWdT"), 0.5);
                EXPECT_DOUBLE_EQ(Width(d, "WWdT"), 4.0);
                EXPECT_DOUBLE_EQ(Width(d, "NEWd"), 0.2);
                EXPECT_DOUBLE_EQ(Width(d, "WEWd"), 2.0);
                EXPECT_EQ(ValueOf(d, FourCC("AutP")), 0);
                EXPECT_EQ(ValueOf(d, FourCC("Secs")), 30);
            },
            [](LWindow& d) {
                dynamic_cast<LControl&>(Pane(d, FourCC("PCol"))).SetValue(3);
                User::Click(d, FourCC("SquP"));
                User::Click(d, FourCC("HltC"));
                // These three widths sit exactly on a limit: 0.04 and 0.1 are the lowest allowed
                // for their fields, 5 is the highest for its own.
                Type(d, FourCC("PnWd"), "0.04");
                Type(d, FourCC("NWdT"), "0.1");
                Type(d, FourCC("WWdT"), "5");
                User::Click(d, FourCC("AutP"));
                Type(d, FourCC("Secs"), "12");
                User::Click(d, FourCC("OK  "));
            },
        }));
    EXPECT_TRUE(mAlerts.mShown.empty()) << "both ends of a range are allowed";
    EXPECT_EQ(pens.mDefaultPenKind, 2000) << "blue";
    EXPECT_FALSE(pens.mRoundPens);
    EXPECT_EQ(pens.mHighlighterColor, (RGBColor{0x1111, 0x2222, 0x3333}));
    EXPECT_DOUBLE_EQ(pens.mPenSize, 0.04);
    EXPECT_DOUBLE_EQ(pens.mSmallEraser, 0.1);
    EXPECT_DOUBLE_EQ(pens.mLargeEraser, 5.0);
    // Nobody typed in this field, so OK must write back the value it was loaded with.
    EXPECT_DOUBLE_EQ(pens.mLaserSmallEraser, 0.2);
    EXPECT_TRUE(pens.mAutoReturnToPen);
    EXPECT_EQ(pens.mAutoReturnSeconds, 12);
}

TEST_F(PensPanel, APenKindThePopupDoesNotOfferLoadsAsBlack) {
    // 2001 lies between the offered kinds 2000 and 2002, so checking only the lowest and highest
    // kind would let it through.
    for (SInt32 stored : {2001, 1999, 0}) {
        CCorvaneSettings settings;
        settings.mPen.mDefaultPenKind = stored;
        ASSERT_TRUE(Run(settings, CCorvanePrefsDialog::firstPanel_Pens,
                        {
                            [](LWindow& d) {
                                EXPECT_EQ(ValueOf(d, FourCC("PCol")), 1);
                                User::Click(d, FourCC("OK  "));
                            },
                        }));
        // OK stores the item shown, so an unknown kind is replaced by 2002 although the user
        // touched nothing.
        EXPECT_EQ(settings.mPen.mDefaultPenKind, 2002) << stored;
    }
}

TEST_F(PensPanel, RefusesTheFirstWidthOutOfRangeInItsOrder) {
    struct Case {
        std::vector<std::pair<const char*, const char*>> typed;
        const char* named;
        const char* lowest;
        const char* highest;
    };
    // Rows two to four type two bad widths, the one expected to be named being typed last, so the
    // order of checking decides and not the order of typing. In row two 1.51 exceeds 1.50 and 0.5
    // is below 1.00, yet WEWd is named, so it is checked before PnWd. The last row shows that text
    // which is no number is refused with the same range alert.
    const Case cases[] = {
        {{{"PnWd", "0.03"}}, "PnWd", "0.04", "1.50"},
        {{{"PnWd", "1.51"}, {"WEWd", "0.5"}}, "WEWd", "1.00", "5.00"},
        {{{"NEWd", "2.6"}, {"WWdT", "5.01"}}, "WWdT", "1.00", "5.00"},
        {{{"WEWd", "9"}, {"NWdT", "0.09"}}, "NWdT", "0.10", "2.50"},
        {{{"NEWd", "abc"}}, "NEWd", "0.10", "2.50"},
    };
    for (const Case& c : cases) {
        // The fixture's list grows over the whole test; without clearing it, the second row would
        // already count two alerts.
        mAlerts.mShown.clear();
        CCorvaneSettings settings;
        PaneIDT focused = 0;
        SInt32 shown = 0;
        EXPECT_FALSE(Run(settings, 0,
                         {
                             [&](LWindow& d) {
                                 ChooseTab(d, TabOf(d, CPrefView_Pens::class_ID));
                                 for (const auto& [field, text] : c.typed) Type(d, Code(field), text);
                                 // OK is clicked from another tab, otherwise finding the pens
                                 // panel in front afterwards would prove nothing.
                                 ChooseTab(d, 1);
                                 User::Click(d, FourCC("OK  "));
                             },
                             [&](LWindow& d) {
                                 shown = ShownPanelID(d);
                                 auto* target = dynamic_cast<LPane*>(LCommander::GetTarget());
                                 // Zero stands for a target that is no pane, and it matches none
                                 // of the expected field codes.
                                 focused = target != nullptr ? target->GetPaneID() : 0;
                                 User::Click(d, FourCC("Cncl"));
                             },
                         }));
        EXPECT_EQ(shown, SInt32(CPrefView_Pens::class_ID)) << c.named << ": the refusing panel is brought forward";
        EXPECT_EQ(focused, Code(c.named));
        ASSERT_EQ(mAlerts.mShown.size(), 1u) << c.named;
        EXPECT_EQ(mAlerts.mShown[0].alertID, ALRT_OutOfRange);
        EXPECT_EQ(mAlerts.mShown[0].params[0], c.lowest);
        EXPECT_EQ(mAlerts.mShown[0].params[1], c.highest);
    }
}

}  // namespace
