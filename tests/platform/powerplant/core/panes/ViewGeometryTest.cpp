/*
 * Checks the arithmetic that ties a view's image, its local coordinates and the port together, and
 * how frames react to scrolling, resizing and moving. A port position is the image position minus
 * the scroll position plus the frame's origin. Mind the order of fields: SPoint32 is horizontal
 * first, Point is vertical first, and Rect is top, left, bottom, right.
 */
#include <gtest/gtest.h>

#include "PaneTestSupport.h"

TEST(ViewGeometry, ConvertsBetweenImageLocalAndPortCoordinates) {
    TestRootView root(500, 400);
    auto* view = new LView(PaneAt(&root, 'view', 50, 30, 200, 100), ImageOf(1000, 800));
    view->ScrollImageTo(120, 40, false);

    SPoint32 pos;
    view->GetScrollPosition(pos);
    EXPECT_EQ(pos, (SPoint32{120, 40}));

    Point local;
    view->ImageToLocalPoint(SPoint32{120, 40}, local);  // the frame's top-left
    EXPECT_EQ(local, (Point{40, 120}));                 // local = image while it fits 16 bits
    Point port = local;
    view->LocalToPortPoint(port);
    // Horizontally 120 - 120 + 50 = 50 and vertically 40 - 40 + 30 = 30, written vertical first.
    EXPECT_EQ(port, (Point{30, 50}));
    view->PortToLocalPoint(port);
    EXPECT_EQ(port, local);

    SPoint32 image;
    view->LocalToImagePoint(Point{45, 130}, image);
    EXPECT_EQ(image, (SPoint32{130, 45}));
    EXPECT_TRUE(view->ImagePointIsInFrame(120, 40));
    // The frame is 200 by 100, so it shows image columns 120 to 319 and rows 40 to 139. The last
    // column is inside and 320 is the first one out.
    EXPECT_TRUE(view->ImagePointIsInFrame(319, 139));
    EXPECT_FALSE(view->ImagePointIsInFrame(320, 40));
    EXPECT_FALSE(view->ImagePointIsInFrame(119, 40));

    Rect r;
    EXPECT_TRUE(view->CalcPortFrameRect(r));
    EXPECT_EQ(r, (Rect{30, 50, 130, 250}));
    view->CalcLocalFrameRect(r);
    EXPECT_EQ(r, (Rect{40, 120, 140, 320}));
}

TEST(ViewGeometry, SubPanesScrollWithTheImageAndKeepLocalCoordinatesPastSixteenBits) {
    TestRootView root(500, 400);
    auto* view = new LView(PaneAt(&root, 'view', 10, 10, 100, 100), ImageOf(200000, 100));
    auto* pane = new LPane(PaneAt(view, 'pane', 150000, 20, 30, 30));
    view->ScrollImageTo(149990, 0, false);

    SPoint32 loc;
    pane->GetFrameLocation(loc);
    EXPECT_EQ(loc, (SPoint32{10 + 10, 10 + 20}));  // port coordinates
    Rect local;
    EXPECT_TRUE(view->CalcLocalFrameRect(local));  // the image origin is out of 16-bit reach
    // Local values cannot equal image values here, as 149990 does not fit in 16 bits. The test
    // therefore assumes no particular local origin and just requires that converting back gives
    // the true image position.
    SPoint32 image;
    view->LocalToImagePoint(Point{local.top, local.left}, image);
    EXPECT_EQ(image, (SPoint32{149990, 0}));
    Point p;
    view->ImageToLocalPoint(SPoint32{150000, 20}, p);
    Point port = p;
    view->LocalToPortPoint(port);
    // The pane's corner is 150000 - 149990 = 10 into the frame, which starts at 10, hence 20
    // across; down it is 20 + 10 = 30.
    EXPECT_EQ(port, (Point{30, 20}));
}

