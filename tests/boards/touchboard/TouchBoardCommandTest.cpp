/*
 * Checks how a touch-board command judges the replies it is given, without a board behind it. The
 * kind fixes which sequence of status codes and data is expected; each reply advances a step and
 * may finish the command as ok, refused or in error. The second test replaces the clock to check
 * that replies extend the deadline.
 */
#include <gtest/gtest.h>

#include <vector>

#include "CTouchBoardCommand.h"
#include "Ticks.h"

namespace {

struct Reply {
    UInt16 code;
    bool mine;  // the command keeps the reply
    bool done;  // after it
};

struct Case {
    const char* name;
    CTouchBoardCommand::EKind kind;
    std::vector<Reply> replies;
    bool ok;
    bool error;
};

}  // namespace

// Without a board the command follows its replies alone: this is the table by
// which it decides when it is done, ok, in error, or not the reply's owner.
TEST(TouchBoardCommand, FollowsItsRepliesToDoneByKind) {
    // Status '0' means success for most kinds, but after calibration's first '0' a point counts as
    // hit with '1' and as missed with '0'. Not ok is not the same as error: a refusal ends without
    // one, while a status in place of board data is an error and the reply is left to someone
    // else.
    const std::vector<Case> cases = {
        {"reset, success", CTouchBoardCommand::kReset, {{'0', true, true}}, true, false},
        {"query answered with data", CTouchBoardCommand::kQuery, {{0, true, true}}, false, false},
        {"set: command, then data",
         CTouchBoardCommand::kSetWithData,
         {{'0', true, false}, {'0', true, true}},
         true,
         false},
        {"set: data refused", CTouchBoardCommand::kSetWithData, {{'0', true, false}, {'1', true, true}}, false, false},
        {"board info: 0, data, 0",
         CTouchBoardCommand::kBoardInfo,
         {{'0', true, false}, {0, true, false}, {'0', true, true}},
         true,
         false},
        {"board info: status where data belongs",
         CTouchBoardCommand::kBoardInfo,
         {{'0', true, false}, {'0', false, true}},
         false,
         true},
        {"calibration: both points",
         CTouchBoardCommand::kCalibration,
         {{'0', true, false}, {'1', true, false}, {'1', true, true}},
         true,
         false},
        {"calibration: second point missed",
         CTouchBoardCommand::kCalibration,
         {{'0', true, false}, {'1', true, false}, {'0', true, true}},
         false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTouchBoardCommand command("X", "", c.kind, CTouchBoardCommand::kReplyNone);
        for (std::size_t i = 0; i < c.replies.size(); ++i) {
            const Reply& r = c.replies[i];
            unsigned char data[4] = {'A', 'B', 'C', 'D'};
            // Code 0 marks a data reply, so those get the four bytes and status replies get length
            // 0.
            EXPECT_EQ(command.HandleResponse(nullptr, r.code, data, r.code ? 0 : 4), r.mine) << "reply " << i;
            EXPECT_EQ(command.IsDone(), r.done) << "reply " << i;
            // A reply that the command turns down still counts as a step.
            EXPECT_EQ(command.GetStep(), SInt32(i + 1));
        }
        EXPECT_EQ(command.IsOK(), c.ok);
        EXPECT_EQ(command.IsError(), c.error);
        EXPECT_EQ(command.GetReplyCode(), c.replies.back().code);
    }
}

TEST(TouchBoardCommand, EveryReplyRenewsTheDeadlineAndOnlyCalibrationWaitsForever) {
    // Must exist before the first ResetTimeout, so that the deadline is set from the fake time.
    FakeClock clock(1000);
    CTouchBoardCommand info("GP5", "", CTouchBoardCommand::kBoardInfo, CTouchBoardCommand::kReplyBoardInfo);
    info.ResetTimeout();
    clock.AdvanceTicks(80);
    unsigned char none[1] = {0};
    info.HandleResponse(nullptr, '0', none, 0);
    clock.AdvanceTicks(80);
    // 160 ticks have passed since the reset but 80 since the reply, so the reply restarted the
    // wait. Ten more make 90, which is past the limit.
    EXPECT_FALSE(info.TimedOut());
    clock.AdvanceTicks(10);
    EXPECT_TRUE(info.TimedOut());

    CTouchBoardCommand calibration("CX", "", CTouchBoardCommand::kCalibration, CTouchBoardCommand::kReplyCalibration);
    calibration.ResetTimeout();
    clock.AdvanceTicks(100000);
    EXPECT_FALSE(calibration.TimedOut());
}
