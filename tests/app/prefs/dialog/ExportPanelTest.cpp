// The export panel: the two format menus filled from the export service,
// PICT first and apart, storing 0 for it; and the image size from 20 to 20000.
#include <gtest/gtest.h>

#include "CCorvanePrefViewExport.h"
#include "CExportGraphics.h"
#include "LControl.h"
#include "PrefsDialogTestSupport.h"

namespace {

using namespace PrefsTest;

// Checks how the export panel turns stored format codes into menu items and back, and how it
// limits the image size. The steps given to Run act inside the open dialog, and the settings are
// examined once it has closed. A refused size leaves the dialog open, so those cases need a second
// step that enters a valid value.
class ExportPanel : public Fixture {};

constexpr PaneIDT kExportMenu = FourCC("EXmn"), kDragMenu = FourCC("DDmn"), kWidth = FourCC("maxH"),
                  kHeight = FourCC("maxV");

TEST_F(ExportPanel, MenusShowTheStoredFormatsAndStoreTheChosenOnes) {
    const CExportGraphics graphics;
    const int pngItem = graphics.MenuItemOfType(FourCC("PNGf"));
    // Item 1 is PICT and item 2 the separator, so another format can be item 3 at the earliest.
    ASSERT_GT(pngItem, 2);
    CCorvaneSettings settings;
    // The two menus start on opposite formats and are swapped below, so each is tested both in
    // loading and in storing, with PICT as 0 and PNG as its type code.
    settings.mExport.mExportFormat = FourCC("PNGf");
    settings.mExport.mDragFormat = 0;
    ASSERT_TRUE(Run(settings, 0, {[&](LWindow& d) {
                        ChooseTab(d, TabOf(d, CPrefView_Export::class_ID));
                        auto& exportMenu = dynamic_cast<LPopupButton&>(Pane(d, kExportMenu));
                        EXPECT_EQ(exportMenu.CountItems(), SInt32(graphics.Formats().size()) + 1)
                            << "the formats and the separator after PICT";
                        EXPECT_EQ(exportMenu.GetValue(), pngItem);
                        EXPECT_EQ(ValueOf(d, kDragMenu), 1) << "0 stands for the built-in PICT";
                        exportMenu.SetValue(1);
                        Pane(d, kDragMenu).SetValue(pngItem);
                        User::Click(d, FourCC("OK  "));
                    }}));
    EXPECT_EQ(settings.mExport.mExportFormat, 0);
    EXPECT_EQ(settings.mExport.mDragFormat, SInt32(FourCC("PNGf")));
}

TEST_F(ExportPanel, RefusesAnImageSizeOutsideTwentyToTwentyThousand) {
    // Both limits are inclusive: 20 and 20000 pass, while 19 and 20001, one step beyond, do not.
    // The width stands for the lower limit and the height for the upper.
    const std::tuple<PaneIDT, const char*, bool> cases[] = {
        {kWidth, "19", false}, {kWidth, "20", true}, {kHeight, "20001", false}, {kHeight, "20000", true}};
    for (const auto& [field, typed, accepted] : cases) {
        mAlerts.mShown.clear();
        CCorvaneSettings settings;
        // field and typed are structured bindings, which C++17 does not let a lambda capture by
        // plain reference, hence the named copies.
        std::vector<Step> steps = {[&, field = field, typed = typed](LWindow& d) {
            ChooseTab(d, TabOf(d, CPrefView_Export::class_ID));
            Type(d, field, typed);
            User::Click(d, FourCC("OK  "));
        }};
        if (!accepted) {
            // Runs in the dialog that the refusal kept open. With 800 in the field, OK is accepted
            // and Run can finish.
            steps.push_back([&, field = field](LWindow& d) {
                Type(d, field, "800");
                User::Click(d, FourCC("OK  "));
            });
        }
        ASSERT_TRUE(Run(settings, 0, std::move(steps))) << typed;
        const SInt32 stored = field == kWidth ? settings.mExport.mMaxWidth : settings.mExport.mMaxHeight;
        EXPECT_EQ(stored, accepted ? std::atoi(typed) : 800) << typed;
        ASSERT_EQ(mAlerts.mShown.size(), accepted ? 0u : 1u) << typed;
        if (!accepted) {
            EXPECT_EQ(mAlerts.mShown[0].params[0], "20");
            EXPECT_EQ(mAlerts.mShown[0].params[1], "20000");
        }
    }
}

}  // namespace
