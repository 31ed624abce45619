/*
 * Drives a tab control and a multi-panel view together and checks which panel shows, how large it
 * is and who holds the target. The fixture makes three tabs but two panels, so the last tab has no
 * panel behind it and turns into a command. That command has to reach the recording commander,
 * while the tab value and the shown panel go back to the first.
 */
#include <gtest/gtest.h>

#include "CCommanderView.h"
#include "CCorvaneMainMultiPanelView.h"
#include "LMoreControls.h"
#include "SnapViewTestSupport.h"

namespace {

// A commander standing in for the window, recording the commands that reach it.
struct WindowCommander : LCommander {
    WindowCommander() : LCommander(nullptr) {}
    bool ObeyCommand(CommandT command, void*) override {
        commands.push_back(command);
        return true;
    }
    std::vector<CommandT> commands;
};

struct MultiPanelFixture : ::testing::Test {
    MultiPanelFixture() {
        tabs = new LTabsControl(PaneIn(&root, 0, 0, 300, 20, FourCC("TabV")), 'Tabs');
        // Pascal strings: the first byte is the length. The literals are split after it because B
        // is a hex digit and would otherwise be read as part of the escape.
        for (const char* title : {"\x05"
                                  "Board",
                                  "\x09"
                                  "Selection",
                                  "\x0B"
                                  "Full screen"}) {
            tabs->AddTab(reinterpret_cast<const UInt8*>(title));
        }
        multi = new CCorvaneMainMultiPanelView(PaneIn(&root, 0, 20, 400, 280), ImageOf(400, 280));
        // Commanders made from here on take the default one as their super commander, so it is set
        // just while the panels are built.
        LCommander::SetDefaultCommander(&window);
        first = new CCommanderView(PaneIn(multi, 0, 0, 300, 200), ImageOf(300, 200));
        second = new CCommanderView(PaneIn(multi, 0, 0, 300, 200), ImageOf(300, 200));
        inner = new LCommander(second);
        for (LPane* panel : {static_cast<LPane*>(first), static_cast<LPane*>(second)}) {
            panel->SetFrameBinding(SBooleanRect{true, true, true, true});  // as panel resources bind them
        }
        LCommander::SetDefaultCommander(nullptr);
        multi->FinishCreate();
        // Showing the second panel should hand the target to this commander, not to the panel
        // itself.
        second->SetLatentSub(inner);
        LCommander::SwitchTarget(first);
    }
    // Lets go of the target before the members it may point to are destroyed.
    ~MultiPanelFixture() override { LCommander::SwitchTarget(nullptr); }

    WindowCommander window;
    RootView root{400, 300};
    LTabsControl* tabs;
    CCorvaneMainMultiPanelView* multi;
    CCommanderView* first;
    CCommanderView* second;
    LCommander* inner;
};

}  // namespace

TEST_F(MultiPanelFixture, ATabShowsItsPanelFittedAndRestoresItsTarget) {
    EXPECT_EQ(multi->GetTabsControl(), tabs);
    EXPECT_EQ(multi->GetCurrentPanel(), first);
    EXPECT_FALSE(second->IsVisible());
    tabs->SetValue(2);
    EXPECT_EQ(multi->GetCurrentIndex(), 2);
    EXPECT_TRUE(second->IsVisible());
    EXPECT_FALSE(first->IsVisible());
    SDimension16 size;
    second->GetFrameSize(size);
    EXPECT_EQ(size.width, 400);
    EXPECT_EQ(size.height, 280);
    EXPECT_TRUE(inner->IsTarget());
}

TEST_F(MultiPanelFixture, TheTabAfterTheLastPanelShowsTheBoardFullScreenAndKeepsThePanel) {
    tabs->SetValue(3);
    EXPECT_EQ(window.commands, std::vector<CommandT>{cmd_FullScreenOn});
    EXPECT_EQ(tabs->GetValue(), 1);
    EXPECT_EQ(multi->GetCurrentPanel(), first);
    EXPECT_TRUE(first->IsVisible());
    EXPECT_TRUE(first->IsTarget());
}
