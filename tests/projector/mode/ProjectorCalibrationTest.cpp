// Which calibration projector mode maps the board through as it turns on: the
// stored one, the panel application's, or a new one from the dialog, and what
// is left when none can be had.
#include <gtest/gtest.h>

#include <string>

#include "CProjectorCalibration.h"
#include "ProjectorFakes.h"

namespace {

// Four pairs putting the board's corners (8000 x 6000) on the screen's corners scaled by the given size.
CPolynomialOrQuadraticMapper CornersOn(SInt32 width, SInt32 height) {
    CPolynomialOrQuadraticMapper mapper;
    const SPoint32 board[4] = {{0, 0}, {0, 6000}, {8000, 0}, {8000, 6000}};
    const SPoint32 screen[4] = {{0, 0}, {0, height}, {width, 0}, {width, height}};
    for (int i = 0; i < 4; ++i) {
        mapper.mQuadratic.mBoardPoints[i] = board[i];
        mapper.mQuadratic.mScreenPoints[i] = screen[i];
    }
    mapper.mQuadratic.mNumPoints = 4;
    mapper.mQuadratic.mValid = true;
    return mapper;
}

// Marked valid, but every pair on one point: no fit.
CPolynomialOrQuadraticMapper Unfittable() {
    CPolynomialOrQuadraticMapper mapper;
    mapper.mQuadratic.mNumPoints = 4;
    mapper.mQuadratic.mValid = true;
    return mapper;
}

// The screen corner each source puts the board's bottom-right corner on.
constexpr SInt32 kStoredCorner = 800;
constexpr SInt32 kDialogCorner = 400;
constexpr SInt32 kPanelCorner = 700;  // raw panel units, halved by the board
const std::string kPanelText = "a|b|c|4|0|0|0|0|0|12000|0|500|16000|0|700|0|16000|12000|700|500";

// A board with a calibration dialog, an 800 x 600 screen to project on and another one.
struct SCalibrationRig {
    SCalibrationRig() {
        screen = displays.AddDisplay(Rect{0, 0, 600, 800}, true);
        other = displays.AddDisplay(Rect{0, 800, 600, 1600}, false);
        board.active = true;
        host.canCalibrate = true;
        host.settings.keepCalibration = true;
        host.calibrationFills = CornersOn(kDialogCorner, 300);
    }
    SInt32 MappedCorner() const { return calibration.GetMapper().mQuadratic.mScreenPoints[3].h; }

