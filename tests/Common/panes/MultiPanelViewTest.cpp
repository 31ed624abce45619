// The multi-panel view: panels fitted to the view before they show, and the
// keyboard focus handed on into the panel shown when a tab group is linked.
#include <gtest/gtest.h>

#include "CMultiPanelView.h"
#include "LTabGroup.h"
#include "ViewTestSupport.h"

namespace {

// A commander that may always take the target by tabbing.
struct Field : LCommander {
    explicit Field(LCommander* inSuper) : LCommander(inSuper) {}
    bool ObeyCommand(CommandT inCommand, void* ioParam) override {
        return inCommand == msg_TabSelect || LCommander::ObeyCommand(inCommand, ioParam);
    }
};

struct MultiPanelFixture : ::testing::Test {
    MultiPanelFixture() {
        multi = new CMultiPanelView(PaneIn(&root, 0, 0, 300, 200), ImageOf(300, 200));
        first = new LView(PaneIn(multi, 0, 0, 300, 200), ImageOf(300, 200));
        second = new LView(PaneIn(multi, 0, 0, 200, 100), ImageOf(200, 100));  // made smaller than the view
        second->SetFrameBinding(SBooleanRect{true, true, true, true});
        multi->FinishCreate();
    }
    ~MultiPanelFixture() override { LCommander::SwitchTarget(nullptr); }

    RootView root{400, 300};
    CMultiPanelView* multi;
    LView* first;
    LView* second;
};

}  // namespace

TEST_F(MultiPanelFixture, APanelMadeSmallerFollowsItsBindingsToTheViewsSizeWhenShown) {
    EXPECT_EQ(multi->GetCurrentIndex(), 1);
    EXPECT_FALSE(second->IsVisible());
    multi->SwitchToPanel(2, false);
    SDimension16 size;
    second->GetFrameSize(size);
    EXPECT_EQ(size.width, 300);
    EXPECT_EQ(size.height, 200);
    EXPECT_TRUE(second->IsVisible());
    EXPECT_FALSE(first->IsVisible());
    multi->SwitchToPanel(3, false);
    EXPECT_EQ(multi->GetCurrentIndex(), 2) << "no such panel";
}

TEST_F(MultiPanelFixture, ALinkedTabGroupHandsTheFocusOnAfterASwitch) {
    LCommander top(nullptr);
    LTabGroup group(&top);
    Field a(&group), b(&group);
    LCommander::SwitchTarget(&a);
    multi->SwitchToPanel(2, false);
    EXPECT_TRUE(a.IsTarget()) << "without a tab group the focus stays";
    multi->SetTabGroup(&group);
    EXPECT_EQ(multi->GetTabGroup(), &group);
    multi->SwitchToPanel(1, false);
    EXPECT_TRUE(b.IsTarget()) << "the tab group's next commander";
}
