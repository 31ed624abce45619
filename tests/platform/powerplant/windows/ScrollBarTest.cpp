// The scroll bar as a desktop's: arrows step a line and the track a page, both
// repeating while held on the fake clock; the thumb follows the pointer from
// where it was taken; wheel turns, smooth ones too, add up to lines; the page
// keys scroll a page or to an end. Real Qt input into an offscreen window.
#include <gtest/gtest.h>

#include <QTimer>
#include <functional>
#include <utility>
#include <vector>

#include "EventPump.h"
#include "LApplication.h"
#include "LListener.h"
#include "LScrollerView.h"
#include "PaneTestSupport.h"
#include "Ticks.h"
#include "WindowTestSupport.h"

namespace {

constexpr SInt32 kLine = 30;
constexpr SInt16 kFrameHeight = 150;

// A view of rows kLine pixels high.
struct Rows : LView {
    using LView::LView;
    SPoint32 GetScrollLine() const override { return SPoint32{kLine, kLine}; }
};

// Every value the bar took, with the tick it took it at.
struct ValueLog : LListener {
    void ListenToMessage(MessageT, void* ioParam) override {
        values.emplace_back(TickCount(), *static_cast<SInt32*>(ioParam));
    }
    std::vector<std::pair<UInt32, SInt32>> values;
};

// A scroller of 200 x 150 with a vertical bar, over an image 2,000 pixels high: the bar runs from 0 to
// 1,850, a page is 150 and a line 30.
struct ScrollBarFixture : ::testing::Test {
    ScrollBarFixture() {
        TestApp();
        app.SetSleepTime(0);
        window = new LWindow(&app, Rect{100, 100, 300, 300}, Title("Bars"));
        scroller =
            new LScrollerView(PaneAt(window, 0, 10, 10, 200, kFrameHeight), ImageOf(200, kFrameHeight), -1, -1, 0, 0);
        view = new Rows(PaneAt(scroller, 0, 0, 0, 184, kFrameHeight), ImageOf(184, 2000));
        scroller->InstallView(view);
        bar = scroller->GetVerticalBar();
        bar->AddListener(&log);
        window->Show();
        window->Select();
        Settle();
    }
    ~ScrollBarFixture() override { delete window; }

    void Settle() {
        for (int i = 0; i < 5; ++i) app.ProcessNextEvent();
    }
    // The port point of the middle of a part, at least inFrom pixels down the bar.
    Point PointOf(LScrollBar::EPart inPart, SInt16 inFrom = 0) const {
        Rect frame;
        bar->CalcLocalFrameRect(frame);
        const auto h = SInt16((frame.left + frame.right) / 2);
        SInt16 first = -1, last = -1;
        for (auto v = SInt16(frame.top + inFrom); v < frame.bottom; ++v) {
            if (bar->PartAt(Point{v, h}) != inPart) {
                if (first >= 0) break;
                continue;
            }
            if (first < 0) first = v;
            last = v;
        }
        EXPECT_GE(first, 0) << "no such part";
        Point at{SInt16((first + last) / 2), h};
        bar->LocalToPortPoint(at);
        return at;
    }
    // Presses at inAt and keeps the button down while inHeld, asked again each time the tracking loop
    // waits, says so, moving the pointer where it says; then lets go there.
    void Hold(Point inAt, const std::function<bool(Point& ioAt)>& inHeld) {
        QTimer script;
        Point at = inAt;
        QObject::connect(&script, &QTimer::timeout, [&] {
            if (inHeld(at)) {
                SendMouse(window, QEvent::MouseMove, at.h, at.v);
                return;
            }
            script.stop();
            SendMouse(window, QEvent::MouseButtonRelease, at.h, at.v);
        });
        SendMouse(window, QEvent::MouseButtonPress, inAt.h, inAt.v);
        script.start(1);
        Settle();
    }

    LApplication app;
    LWindow* window;
    LScrollerView* scroller;
    LView* view;
    LScrollBar* bar;
    ValueLog log;
};

}  // namespace

TEST_F(ScrollBarFixture, AnArrowStepsALineAtOnceAndRepeatsAfterThePauseWhileHeld) {
    ASSERT_EQ(bar->GetMaxValue(), 1850);
    ASSERT_EQ(bar->GetLineStep(), kLine);
    FakeClock clock(1000);
    // A tick a pass, the pointer wiggling on the arrow, for twenty ticks past the pause.
    const Point arrow = PointOf(LScrollBar::EPart::LineDown);
    Hold(arrow, [&](Point& ioAt) {
        clock.AdvanceTicks(1);
        ioAt.h = SInt16(arrow.h + (clock.Ticks() % 2));
        return clock.Ticks() < 1000 + LScrollBar::kRepeatDelayTicks + 20;
    });
    ASSERT_GE(log.values.size(), 4u);
    EXPECT_EQ(log.values[0], (std::pair<UInt32, SInt32>{1000, kLine}));
    EXPECT_GE(log.values[1].first, 1000 + LScrollBar::kRepeatDelayTicks);
    for (size_t i = 1; i < log.values.size(); ++i) {
        EXPECT_EQ(log.values[i].second, kLine * SInt32(i + 1));
        EXPECT_GE(log.values[i].first - log.values[i - 1].first, LScrollBar::kRepeatTicks) << i;
    }
    SPoint32 position;
    view->GetScrollPosition(position);
    EXPECT_EQ(position.v, bar->GetValue());
}