    FakeDisplayList displays;
    GDHandle screen;
    GDHandle other;
    CFakeProjectorHost host;
    CFakeProjectorBoard board;
    CProjectorCalibration calibration{host, board};
};

TEST(ProjectorCalibration, TakesTheStoredThePanelsOrANewOne) {
    enum class EStored { kNone, kHere, kElsewhere, kUnfittable };
    enum class EPanel { kNoPanel, kBeforeFirstTurnOn, kLater };
    enum class EDialog { kFills, kCancels, kFillsUnfittable };
    struct SRow {
        const char* why;
        EStored stored;
        EPanel panel;
        bool keep;
        bool screenChanged;
        bool force;
        EDialog dialog;
        // What follows.
        bool takes;
        int dialogs;
        bool changed;
        SInt32 corner;  // 0: whatever stays in the mapper
        bool error;
    };
    using enum EStored;
    using enum EPanel;
    using enum EDialog;
    const SRow rows[] = {
        {"a valid stored calibration of this screen is kept", kHere, kNoPanel, true, false, false, kFills, true, 0,
         false, kStoredCorner, false},
        {"a stored calibration whose fit fails asks for a new one", kUnfittable, kNoPanel, true, false, false, kFills,
         true, 1, true, kDialogCorner, false},
        {"a calibration made on another screen asks for a new one", kElsewhere, kNoPanel, true, false, false, kFills,
         true, 1, true, kDialogCorner, false},
        {"a newly chosen screen asks for a new one", kHere, kNoPanel, true, true, false, kFills, true, 1, true,
         kDialogCorner, false},
        {"a forced calibration asks in spite of a valid one", kHere, kNoPanel, true, false, true, kFills, true, 1, true,
         kDialogCorner, false},
        {"a cancelled forced calibration keeps the valid one", kHere, kNoPanel, true, false, true, kCancels, true, 1,
         false, kStoredCorner, false},
        {"a cancelled calibration with none to keep leaves none", kNone, kNoPanel, true, false, false, kCancels, false,
         1, false, 0, false},
        {"a panel's calibration takes the place of the dialog", kHere, kLater, true, true, false, kFills, true, 0, true,
         kPanelCorner, false},
        {"a panel's calibration before the first turn-on stays in place of the stored one", kHere, kBeforeFirstTurnOn,
         true, false, false, kFills, true, 0, false, kPanelCorner, false},
        {"a panel's calibration is dropped where calibrations are not kept", kNone, kBeforeFirstTurnOn, false, false,
         false, kFills, true, 1, true, kDialogCorner, false},
        {"a calibration whose fit fails leaves none and says so", kNone, kNoPanel, true, false, false, kFillsUnfittable,
         false, 1, true, 0, true},
    };
    for (const SRow& row : rows) {
        SCalibrationRig rig;
        if (row.stored != kNone) {
            rig.host.settings.mapper = row.stored == kUnfittable ? Unfittable() : CornersOn(kStoredCorner, 600);
            rig.host.settings.calibratedScreen = row.stored == kElsewhere ? rig.other : rig.screen;
        }
        rig.host.settings.keepCalibration = row.keep;
        rig.host.calibrationResult = row.dialog != kCancels;
        if (row.dialog != kFills) rig.host.calibrationFills.reset();
        if (row.dialog == kFillsUnfittable) rig.host.calibrationFills = Unfittable();
        const auto handOver = [&](EPanel when) {
            if (row.panel == when) {
                EXPECT_TRUE(rig.calibration.LoadProjectionText(kPanelText, false)) << row.why;
            }
        };
        handOver(kBeforeFirstTurnOn);
        rig.calibration.ReadStoredOnce(rig.host.settings);
        handOver(kLater);
        rig.calibration.ProjectOn(rig.screen, row.screenChanged);
        bool changed = false;
        EXPECT_EQ(rig.calibration.Take(rig.screen, row.force, changed), row.takes) << row.why;

        EXPECT_EQ(rig.host.calibrations, row.dialogs) << row.why;
        EXPECT_EQ(changed, row.changed) << row.why;
        EXPECT_EQ(rig.calibration.GetMapper().mQuadratic.mValid, row.takes) << row.why;
        if (row.corner != 0) {
            EXPECT_EQ(rig.MappedCorner(), row.corner) << row.why;
        }
        if (row.changed && row.takes) {
            EXPECT_EQ(rig.calibration.GetCalibratedDevice(), rig.screen) << row.why;
        }
        EXPECT_EQ(rig.host.errors.size(), row.error ? 1u : 0u) << row.why;
    }
}

// Once it is taken, the panel's calibration is a calibration like any other: asking for a new one opens the dialog.
TEST(ProjectorCalibration, APanelsCalibrationTakesThePlaceOfOneDialogOnly) {
    SCalibrationRig rig;
    ASSERT_TRUE(rig.calibration.LoadProjectionText(kPanelText, false));
    rig.calibration.ReadStoredOnce(rig.host.settings);
    rig.calibration.ProjectOn(rig.screen, false);
    bool changed = false;
    ASSERT_TRUE(rig.calibration.Take(rig.screen, true, changed));
    EXPECT_EQ(rig.host.calibrations, 0);

    rig.calibration.ProjectOn(rig.screen, false);
    ASSERT_TRUE(rig.calibration.Take(rig.screen, true, changed));
    EXPECT_EQ(rig.host.calibrations, 1);
    EXPECT_EQ(rig.MappedCorner(), kDialogCorner);
}

// The settings are read on the first turn-on only: later ones map through the calibration made since.
TEST(ProjectorCalibration, ReadsTheStoredCalibrationOnce) {
    SCalibrationRig rig;
    rig.host.settings.mapper = CornersOn(kStoredCorner, 600);
    rig.host.settings.calibratedScreen = rig.screen;
    rig.calibration.ReadStoredOnce(rig.host.settings);
    SProjectorSettings later;
    later.calibratedScreen = rig.other;
    later.keepCalibration = true;
    rig.calibration.ReadStoredOnce(later);
    rig.calibration.ProjectOn(rig.screen, false);
    bool changed = false;
    ASSERT_TRUE(rig.calibration.Take(rig.screen, false, changed));
    EXPECT_EQ(rig.host.calibrations, 0);
    EXPECT_EQ(rig.MappedCorner(), kStoredCorner);
}

// The dialog calibrates with a pen, not the eraser, and the pen in hand comes back however the dialog ends; the
// calibration runs only as long as the dialog.
TEST(ProjectorCalibration, RunsTheDialogWithAPenAndEndsAsItEnds) {
    struct SRow {
        const char* why;
        SInt32 penBefore;
        bool dialogThrows;
        SInt32 penAfter;
    };
    const SRow rows[] = {
        {"an eraser becomes the black pen", msg_LargeEraser, false, msg_BlackPen},
        {"a pen comes back", msg_RedPen, false, msg_RedPen},
        {"a pen comes back from a dialog that throws", msg_RedPen, true, msg_RedPen},
        {"an eraser becomes the black pen when the dialog throws", msg_SmallEraser, true, msg_BlackPen},
    };
    for (const SRow& row : rows) {
        SCalibrationRig rig;
        rig.board.penKind = row.penBefore;
        SInt32 penMeanwhile = 0;
        bool calibratingMeanwhile = false;
        rig.host.whileCalibrating = [&] {
            penMeanwhile = rig.board.penKind;
            calibratingMeanwhile = rig.calibration.IsCalibrating();
            rig.board.penKind = msg_GreenPen;  // the dialog's own pen
            if (row.dialogThrows) throw LException(err_NoEventPosting, std::string_view("the dialog failed"));
        };
        rig.calibration.ProjectOn(rig.screen, false);
        bool changed = false;
        if (row.dialogThrows) {
            EXPECT_THROW(rig.calibration.Take(rig.screen, false, changed), LException) << row.why;
        } else {
            EXPECT_TRUE(rig.calibration.Take(rig.screen, false, changed)) << row.why;
        }
        EXPECT_TRUE(calibratingMeanwhile) << row.why;
        EXPECT_FALSE(IsEraserKind(penMeanwhile)) << row.why;
        EXPECT_FALSE(rig.calibration.IsCalibrating()) << row.why;
        EXPECT_EQ(rig.board.penKind, row.penAfter) << row.why;
    }
}

}  // namespace
