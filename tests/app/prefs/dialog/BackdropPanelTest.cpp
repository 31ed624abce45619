// The backdrop panel: its two choices, stored only by OK, and the sample
// page whose preview follows each change at once.
#include <gtest/gtest.h>

#include "CBoardImage.h"
#include "CCorvanePrefViewBackdrop.h"
#include "CPenList.h"
#include "CSmallBoardView.h"
#include "PaneServices.h"
#include "PrefsDialogTestSupport.h"
#include "TextUtils.h"

namespace {

using namespace PrefsTest;

// Opens the preferences dialog on the backdrop panel and compares three things: the checkboxes,
// the preview's options and the settings. A click must reach the preview at once, while the
// settings are checked only after OK has closed the dialog. The sample page carries the live
// board's ink but is a separate page, so the live page must come out unchanged.
class BackdropPanel : public Fixture {};

// The cast to a reference throws if the pane has another type, so callers need no null check.
CPrefView_Backdrop& PanelIn(LWindow& d) {
    return dynamic_cast<CPrefView_Backdrop&>(Pane(d, CPrefView_Backdrop::class_ID));
}

TEST_F(BackdropPanel, ShowsTheChoicesPreviewsEachChangeAndStoresThemOnOk) {
    CPenList* live = mApp->GetPaneServices().mBoardManager->GetLivePage();
    ASSERT_NE(live, nullptr);
    // Gives the live page ink to compare; two empty pages would match without anything having been
    // copied.
    AppTest::DrawDot(*live);
    CCorvaneSettings settings;
    // Each checkbox starts in the state its click will reverse. mFitInside is off here although
    // the preview always shows it on, so the checks can tell the preview's fixed flag from the
    // stored one, which OK must leave off.
    settings.mBackdrop.mKeepAspect = true;
    settings.mBackdrop.mMarkBackdropPages = false;
    settings.mBackdrop.mFitInside = false;
    ASSERT_TRUE(Run(settings, 0,
                    {
                        [&](LWindow& d) {
                            ChooseTab(d, TabOf(d, CPrefView_Backdrop::class_ID));
                            CPrefView_Backdrop& panel = PanelIn(d);
                            EXPECT_EQ(ValueOf(d, FourCC("PraS")), 1);
                            EXPECT_EQ(ValueOf(d, FourCC("ShBi")), 0);
                            EXPECT_EQ(panel.GetSamplePage().GetPens().size(), live->GetPens().size())
                                << "the live board's ink";
                            EXPECT_NE(&panel.GetSamplePage(), live);
                            EXPECT_TRUE(panel.GetSamplePage().GetBackdrop()->HoldsPicture()) << "the sample picture";
                            EXPECT_EQ(panel.GetPreview().GetPenList(), &panel.GetSamplePage());
                            Str255 header;
                            Pane(d, FourCC("SHdr")).GetDescriptor(header);
                            EXPECT_EQ(PString::ToString(header), "Sample Page");

                            User::Click(d, FourCC("PraS"));
                            // This is a copy of the options, which is why they are fetched again
                            // after the second click.
                            SBackdropOptions shown = panel.GetPreview().mBoardImage.GetBackdropOptions();
                            EXPECT_FALSE(shown.mKeepProportions);
                            EXPECT_FALSE(shown.mCornerMark);
                            EXPECT_TRUE(shown.mFitInside) << "the preview's own options keep the fixed flags on";
                            User::Click(d, FourCC("ShBi"));
                            EXPECT_TRUE(panel.GetPreview().mBoardImage.GetBackdropOptions().mCornerMark);
                            User::Click(d, FourCC("OK  "));
                        },
                    }));
    EXPECT_FALSE(settings.mBackdrop.mKeepAspect);
    EXPECT_TRUE(settings.mBackdrop.mMarkBackdropPages);
    EXPECT_FALSE(settings.mBackdrop.mFitInside) << "not the panel's";
    EXPECT_EQ(live->GetPens().size(), 2u) << "the live page is not touched";
}

}  // namespace
