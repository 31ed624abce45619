/*
 * Checks how the base views compute with coordinates, scroll, centre and resize their image, find
 * panes by ID and turn their layout when reoriented. Each test builds its panes under its own root
 * view, sets a scroll position or size, and compares the result with figures that follow from the
 * frame and image sizes. Image rectangles list left before top, while the 16-bit Rect lists top
 * first, so the same area appears in a different order in the two types.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "CBasePane.h"
#include "CBaseView.h"
#include "CErr.h"
#include "CReorientableView.h"
#include "ViewTestSupport.h"

TEST(BaseView, VisibleImageRectIsCutToTheImage) {
    RootView root(600, 600);
    auto* view = new CBaseView(PaneIn(&root, 10, 10, 200, 100), ImageOf(300, 150));
    // The frame now covers x from -30 to 170, and the part left of 0 holds no image.
    view->ScrollImageTo(-30, 0, false);  // the frame reaches past the image on the left
    SRect32 r;
    view->GetVisibleImageRect(r);
    EXPECT_EQ(r, (SRect32{0, 0, 170, 100}));
    // The frame would reach to (400, 200), but the image ends at (300, 150).
    view->ScrollImageTo(200, 100, false);  // past the right and bottom edges
    view->GetVisibleImageRect(r);
    EXPECT_EQ(r, (SRect32{200, 100, 300, 150}));
    Rect local;
    view->GetVisibleImageAsLocalRect(local);
    EXPECT_EQ(local, (Rect{100, 200, 150, 300}));

    // Forgets what the scrolling invalidated, so the one area expected below comes from
    // RefreshView.
    root.invalidated.clear();
    view->RefreshView();
    ASSERT_EQ(root.invalidated.size(), 1u);
    EXPECT_EQ(root.invalidated[0], (Rect{10, 10, 60, 110}));  // the visible image only, in port coordinates
    EXPECT_FALSE(view->mRefreshPending);
    // Refresh marks the view as waiting for a redraw, which RefreshView did not; drawing clears
    // the mark.
    view->Refresh();
    EXPECT_TRUE(view->mRefreshPending);
    view->Draw(nullptr);
    EXPECT_FALSE(view->mRefreshPending);
}

TEST(BaseView, RectangleConversionsMapCornerToCorner) {
    RootView root(600, 600);
    auto* view = new CBaseView(PaneIn(&root, 40, 20, 200, 100), ImageOf(1000, 1000));
    view->ScrollImageTo(100, 50, false);
    SRect32 image{110, 60, 150, 90};
    Rect local;
    view->ImageToLocalRect(image, local);
    SRect32 back;
    view->LocalToImageRect(local, back);
    EXPECT_EQ(back, image);
    Rect port = local;
    view->LocalToPortRect(port);
    // Port position is image minus scroll position plus frame origin: left 110 - 100 + 40 = 50,
    // top 60 - 50 + 20 = 30.
    EXPECT_EQ(port, (Rect{30, 50, 60, 90}));
    view->PortToImageRect(port, back);
    EXPECT_EQ(back, image);
    SRect32 whole;
    view->GetImageRect(whole);
    EXPECT_EQ(whole, (SRect32{0, 0, 1000, 1000}));
}

TEST(BaseView, ScrollsARectangleIntoTheFrameByTheLeastMove) {
    RootView root(600, 600);
    auto* view = new CBaseView(PaneIn(&root, 0, 0, 100, 100), ImageOf(1000, 1000));
    struct Row {
        SRect32 rect;
        bool result;
        SPoint32 position;
    };
    // The axes are handled apart. In the second row only h moves, 180 - 100 = 80; in the third h
    // shows the left edge at 300 while v shows the bottom edge, 350 - 100 = 250. The last row
    // stops at 1000 - 100 = 900.
    const Row rows[] = {
        {{10, 10, 50, 50}, true, {0, 0}},            // inside: true without scrolling
        {{150, 20, 180, 40}, true, {80, 0}},         // shows the right edge
        {{300, 300, 500, 350}, true, {300, 250}},    // wider than the frame: the left edge wins
        {{950, 990, 1200, 1100}, true, {900, 900}},  // pinned in the image
    };
    for (const Row& row : rows) {
        // Each row starts from the origin, as the least move depends on where the view stands.
        view->ScrollImageTo(0, 0, false);
        SRect32 r = row.rect;
        EXPECT_EQ(view->ScrollImageRectIntoFrame(r, false), row.result);
        SPoint32 pos;
        view->GetScrollPosition(pos);
        EXPECT_EQ(pos, row.position) << row.rect.left;
    }
    view->ScrollImageTo(0, 0, false);
    SPoint32 center{500, 400};
    EXPECT_TRUE(view->CenterImagePoint(center, false));
    SPoint32 pos;
    view->GetScrollPosition(pos);
    // The point minus half the frame: 500 - 50 and 400 - 50.
    EXPECT_EQ(pos, (SPoint32{450, 350}));

    auto* sub = new LPane(PaneIn(view, 700, 700, 20, 20));
    EXPECT_TRUE(view->ScrollSubpaneIntoFrame(sub, false));
    view->GetScrollPosition(pos);
    // The pane ends at 720 in both directions, and 720 - 100 = 620 just brings that edge into
    // view.
    EXPECT_EQ(pos, (SPoint32{620, 620}));
}

TEST(BaseView, CentresASmallerImageInWholeScrollUnits) {
    RootView root(600, 600);
    auto* view = new CBaseView(PaneIn(&root, 0, 0, 400, 300), ImageOf(200, 500, 16, 1));
    view->ScrollImageTo(0, 40, false);
    EXPECT_TRUE(view->CenterImageInFrame(false));
    SPoint32 pos;
    view->GetScrollPosition(pos);
    EXPECT_EQ(pos, (SPoint32{-96, 40}));  // 100 / 16 = 6 units; the taller image keeps its position
    // The image is now larger than the frame both ways, so there is nothing to centre.
    view->ResizeImageTo(800, 800, false);
    EXPECT_FALSE(view->CenterImageInFrame(false));
}

TEST(BaseView, FitsTheImageToTheFrameAtAnAspectRatio) {
    RootView root(600, 600);
    auto* view = new CBaseView(PaneIn(&root, 0, 0, 420, 300), ImageOf(100, 100, 10, 10));
    EXPECT_TRUE(view->ResizeImageToFitFrame(4.0 / 3.0, true, false));
    SDimension32 size;
    view->GetImageSize(size);
    // A margin of two scroll units leaves 400 x 280. The height is the tighter limit: 280 * 4 / 3
    // = 373, cut to whole pixels.
    EXPECT_EQ(size, (SDimension32{373, 280}));
    // The image already has the fitting size, so no change is reported.
    EXPECT_FALSE(view->ResizeImageToFitFrame(4.0 / 3.0, true, false));

    auto* tall = new CBaseView(PaneIn(&root, 0, 0, 300, 420), ImageOf(100, 100, 1, 1));  // no margin with unit 1
    EXPECT_TRUE(tall->ResizeImageToFitFrame(4.0 / 3.0, false, false));
    tall->GetImageSize(size);
    EXPECT_EQ(size, (SDimension32{100, 100}));  // asked only
    EXPECT_TRUE(tall->ResizeImageToFitFrame(4.0 / 3.0, true, false));
    tall->GetImageSize(size);
    // Here the width is the limit: 300 * 3 / 4 = 225.
    EXPECT_EQ(size, (SDimension32{300, 225}));
}

TEST(BaseView, FindPaneByIDOrFailNamesTheMissingId) {
    RootView root(100, 100);
    auto* view = new CBaseView(PaneIn(&root, 0, 0, 100, 100), ImageOf(100, 100));
    auto* outer = new LView(PaneIn(view, 0, 0, 50, 50, 'outr'), ImageOf(50, 50));
    auto* inner = new CBasePane(PaneIn(outer, 0, 0, 10, 10, 'innr'));
    EXPECT_EQ(view->FindPaneByIDOrFail('innr'), inner);
    // Looks for the second ID inside the pane with the first; if either is missing the result is
    // null.
    EXPECT_EQ(view->FindSubPane('outr', 'innr'), inner);
    EXPECT_EQ(view->FindSubPane('none', 'innr'), nullptr);
    EXPECT_EQ(view->FindSubPane('outr', 'none'), nullptr);
    view->RefreshPane('none');  // nothing to refresh

    try {
        view->FindPaneByIDOrFail('Prnt');
        // Reached only if nothing was thrown; it ends the test as failed.
        FAIL() << "no error";
    } catch (const CErr& e) {
        char expected[80];
        std::snprintf(expected, sizeof expected, "bad pane id: 'Prnt' (%d)", int(SInt32(FourCC("Prnt"))));
        ASSERT_NE(e.mCMessage, nullptr);
        EXPECT_STREQ(e.mCMessage, expected);
    }
    // The index counts from the lowest byte, so 3 is the first character and 0 the last.
    EXPECT_EQ(ostoc(FourCC("Prnt"), 3), 'P');
    EXPECT_EQ(ostoc(FourCC("Prnt"), 0), 't');
}

TEST(ReorientableView, TransposesItsSubPanesOnceWhenItsOrientationChanges) {
    RootView root(600, 600);
    auto* bar = new CReorientableView(PaneIn(&root, 0, 0, 300, 40), ImageOf(300, 40));
    auto* a = new LPane(PaneIn(bar, 10, 5, 30, 20));
    auto* group = new LView(PaneIn(bar, 100, 0, 80, 40), ImageOf(80, 40));
    auto* b = new LPane(PaneIn(group, 40, 10, 20, 30));
    EXPECT_TRUE(bar->IsHorizontal());

    // Going from 300 x 40 to 40 x 300 makes the height the longer side, which flips the
    // orientation.
    bar->ResizeFrameTo(40, 300, false);
    EXPECT_FALSE(bar->IsHorizontal());
    // Gives a pane's frame in its super view's coordinates: the top left corner is converted from
    // port coordinates and the size is added to it.
    auto localFrame = [](LPane* p) {
        Rect r;
        p->CalcPortFrameRect(r);
        Point tl{r.top, r.left};
        p->GetSuperView()->PortToLocalPoint(tl);
        return Rect{tl.v, tl.h, SInt16(tl.v + r.bottom - r.top), SInt16(tl.h + r.right - r.left)};
    };
    // From x 10, y 5, size 30 x 20 to x 5, y 10, size 20 x 30.
    EXPECT_EQ(localFrame(a), (Rect{10, 5, 40, 25}));
    EXPECT_EQ(localFrame(group), (Rect{100, 0, 180, 40}));
    EXPECT_EQ(localFrame(b), (Rect{40, 10, 60, 40}));  // inside out

    // Wider but still upright, so the panes must not be swapped a second time.
    bar->ResizeFrameTo(60, 300, false);
    EXPECT_EQ(localFrame(a), (Rect{10, 5, 40, 25}));
}
