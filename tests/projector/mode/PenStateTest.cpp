// The pen state machine: which samples become mouse events and which stay ink.
// Board units are ten to the pixel on an 800 x 600 screen.
#include <gtest/gtest.h>

#include "ProjectorFakes.h"

namespace {

struct SStep {
    int x, y;
    bool down;
    bool used;                    // taken as mouse input
    std::vector<SPosted> posted;  // what reached the system
};

struct SCase {
    const char* name;
    bool outsideStaysInk;
    std::vector<SStep> steps;
};

void RunCase(const SCase& c) {
    SCOPED_TRACE(c.name);
    SProjectorRig rig;
    rig.host.settings.outsideStaysInk = c.outsideStaysInk;
    rig.projector.TurnOn();
    ASSERT_TRUE(rig.projector.IsOn());
    rig.Take();
    for (size_t i = 0; i < c.steps.size(); ++i) {
        SCOPED_TRACE(i);
        const SStep& step = c.steps[i];
        EXPECT_EQ(rig.projector.Pen_Interrupt(Sample(step.x, step.y, step.down)), step.used);
        EXPECT_EQ(rig.Take(), step.posted);
    }
}

TEST(ProjectorPenState, FollowsTheTable) {
    const SCase cases[] = {
        {"a stroke inside presses, drags and releases",
         false,
         {{1000, 1000, true, true, {{'m', 100, 100}, {'b', 1, 1}}},
          {1500, 1200, true, true, {{'m', 150, 120}}},
          {1500, 1200, false, true, {{'m', 150, 120}, {'b', 1, 0}}}}},
        {"a stroke begun outside stays ink, its pen-up included, even across the screen",
         true,
         {{-500, 1000, true, false, {}},
          {1000, 1000, true, false, {}},
          {1000, 1000, false, false, {}},
          {1000, 1000, true, true, {{'m', 100, 100}, {'b', 1, 1}}}}},
        {"with the flag clear, a stroke begun outside posts nothing until it enters",
         false,
         {{-500, 1000, true, true, {}}, {1000, 1000, true, true, {{'m', 100, 100}, {'b', 1, 1}}}}},
        {"leaving while pressed holds the button and the pen-up releases on the pinned edge",
         false,
         {{7900, 5900, true, true, {{'m', 790, 590}, {'b', 1, 1}}},
          {9000, 7000, true, true, {}},
          {9000, 7000, false, true, {{'m', 799, 599}, {'b', 1, 0}}}}},
        {"a pen-up in state 0 inside still moves", false, {{2000, 2000, false, true, {{'m', 200, 200}}}}},
    };
    for (const SCase& c : cases) RunCase(c);
}

TEST(ProjectorPenState, OffOrWithoutADeviceNothingIsTaken) {
    SProjectorRig rig;
    EXPECT_FALSE(rig.projector.Pen_Interrupt(Sample(1000, 1000, true)));
    rig.projector.TurnOn();
    rig.projector.TurnOff();
    EXPECT_FALSE(rig.projector.Pen_Interrupt(Sample(1000, 1000, true)));
    EXPECT_TRUE(rig.Take().empty());
}

TEST(ProjectorPenState, APointerOnlyBoardClearsOutsideInkAtTurnOn) {
    SProjectorRig rig;
    rig.host.settings.outsideStaysInk = true;
    rig.board.pointerOnly = true;
    rig.projector.TurnOn();
    EXPECT_TRUE(rig.projector.Pen_Interrupt(Sample(-500, 1000, true)));
}

TEST(ProjectorPenState, TheHiResPositionIsTheUnroundedMappedOne) {
    SProjectorRig rig;
    rig.projector.TurnOn();
    rig.projector.Pen_Interrupt(Sample(1234, 567, true));
    double h = 0, v = 0;
    rig.projector.GetHiResMouse(h, v);
    EXPECT_NEAR(h, 123.4, 1e-6);
    EXPECT_NEAR(v, 56.7, 1e-6);
    EXPECT_TRUE(rig.projector.UseHiResMouse(Point{57, 123}));  // where the press went
    EXPECT_FALSE(rig.projector.UseHiResMouse(Point{57, 124}));

    // The stroke moves on before the view takes the press: the press point keeps its own fine position,
    // the latest one that lay in it.
    rig.projector.Pen_Interrupt(Sample(1232, 569, true));
    rig.projector.Pen_Interrupt(Sample(1500, 900, true));
    EXPECT_TRUE(rig.projector.UseHiResMouse(Point{57, 123}));
    rig.projector.GetHiResMouse(h, v);
    EXPECT_NEAR(h, 123.2, 1e-6);
    EXPECT_NEAR(v, 56.9, 1e-6);
}

// On a busy machine the main thread takes the press after the pen has let go: the press still has its fine
// position, until the pen presses again.
TEST(ProjectorPenState, APressTakenAfterThePenLetGoKeepsItsFinePosition) {
    SProjectorRig rig;
    rig.projector.TurnOn();
    rig.projector.Pen_Interrupt(Sample(1234, 567, true));
    rig.projector.Pen_Interrupt(Sample(1500, 900, true));
    rig.projector.Pen_Interrupt(Sample(1500, 900, false));
    double h = 0, v = 0;
    EXPECT_TRUE(rig.projector.UseHiResMouse(Point{57, 123}));
    rig.projector.GetHiResMouse(h, v);
    EXPECT_NEAR(h, 123.4, 1e-6);
    EXPECT_NEAR(v, 56.7, 1e-6);

    rig.projector.Pen_Interrupt(Sample(4321, 765, true));
    EXPECT_FALSE(rig.projector.UseHiResMouse(Point{57, 123}));
    EXPECT_TRUE(rig.projector.UseHiResMouse(Point{77, 432}));
    rig.projector.GetHiResMouse(h, v);
    EXPECT_NEAR(h, 432.1, 1e-6);
    EXPECT_NEAR(v, 76.5, 1e-6);
}

}  // namespace
