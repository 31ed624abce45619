// The calibration handed over as text by the panel application: good texts
// load, malformed ones are refused whole and leave the mapper as it was.
#include <gtest/gtest.h>

#include "ProjectionText.h"
#include "ProjectorFakes.h"

namespace {

// Checks the text format by itself and then through the projector that loads it. Three leading
// fields are passed over, the fourth counts the pairs, and each pair is board x, board y, screen
// h, screen v. Here four pairs put a 16000 x 12000 board on an 800 x 600 screen; the second,
// 0|12000|0|600, is the bottom-left corner. A text must pass both the parser and the fit before it
// replaces the mapper's points.
const std::string kFourCorners = "a|b|c|4|0|0|0|0|0|12000|0|600|16000|0|800|0|16000|12000|800|600";

TEST(ProjectionText, RefusesMalformedTexts) {
    struct SRow {
        std::string text;
        const char* why;
    };
    // Each row breaks one rule of the format; "fewer fields" announces two pairs, which need eight
    // numbers, and gives seven.
    const SRow rows[] = {
        {"a|b|c|23" + std::string(23 * 8, '|'), "more than 22 pairs"},
        {"a|b|c|-1|1|2|3|4", "negative count"},
        {"a|b|c|2|1|2|3|4|5|6|7", "fewer fields than announced"},
        {"a|b|c|1|1|x|3|4", "a field that is not a number"},
        {"a|b|c|1|1|2|3|", "an empty field"},
        {"a|b|c|1|1|2|3|4.5", "a fraction"},
        {"a|b|c", "no count"},
        {"a|b|c|two|1|2|3|4", "a count that is not a number"},
        {"a|b|c|1|1|2|3|99999999999", "a number beyond 32 bits"},
    };
    for (const SRow& row : rows) {
        std::vector<ProjectionText::SPair> pairs;
        std::string error;
        EXPECT_FALSE(ProjectionText::Parse(row.text, 22, pairs, error)) << row.why;
        EXPECT_FALSE(error.empty()) << row.why;
        // Nothing is handed out in part: the row with seven numbers holds one complete pair, and
        // still none comes back.
        EXPECT_TRUE(pairs.empty()) << row.why;
    }
}

TEST(ProjectionText, ReadsThePairsAndIgnoresWhatFollows) {
    std::vector<ProjectionText::SPair> pairs;
    std::string error;
    // A count of 1 means four numbers, so "junk" is never read as one. A leading plus or minus
    // sign is accepted.
    ASSERT_TRUE(ProjectionText::Parse("x|y|z|1|10|-20|+30|40|junk|more", 22, pairs, error)) << error;
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs[0].boardX, 10);
    EXPECT_EQ(pairs[0].boardY, -20);
    EXPECT_EQ(pairs[0].screenH, 30);
    EXPECT_EQ(pairs[0].screenV, 40);
}

TEST(ProjectorProjectionText, LoadsAGoodTextAndTheNextTurnOnTakesIt) {
    SProjectorRig rig;
    rig.host.settings.keepCalibration = true;
    std::string text = kFourCorners;
    rig.projector.SetProjectionFromMerrowind(text, false);
    const CQuadraticMapper& mapper = rig.projector.GetMapper().mQuadratic;
    EXPECT_EQ(mapper.mNumPoints, 4);
    EXPECT_EQ(mapper.mBoardPoints[1].v, 6000);  // converted by the board: halved
    rig.projector.TurnOn();
    ASSERT_TRUE(rig.projector.IsOn());
    // The loaded text spares the user the dialog, and turning on saves it once.
    EXPECT_EQ(rig.host.calibrations, 0);
    EXPECT_EQ(rig.host.saves, 1);
}

TEST(ProjectorProjectionText, ABadOrUnfittableTextLeavesTheMapperUnchanged) {
    SProjectorRig rig;
    std::string good = kFourCorners;
    rig.projector.SetProjectionFromMerrowind(good, false);
    // The bottom-right corner's screen position, 800 from the good text, shows whether a later
    // text overwrote the points.
    const SInt32 before = rig.projector.GetMapper().mQuadratic.mScreenPoints[3].h;
    // The first announces 30 pairs and the second gives one of its four. The third is well formed,
    // but all its pairs put board point 0, 0 on screen point 5, 5, so it parses and then fails to
    // fit.
    for (std::string text : {std::string("a|b|c|30|1|2|3|4"), std::string("a|b|c|4|0|0|0|0"),
                             std::string("a|b|c|4|0|0|5|5|0|0|5|5|0|0|5|5|0|0|5|5"), std::string()}) {
        rig.projector.SetProjectionFromMerrowind(text, true);
        EXPECT_FALSE(rig.projector.GetMapper().mUsePolynomial) << text;
        EXPECT_EQ(rig.projector.GetMapper().mQuadratic.mScreenPoints[3].h, before) << text;
    }
}

}  // namespace
