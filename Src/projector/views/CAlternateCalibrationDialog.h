// The projector calibration by crossed strokes: the presenter draws two
// strokes that cross at each corner of the projected picture, and the
// crossings become the board's corners. Then, corner by corner, a crosshair on
// the screen is steered from the board (it follows the pen at a tenth of its
// movement) and a tap fixes it as the screen's corner; a tap on OK, through
// the new mapping, ends the calibration.
#pragma once

#include <memory>

#include "CDialog.h"
#include "CFullScreen.h"
#include "CPenList.h"
#include "CPolynomialOrQuadraticMapper.h"
#include "CSimpleCalibrationDialog.h"
#include "LBroadcaster.h"
#include "StringListIDs.h"

class CWhiteboard;
class StDialogHandler;
class LCommander;

class CAlternateCalibrationDialog : public CFullScreenDialog, public LBroadcaster {
public:
    static constexpr ClassIDT class_ID = FourCC("PjCA");
    static constexpr ResIDT kResourceID = 1902;
    static constexpr SInt32 kStrokeSteps = 4;
    static constexpr SInt32 kConfirmStep = 8;
    static constexpr UInt32 kTapTicks = 10;
    static constexpr double kTapInches = 0.1;
    static constexpr double kShortestStrokeInches = 1.0;
    static constexpr UInt32 kAdvanceTicks = 20;
    static constexpr SInt32 kCrossSize = 1000;
    static constexpr int kStrokeTakenBoardSound = 4;
    static constexpr int kStrokeRefusedBoardSound = 14;
    static constexpr ResIDT kStepSound = 1001;

    explicit CAlternateCalibrationDialog(LStream* inStream);
    ~CAlternateCalibrationDialog() override;

    // As the manual calibration's: true when OK confirmed the new mapping, which ioMapper then holds.
    static bool HandleDialog(LCommander* super, GDHandle device, CPolynomialOrQuadraticMapper& ioMapper,
                             const SCalibrationServices& services);

    void ListenToMessage(MessageT message, void* parameter) override;

    void ResetAlignment();
    // Follows strokes: outTap for a short, small stroke, outEnded when a stroke ended.
    void CheckStroke(CPenPosition sample, bool& outTap, bool& outEnded);
    void AlignmentHit(CPenPosition sample, bool tap);
    void AdjustGradients();
    void SetUserMessage();
    void NextAlignment();
    // Each loop pass: moves on a while after a corner was fixed.
    void AlignmentIdle();
    // The next pass ends in time for AlignmentIdle to move on when it is due.
    void BoundNextPass(StDialogHandler& handler) const;
    // After a stroke: whether the strokes so far complete a step.
    bool TargetAcquired();

    SInt32 GetStep() const { return mStep; }
    bool IsFinished() const { return mFinished; }
    const CPenList* GetWorkingPage() const { return mPage.get(); }
    const CPolynomialOrQuadraticMapper& GetMapper() const { return mMapper; }

private:
    CWhiteboard& Whiteboard() const;
    // The working page and what it shows in the dialog.
    void ShowWorkingPage();
    void MarkCrossing(const SPoint32& at);
    void Confirm();

    Rect mDisplayRect{0, 0, 0, 0};
    Rect mOKRect{0, 0, 0, 0};
    UInt32 mTapLimitTicks = 0;
    CPenPosition mStrokeStart;
    Point mStartCrossHair{0, 0};
    bool mInStroke = false;
    bool mDragging = false;
    UInt32 mAdvanceAtTicks = 0;
    bool mHit = false;
    SInt32 mStep = 0;
    bool mFinished = false;
    bool mAborted = false;
    CPolynomialOrQuadraticMapper mMapper;
    std::unique_ptr<CPenList> mPage;
    CWhiteboard* mWhiteboard = nullptr;
};
