// The four-corner projector calibration: a target shows at each corner of the
// display in turn, with a question mark on the corners still to be touched;
// one touch at each target pairs the board point with the target's centre on
// the screen. No touch is checked: every four touches complete it.
#pragma once

#include <array>

#include "CDialog.h"
#include "CFullScreen.h"
#include "CPolynomialOrQuadraticMapper.h"
#include "CSimpleCalibrationDialog.h"
#include "LBroadcaster.h"

class CWhiteboard;
class LCommander;

class CProjectorCalibrationDialog : public CFullScreenDialog, public LBroadcaster {
public:
    static constexpr ClassIDT class_ID = FourCC("PrjD");
    static constexpr ResIDT kResourceID = 1901;
    static constexpr PaneIDT kFirstMarkerID = 9000;
    static constexpr SInt32 kPositionCount = 4;
    static constexpr UInt32 kGuardTicks = 30;
    static constexpr int kPointTakenBoardSound = 4;

    explicit CProjectorCalibrationDialog(LStream* inStream);
    ~CProjectorCalibrationDialog() override = default;

    // As the manual calibration's: true when all four corners were touched, and ioMapper then holds the mapping.
    static bool HandleDialog(LCommander* super, GDHandle device, CPolynomialOrQuadraticMapper& ioMapper,
                             const SCalibrationServices& services);

    void FinishCreateSelf() override;
    void ListenToMessage(MessageT message, void* parameter) override;

    bool AllDone() const;
    // Asks for the touch at that corner; any other value hides the target.
    void SetCalPosition(SInt32 position);
    // False once every corner is taken.
    bool NextPosition();

    SInt32 GetPosition() const { return mPosition; }
    bool IsCollecting() const { return mCollecting; }
    const CPolynomialOrQuadraticMapper& GetMapper() const { return mMapper; }

private:
    CWhiteboard& Whiteboard() const;

    std::array<bool, kPositionCount> mTaken{};
    CPolynomialOrQuadraticMapper mMapper;
    SInt32 mPositionCount = kPositionCount;
    SInt32 mPosition = 0;
    bool mCollecting = false;
    bool mFirstCall = true;
    bool mAborted = false;
    bool mPenWasDown = false;
    UInt32 mNextPointTicks = 0;
    CWhiteboard* mWhiteboard = nullptr;
};
