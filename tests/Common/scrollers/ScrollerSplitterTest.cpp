/*
 * Drives scrollers, splitter bars and focus borders through real view objects and compares their
 * geometry, scroll values and messages with worked figures. The scroller tests share a fixture
 * that puts a scroller and its installed view under one root view. The splitter tests attach a
 * listener that stores what the bar announces, then check both the message and the bar's location.
 * The drag tests need the Qt application, an LApplication and a shown window, in that order,
 * before they send mouse events. The border test compares regions made for two windows that differ
 * in being resizable.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <vector>

#include "CFocusBorder.h"
#include "CScrollerView.h"
#include "CSplitterBar.h"
#include "EventPump.h"
#include "LApplication.h"
#include "LListener.h"
#include "LWindow.h"
#include "ViewTestSupport.h"

namespace {

// The first call creates the QApplication and later calls return the same one. argc and argv are
// static because QApplication refers to them for as long as it lives, and here it lives until the
// process ends.
QApplication& App() {
    static int argc = 1;
    static char name[] = "common_scroller_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// Stores a copy of each move message, so a test can read it after the broadcast has returned. The
// cast of p relies on the message test before it.
struct Moves : LListener {
    void ListenToMessage(MessageT m, void* p) override {
        if (m == msg_SplitterBarMoved) heard.push_back(*static_cast<SSplitterBarMoved*>(p));
    }
    std::vector<SSplitterBarMoved> heard;
};

// A scroller 200 x 100 with both bars, scrolling a view of the given image.
struct ScrollerFixture : ::testing::Test {
    ScrollerFixture() {
        scroller = new CScrollerView(PaneIn(&root, 0, 0, 200, 100), ImageOf(200, 100), 0, 15, 0, 15);
        // At 184 x 84 the view leaves a strip of 16 pixels at the right and at the bottom for the
        // bars.
        view = new LView(PaneIn(scroller, 0, 0, 184, 84), ImageOf(1000, 500, 10, 10));
        scroller->InstallView(view);
    }
    // Built before the constructor body runs, so it exists when the panes are placed in it.
    RootView root{400, 300};
    CScrollerView* scroller;
    LView* view;
};

}  // namespace

TEST_F(ScrollerFixture, CentredBarsFollowThePositionAndTheExtraRoom) {
    view->ScrollImageTo(0, 0, false);
    LScrollBar* h = scroller->GetHorizontalBar();
    LScrollBar* v = scroller->GetVerticalBar();
    EXPECT_EQ(h->GetMaxValue(), 80);  // (1000 - 200) / 10
    // (500 - 100) / 10. Both maxima use the scroller's 200 x 100 frame, not the view's 184 x 84.
    EXPECT_EQ(v->GetMaxValue(), 40);
    EXPECT_EQ(h->GetScrollViewSize(), 20);
    view->ScrollImageTo(95, 41, false);
    EXPECT_EQ(h->GetValue(), 10);  // ceil(95 / 10)
    // 41 / 10 is rounded up too, so a partly scrolled unit counts as a whole one.
    EXPECT_EQ(v->GetValue(), 5);

    // An image 100 pixels narrower than the scroller, scrolled to x = -50.
    view->ResizeImageTo(100, 500, false);
    // -50 centres the image, (200 - 100) / 2 on each side. The bar must then read 0 and not -5.
    view->ScrollImageTo(-50, 0, false);
    EXPECT_EQ(h->GetMaxValue(), 0);
    EXPECT_EQ(h->GetValue(), 0);

    // Moving a bar scrolls the view in units.
    view->ResizeImageTo(1000, 500, false);
    v->SetValue(7);
    SPoint32 pos;
    view->GetScrollPosition(pos);
    EXPECT_EQ(pos.v, 70);
}

TEST_F(ScrollerFixture, ShowingABarThatIsShownChangesNothingAndHidingGivesItsRoomBack) {
    SDimension16 size;
    scroller->ShowHorizontal(true);
    scroller->GetFrameSize(size);
    EXPECT_EQ(size, (SDimension16{200, 100}));
    scroller->ShowHorizontal(false);
    scroller->ShowVertical(false);
    scroller->GetFrameSize(size);
    // Each hidden bar adds its 16 pixels to the frame: the vertical one to the width, the
    // horizontal one to the height.
    EXPECT_EQ(size, (SDimension16{216, 116}));
    EXPECT_FALSE(scroller->GetHorizontalBar()->IsVisible());
    scroller->ShowHorizontal(true);
    scroller->ShowVertical(true);
    scroller->GetFrameSize(size);
    EXPECT_EQ(size, (SDimension16{200, 100}));

    // -1 in all four places makes a scroller without bars, so hiding one must leave the frame at
    // 100 x 50.
    auto* bare = new CScrollerView(PaneIn(&root, 0, 200, 100, 50), ImageOf(100, 50), -1, -1, -1, -1);
    bare->ShowHorizontal(false);  // no such bar
    bare->GetFrameSize(size);
    EXPECT_EQ(size, (SDimension16{100, 50}));
}

TEST(SplitterBar, AnnouncesEveryMoveAlongItsAxisOnly) {
    RootView root(400, 300);
    // 6 wide and 300 high: a bar taller than it is wide moves sideways.
    auto* bar = new CSplitterBar(PaneIn(&root, 100, 0, 6, 300, 'splt'));
    EXPECT_TRUE(bar->mMovesHorizontally);
    Moves moves;
    bar->AddListener(&moves);
    bar->MoveBarTo(130, 50);  // only h counts for a vertical bar
    // A move across the axis shifts the pane but sends no message, so one message is expected from
    // the two calls.
    bar->MoveBy(0, 10, false);
    ASSERT_EQ(moves.heard.size(), 1u);
    EXPECT_EQ(moves.heard[0].paneID, PaneIDT('splt'));
    EXPECT_EQ(moves.heard[0].movesHorizontally, 1);
    EXPECT_EQ(moves.heard[0].distance, 30);
    long h = 0, v = 0;
    bar->GetBarLocation(&h, &v);
    // The bar began at (100, 0). MoveBarTo took h to 130 and dropped the 50; the 10 in v comes
    // from MoveBy alone.
    EXPECT_EQ(h, 130);
    EXPECT_EQ(v, 10);
}

TEST(SplitterBar, DragsInsideTheMarginsAndNotOutsideTheSlop) {
    App();
    LApplication app;
    // Rect lists top, left, bottom, right, so the window is 400 wide and 300 high. The title is a
    // Pascal string whose first byte is its length.
    auto* window = new LWindow(&app, Rect{50, 50, 350, 450}, reinterpret_cast<const unsigned char*>("\x01S"));
    auto* bar = new CSplitterBar(PaneIn(window, 200, 0, 6, 300));
    window->Show();
    Moves moves;
    bar->AddListener(&moves);
    // Press and release are both sent before Click, so the release has already been delivered when
    // the bar starts to track. The flush at the end keeps leftover events out of the next drag.
    auto drag = [&](int fromX, int toX, int toY) {
        QWidget* w = window->GetWidget();
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(fromX, 10), w->mapToGlobal(QPointF(fromX, 10)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(toX, toY), w->mapToGlobal(QPointF(toX, toY)),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &press);
        QCoreApplication::sendEvent(w, &release);
        SMouseDownEvent e;
        e.wherePort = Point{10, SInt16(fromX)};
        window->Click(e);
        FlushEvents(everyEvent, 0);
    };
    drag(202, 252, 40);  // 50 to the right
    ASSERT_EQ(moves.heard.size(), 1u);
    EXPECT_EQ(moves.heard[0].distance, 50);
    drag(252, 390, 10);  // pinned 75 from the right edge
    long h = 0;
    bar->GetBarLocation(&h, nullptr);
    // The pointer stops at 324, just inside 400 - 75, so the bar gets 72 of the 138 pixels asked
    // for and ends at 322.
    EXPECT_EQ(h, 200 + 50 + (324 - 252));
    // The pinned drag announced a move as well; it is dropped so that the list shows the last drag
    // alone.
    moves.heard.clear();
    drag(324, 360, 800);  // let go far outside the slop
    EXPECT_TRUE(moves.heard.empty());
    delete window;
}

TEST(SplitterBar, CannotBeDraggedInASuperViewNarrowerThanTwoMargins) {
    App();
    LApplication app;
    // 140 pixels wide, while two margins of 75 need 150, so no position satisfies both.
    auto* window = new LWindow(&app, Rect{50, 50, 150, 190}, reinterpret_cast<const unsigned char*>("\x01S"));
    auto* bar = new CSplitterBar(PaneIn(window, 60, 0, 6, 100));
    window->Show();
    Moves moves;
    bar->AddListener(&moves);
    QWidget* w = window->GetWidget();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(62, 10), w->mapToGlobal(QPointF(62, 10)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(100, 10), w->mapToGlobal(QPointF(100, 10)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
    QCoreApplication::sendEvent(w, &release);
    SMouseDownEvent e;
    e.wherePort = Point{10, 62};
    window->Click(e);
    FlushEvents(everyEvent, 0);
    long h = 0;
    bar->GetBarLocation(&h, nullptr);
    EXPECT_LE(h, 66);  // the limit is the bar itself
    EXPECT_GE(h, 60);
    delete window;
}

// The two windows are both 200 x 200 and differ in the resizable attribute, so a difference
// between their rings comes from the grow box.
TEST(FocusBorder, HasANotchOnlyUnderTheGrowBox) {
    App();
    LApplication app;
    // The title is split in two literals because F is a hex digit and would otherwise be read as
    // part of the \x01 escape.
    auto* resizable = new LWindow(&app, Rect{50, 50, 250, 250},
                                  reinterpret_cast<const unsigned char*>("\x01"
                                                                         "F"),
                                  windAttr_Regular | windAttr_Resizable);
    auto* fixed = new LWindow(&app, Rect{50, 300, 250, 500}, reinterpret_cast<const unsigned char*>("\x01G"));
    struct Row {
        SInt16 inset;  // distance of the border's corner from the window's bottom-right corner
        bool notch;
    };
    for (Row row : {Row{20, false}, Row{10, true}}) {
        // The box ends 2 pixels short of the wanted corner because the border grows it by 2 on
        // each side: inset 20 gives a box from 50 to 178 and a frame from 48 to 180.
        Rect box{50, 50, SInt16(200 - row.inset - 2), SInt16(200 - row.inset - 2)};
        RgnHandle rings[2];
        int i = 0;
        for (LWindow* window : {resizable, fixed}) {
            auto* border = new CFocusBorder(false);
            Rect b = box;
            border->InitializeFrame(window, b);
            Rect frame;
            border->CalcPortFrameRect(frame);
            EXPECT_EQ(frame, (Rect{48, 48, SInt16(200 - row.inset), SInt16(200 - row.inset)}));
            Rect local;
            border->CalcLocalFrameRect(local);
            // The region outlives the border, which is deleted next; the test disposes of it after
            // comparing.
            rings[i++] = border->GetBoxRegion(local);
            delete border;
        }
        // rings[0] belongs to the resizable window and rings[1] to the fixed one. They match at
        // inset 20 and differ at inset 10, where the corner reaches the grow box.
        EXPECT_EQ(EqualRgn(rings[0], rings[1]), !row.notch) << row.inset;
        Rect bounds;
        GetRegionBounds(rings[1], &bounds);
        EXPECT_EQ(bounds, (Rect{48, 48, SInt16(200 - row.inset), SInt16(200 - row.inset)}));
        DisposeRgn(rings[0]);
        DisposeRgn(rings[1]);
    }
    EXPECT_EQ(CFocusBorder::GetBorderWidth(), 2);
    delete resizable;
    delete fixed;
}