TEST_F(ScrollBarFixture, AClickInTheTrackStepsAPageAndRepeatsUntilTheThumbReachesThePointer) {
    FakeClock clock(1000);
    const Point track = PointOf(LScrollBar::EPart::PageDown, 100);
    Hold(track, [&](Point& ioAt) {
        clock.AdvanceTicks(1);
        ioAt.h = SInt16(track.h + (clock.Ticks() % 2));
        return clock.Ticks() < 1200;
    });
    ASSERT_GE(log.values.size(), 2u) << "held, it repeats";
    EXPECT_EQ(log.values[0].second, bar->GetPageStep());
    for (size_t i = 0; i < log.values.size(); ++i) EXPECT_EQ(log.values[i].second, bar->GetPageStep() * SInt32(i + 1));
    Point local = track;
    bar->PortToLocalPoint(local);
    EXPECT_NE(bar->PartAt(local), LScrollBar::EPart::PageDown) << "the thumb came under the pointer";
    EXPECT_LT(bar->GetValue(), bar->GetMaxValue()) << "and stopped there";
}

TEST_F(ScrollBarFixture, TheThumbFollowsThePointerFromWhereItWasTakenThroughEveryPlaceItPasses) {
    bar->SetValue(300);
    log.values.clear();
    const Point thumb = PointOf(LScrollBar::EPart::Thumb);
    // Ten moves of three pixels down, then back to where it was taken.
    int moves = 0;
    Hold(thumb, [&](Point& ioAt) {
        ++moves;
        ioAt.v = SInt16(moves <= 10 ? thumb.v + 3 * moves : thumb.v);
        return moves <= 11;
    });
    ASSERT_EQ(log.values.size(), 11u) << "a value for every move";
    for (size_t i = 1; i < 10; ++i) EXPECT_GT(log.values[i].second, log.values[i - 1].second) << i;
    // Back where it was taken, within a pixel's worth of the bar: the thumb did not jump to the pointer.
    EXPECT_NEAR(bar->GetValue(), 300, 20);
}

TEST_F(ScrollBarFixture, WheelTurnsScrollLinesAndSmallTurnsAddUpToThem) {
    // A notch scrolls three lines (the desktop's default), no more than a page.
    const SInt32 notch = std::min<SInt32>(QApplication::wheelScrollLines() * kLine, bar->GetPageStep());
    struct SRow {
        const char* what;
        std::vector<SInt32> angles;
        std::vector<SInt32> pixels;
        SInt32 moved;
    };
    const SRow rows[] = {
        {"a notch down", {-120}, {}, notch},
        {"a notch up from the top", {120}, {}, 0},
        {"three thirds of a notch", {-40, -40, -40}, {}, notch},
        {"eight smooth steps of 15", {-15, -15, -15, -15, -15, -15, -15, -15}, {}, notch},
        {"a hundred and nineteen 120ths, short of a notch", std::vector<SInt32>(119, -1), {}, notch * 119 / 120},
        {"touchpad pixels", {}, {-7, -7, -7}, 21},
        {"a turn back starts afresh", {-60, 30}, {}, notch / 2 - notch / 4},
    };
    for (const SRow& row : rows) {
        bar->SetValue(0);
        for (SInt32 angle : row.angles) bar->ScrollByWheel(angle, 0);
        for (SInt32 pixels : row.pixels) bar->ScrollByWheel(0, pixels);
        EXPECT_EQ(bar->GetValue(), row.moved) << row.what;
    }
}

TEST_F(ScrollBarFixture, TheWheelOverAPaneScrollsItsScrollerThroughTheWindow) {
    SWheelEvent wheel;
    wheel.wherePort = Point{60, 60};  // over the view
    wheel.angleV = -120;
    EXPECT_TRUE(window->HandleWheel(wheel));
    EXPECT_GT(bar->GetValue(), 0);
    SPoint32 position;
    view->GetScrollPosition(position);
    EXPECT_EQ(position.v, bar->GetValue());
    wheel.wherePort = Point{190, 250};  // outside the scroller
    EXPECT_FALSE(window->HandleWheel(wheel));
}

TEST_F(ScrollBarFixture, PageKeysScrollAPageAndHomeAndEndGoToTheEnds) {
    struct SRow {
        UInt8 key;
        SInt32 value;
    };
    for (const SRow& row : {SRow{char_PageDown, kFrameHeight}, SRow{char_PageDown, 2 * kFrameHeight},
                            SRow{char_PageUp, kFrameHeight}, SRow{char_End, 1850}, SRow{char_Home, 0}}) {
        EXPECT_TRUE(scroller->ScrollForKey(row.key));
        EXPECT_EQ(bar->GetValue(), row.value) << int(row.key);
    }
    EXPECT_FALSE(scroller->ScrollForKey(char_DownArrow));
}
