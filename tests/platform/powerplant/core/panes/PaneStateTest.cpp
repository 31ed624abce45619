/*
 * Checks a pane's visible, enabled and active states, what it invalidates, where clicks land and
 * how drawing is clipped. The tests build a small tree of root, view and panes, act on one level
 * and look at the effect on another. Points are written as vertical then horizontal, and
 * rectangles as top, left, bottom, right, while PaneAt takes left, top, width and height.
 */
#include <gtest/gtest.h>

#include <vector>

#include "PaneTestSupport.h"

namespace {

struct Recorder : LPane {
    explicit Recorder(const SPaneInfo& info) : LPane(info) {}
    void ClickSelf(const SMouseDownEvent& e) override { clickedAt = e.whereLocal; }
    void DrawSelf() override {
        Rect r;
        CalcLocalFrameRect(r);
        RGBColor red{0xFFFF, 0, 0};
        RGBForeColor(&red);
        // The whole frame is painted with no regard to the view's edges, so any pixel left white
        // shows that the clipping was set up before this call.
        PaintRect(&r);
        ++draws;
    }
    void ShowSelf() override { ++shows; }
    // Stands for no click received; the clicks in these tests arrive at other coordinates.
    Point clickedAt{-1, -1};
    int draws = 0;
    int shows = 0;
};

}  // namespace

TEST(PaneStates, VisibilityIsLatentUnderAHiddenSuperView) {
    TestRootView root(200, 200);
    auto* view = new LView(PaneAt(&root, 'view', 0, 0, 100, 100), ImageOf(100, 100));
    auto* pane = new Recorder(PaneAt(view, 'pane', 10, 10, 20, 20));
    EXPECT_TRUE(pane->IsVisible());

    view->Hide();
    EXPECT_FALSE(pane->IsVisible());
    EXPECT_EQ(pane->GetVisibleState(), ETriState::Latent);
    pane->Hide();
    EXPECT_EQ(pane->GetVisibleState(), ETriState::Off);
    pane->Show();
    EXPECT_EQ(pane->GetVisibleState(), ETriState::Latent);  // on, but the view is hidden
    // ShowSelf is not called for a pane that is switched on but still hidden by its view. It runs
    // once, when the view itself is shown.
    EXPECT_EQ(pane->shows, 0);
    view->Show();
    EXPECT_TRUE(pane->IsVisible());
    EXPECT_EQ(pane->shows, 1);

    view->Disable();
    EXPECT_FALSE(pane->IsEnabled());
    EXPECT_EQ(pane->GetEnabledState(), ETriState::Latent);
    view->Enable();
    EXPECT_TRUE(pane->IsEnabled());
    root.Deactivate();
    EXPECT_EQ(pane->GetActiveState(), ETriState::Latent);
}

TEST(PaneStates, RefreshInvalidatesOnlyTheRevealedPartOfAVisiblePane) {
    TestRootView root(200, 200);
    auto* view = new LView(PaneAt(&root, 'view', 10, 10, 50, 50), ImageOf(50, 50));
    auto* pane = new Recorder(PaneAt(view, 'pane', 40, 40, 30, 30));  // sticks out of the view
    // Building the tree may have invalidated areas too, so the list is emptied to count the
    // refresh alone.
    root.invalidated.clear();
    pane->Refresh();
    ASSERT_EQ(root.invalidated.size(), 1u);
    // The pane covers 50 to 80 in port coordinates on both axes, but its view ends at 10 + 50 =
    // 60, so only 50 to 60 is revealed.
    EXPECT_EQ(root.invalidated[0], (Rect{50, 50, 60, 60}));
    pane->Hide();
    root.invalidated.clear();
    pane->Refresh();
    EXPECT_TRUE(root.invalidated.empty());
}

TEST(PaneStates, ClicksGoToTheTopmostPaneInLocalCoordinates) {
    TestRootView root(200, 200);
    auto* view = new LView(PaneAt(&root, 'view', 0, 0, 200, 200), ImageOf(400, 400));
    view->ScrollImageTo(100, 0, false);
    auto* under = new Recorder(PaneAt(view, 'undr', 100, 0, 50, 50));
    auto* over = new Recorder(PaneAt(view, 'over', 120, 0, 50, 50));
    SMouseDownEvent e;
    e.wherePort = Point{10, 30};
    root.Click(e);
    // Horizontal port position 30 plus the scroll of 100 gives 130 in local terms. Both panes
    // cover that spot, under from 100 to 150 and over from 120 to 170, and the one added later is
    // on top.
    EXPECT_EQ(over->clickedAt, (Point{10, 130}));
    EXPECT_EQ(under->clickedAt, (Point{-1, -1}));
    EXPECT_EQ(LPane::GetLastPaneClicked(), over);
    over->Disable();
    e.wherePort = Point{10, 30};
    root.Click(e);
    EXPECT_EQ(under->clickedAt, (Point{-1, -1}));  // a disabled pane swallows the click
    EXPECT_EQ(root.FindPaneByID('over'), over);
    // Port position 5 is 105 after scrolling, which lies in under but left of where over begins.
    EXPECT_EQ(root.FindDeepSubPaneContaining(5, 5), under);
    EXPECT_EQ(root.FindPaneByID('nope'), nullptr);
}

TEST(PaneStates, DrawingIsClippedToTheRevealedAreaAndTheRegionDrawn) {
    TestRootView root(100, 100);
    root.GiveImage();
    auto* view = new LView(PaneAt(&root, 'view', 10, 10, 40, 40), ImageOf(40, 40));
    auto* pane = new Recorder(PaneAt(view, 'pane', 30, 30, 40, 40));  // half outside the view
    RgnHandle all = NewRgn();
    SetRectRgn(all, 0, 0, 100, 100);
    root.Draw(all);
    EXPECT_EQ(pane->draws, 1);
    // The pane starts at 10 + 30 = 40 and the view ends at 50, so 40 to 49 are the pixels that may
    // turn red.
    EXPECT_EQ(root.image.pixel(40, 40), qRgb(255, 0, 0));
    EXPECT_EQ(root.image.pixel(49, 49), qRgb(255, 0, 0));
    EXPECT_EQ(root.image.pixel(50, 50), qRgb(255, 255, 255));  // outside the view
    EXPECT_EQ(root.image.pixel(39, 39), qRgb(255, 255, 255));

    root.image.fill(Qt::white);
    RgnHandle part = NewRgn();
    SetRectRgn(part, 45, 45, 100, 100);
    root.Draw(part);
    EXPECT_EQ(root.image.pixel(40, 40), qRgb(255, 255, 255));  // outside the region
    EXPECT_EQ(root.image.pixel(46, 46), qRgb(255, 0, 0));
    SetRectRgn(part, 80, 80, 100, 100);
    root.Draw(part);
    // The region starts at 80, exactly where the pane's full frame ends. Right and bottom edges
    // are exclusive, so DrawSelf is not called and the count stays at two.
    EXPECT_EQ(pane->draws, 2);  // nothing of the pane is in that region
    DisposeRgn(part);
    DisposeRgn(all);
}
