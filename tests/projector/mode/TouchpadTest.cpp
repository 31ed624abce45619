// The touchpad: acceleration, taps that click on the timer, and the
// projector's touchpad reports.
#include <gtest/gtest.h>

#include "ATouchpad.h"
#include "IMouse.h"
#include "ProjectorFakes.h"
#include "Ticks.h"

namespace {

// Feeds ATouchpad reports of movement, tick and pointer place, then goes through the projector's
// own touchpad entry. The tap tests join a FakeClock, a mouse that records what is posted, and a
// Point that gives the place in v, h order. A report may start a tap, and later TouchpadTimer
// calls turn it into a press and then a release, so the order of reports, clock changes and timer
// calls matters.
struct CRecordingMouse : IMouse {
    void PostMouseEvent(int h, int v, bool b1, bool b2) override { events.push_back({h, v, b1, b2}); }
    struct SEvent {
        int h, v;
        bool b1, b2;
    };
    std::vector<SEvent> events;
};

TEST(Touchpad, AcceleratesByTheTable) {
    const std::pair<SInt16, SInt16> rows[] = {{0, 0},   {3, 0},    {-3, 0},     {4, 1},     {-4, -1},
                                              {7, 1},   {8, 2},    {16, 8},     {28, 64},   {40, 92},
                                              {51, 92}, {52, 128}, {-52, -128}, {1000, 128}};
    // The rows hold the edges of the table: 3 gives nothing but 4 gives 1, 51 gives 92 but 52
    // jumps to 128, and 1000 still gives 128.
    for (const auto& [delta, moved] : rows) EXPECT_EQ(ATouchpad::TouchPadAccelerate(delta), moved) << delta;
}

TEST(Touchpad, MovesAndAPositiveDyMovesUp) {
    ATouchpad pad(false);
    Point p{100, 100};
    pad.HandleTouchpadInput(-4, -4, 10, false, p);
    // A step of 4 accelerates to 1. Point takes v first, so h goes from 100 to 99 while v goes
    // from 100 to 101, against the sign of dy.
    EXPECT_EQ(p, (Point{101, 99}));
}

TEST(Touchpad, AStillTouchClicksOnTheTimerAfterSixTicks) {
    FakeClock clock(100);
    CRecordingMouse mouse;
    ATouchpad pad(false);
    pad.SetMouseInterface(&mouse);
    Point p{50, 60};
    pad.HandleTouchpadInput(1, 0, 100, true, p);  // 100 ticks after the last report: starts
    clock.SetTicks(106);
    pad.TouchpadTimer();
    EXPECT_TRUE(mouse.events.empty());  // exactly 6 ticks: not yet
    clock.SetTicks(107);
    pad.TouchpadTimer();
    ASSERT_EQ(mouse.events.size(), 1u);
    EXPECT_TRUE(mouse.events[0].b1);
    EXPECT_EQ(mouse.events[0].h, 60);
    EXPECT_EQ(mouse.events[0].v, 50);
    // The clock still reads 107: the release needs another timer call, not more time.
    pad.TouchpadTimer();
    ASSERT_EQ(mouse.events.size(), 2u);
    EXPECT_FALSE(mouse.events[1].b1);
}

TEST(Touchpad, ATouchTooSoonAfterTheLastReportOrWithAButtonIsNoTap) {
    FakeClock clock(0);
    CRecordingMouse mouse;
    ATouchpad pad(false);
    pad.SetMouseInterface(&mouse);
    Point p{50, 60};
    pad.HandleTouchpadInput(20, 0, 100, true, p);  // moves
    pad.HandleTouchpadInput(0, 0, 103, true, p);   // 3 ticks later: too soon
    clock.SetTicks(200);
    pad.TouchpadTimer();
    EXPECT_TRUE(mouse.events.empty());
    pad.HandleTouchpadInput(0, 0, 210, true, p);   // a tap starts...
    pad.HandleTouchpadInput(0, 0, 212, false, p);  // ...and a button resets it
    clock.SetTicks(300);
    pad.TouchpadTimer();
    EXPECT_TRUE(mouse.events.empty());
}

TEST(ProjectorTouchpad, PostsMovesAndButtonsButNothingWhenNothingChanged) {
    SProjectorRig rig;
    rig.projector.TurnOn();
    rig.Take();
    rig.projector.TouchPad_Interrupt(20, 0, false, false);
    EXPECT_EQ(rig.Take(), (std::vector<SPosted>{{'m', 16, 0}}));
    rig.projector.TouchPad_Interrupt(1, 1, false, false);
    EXPECT_TRUE(rig.Take().empty());
    rig.projector.TouchPad_Interrupt(0, 0, true, false);
    // The button comes without movement, yet 16 is posted again, so the posted numbers are a place
    // and not a step.
    EXPECT_EQ(rig.Take(), (std::vector<SPosted>{{'m', 16, 0}, {'b', 1, 1}}));
}

}  // namespace