TEST(ViewGeometry, PinnedScrollsStayInsideTheImageAndSayWhetherTheyMoved) {
    TestRootView root(500, 400);
    auto* view = new LView(PaneAt(&root, 'view', 0, 0, 100, 100), ImageOf(300, 150));
    // One scroll: where it starts, how far it is asked to go, whether it should report a move and
    // where it must end. The farthest pinned position is image size minus frame size, here 300 -
    // 100 = 200 and 150 - 100 = 50.
    struct Row {
        SInt32 startH, startV, dh, dv;
        bool moved;
        SInt32 endH, endV;
    };
    const Row rows[] = {
        {0, 0, 50, 20, true, 50, 20},                                       // inside
        {0, 0, 500, 500, true, 200, 50},                                    // pinned at the far edges
        {200, 50, 10, 10, false, 200, 50},                                  // already at the far edges
        {30, 30, -100, -100, true, 0, 0},                                   // pinned at the origin
        {0, 0, -5, 0, false, 0, 0},        {-20, 0, -5, 0, false, -20, 0},  // left of the image: never further away
        {-20, 0, 5, 0, true, -15, 0},
    };
    for (const Row& row : rows) {
        // The unpinned call can put the view outside the image, which is how the rows starting at
        // -20 are set up. From there a move back by 5 counts, though -15 is still outside.
        view->ScrollImageTo(row.startH, row.startV, false);
        EXPECT_EQ(view->ScrollPinnedImageBy(row.dh, row.dv, false), row.moved) << row.startH << "," << row.dh;
        SPoint32 pos;
        view->GetScrollPosition(pos);
        EXPECT_EQ(pos, (SPoint32{row.endH, row.endV})) << row.startH << "," << row.dh;
    }
}

TEST(ViewGeometry, BoundEdgesFollowTheSuperViewOnResize) {
    TestRootView root(400, 300);
    auto* view = new LView(PaneAt(&root, 'view', 0, 0, 400, 300, {true, true, true, true}), ImageOf(400, 300));
    struct Row {
        PaneIDT id;
        // The flags stand for left, top, right, bottom. Starting from left 10 and right 60 with 40
        // more width, a right binding alone shifts the pane to 50 and 100, left with right
        // stretches it to 10 and 100, and no binding leaves it in place.
        SBooleanRect bindings;
        Rect after;  // port frame after the view grows by 40 x 20
    };
    const Row rows[] = {
        {'none', {false, false, false, false}, {10, 10, 30, 60}},
        {'left', {true, true, false, false}, {10, 10, 30, 60}},
        {'rght', {false, false, true, false}, {10, 50, 30, 100}},
        {'bot ', {false, false, false, true}, {30, 10, 50, 60}},
        {'wide', {true, false, true, false}, {10, 10, 30, 100}},
        {'all ', {true, true, true, true}, {10, 10, 50, 100}},
    };
    for (const Row& row : rows) {
        new LPane(PaneAt(view, row.id, 10, 10, 50, 20, row.bindings));
    }
    auto* nested = new LView(PaneAt(view, 'nest', 100, 100, 100, 100, {true, true, true, true}), ImageOf(100, 100));
    auto* inner = new LPane(PaneAt(nested, 'innr', 0, 0, 10, 10, {false, false, true, true}));

    // Only the root is resized. The view is bound on four sides and grows by the same 40 by 20,
    // and that in turn drives the panes inside it.
    root.ResizeFrameBy(40, 20, false);
    for (const Row& row : rows) {
        Rect r;
        view->FindPaneByID(row.id)->CalcPortFrameRect(r);
        EXPECT_EQ(r, row.after) << std::hex << row.id;
    }
    Rect r;
    inner->CalcPortFrameRect(r);
    // The nested view stretches from 100 by 100 to 140 by 120, and inner, bound right and bottom
    // only, shifts by 40 and 20 from its old corner at 100, 100.
    EXPECT_EQ(r, (Rect{120, 140, 130, 150}));  // moved with the stretched nested view's far corner
}

TEST(ViewGeometry, MovingAViewMovesItsSubPanesAndImage) {
    TestRootView root(400, 300);
    auto* view = new LView(PaneAt(&root, 'view', 20, 20, 100, 100), ImageOf(100, 100));
    auto* pane = new LPane(PaneAt(view, 'pane', 5, 5, 10, 10));
    view->MoveBy(30, 40, false);
    Rect r;
    pane->CalcPortFrameRect(r);
    // Left is 20 + 5 + 30 = 55 and top is 20 + 5 + 40 = 65. The image travels with the frame, so
    // the scroll position below stays at zero.
    EXPECT_EQ(r, (Rect{65, 55, 75, 65}));
    SPoint32 pos;
    view->GetScrollPosition(pos);
    EXPECT_EQ(pos, (SPoint32{0, 0}));
    pane->PlaceInSuperImageAt(0, 0, false);
    pane->CalcPortFrameRect(r);
    // Image position 0, 0 is the moved view's own corner, 50 across and 60 down.
    EXPECT_EQ(r, (Rect{60, 50, 70, 60}));
}
