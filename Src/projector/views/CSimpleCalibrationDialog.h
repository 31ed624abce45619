// The manual projector calibration: over a backdrop that shows the shape to
// touch, the presenter touches its corners batch by batch (the screen's
// corners, the middle rectangle's, then the octagon's: 4, 8 or 16 points in
// all); each batch is checked, and the finished points fill the quadratic
// board-to-screen mapper. Any board button, the projector toggle or Cancel
// ends it without changing the caller's mapper.
#pragma once

#include <array>
#include <string>

#include "CDialog.h"
#include "CPolynomialOrQuadraticMapper.h"
#include "CalibrationRun.h"
#include "LBroadcaster.h"

class CProjectorScreen;
class CWhiteboard;
class LCommander;

// What a projector calibration needs of the application.
struct SCalibrationServices {
    CWhiteboard* whiteboard = nullptr;
    // The projector's broadcaster: it says msg_Cancel when projector mode is toggled.
    LBroadcaster* projector = nullptr;
    // 2 asks for 8 points, 3 for 16, anything else for 4.
    SInt32 alignmentType = 1;
};

class CSimpleCalibrationDialog : public CDialog, public LBroadcaster {
public:
    static constexpr ClassIDT class_ID = FourCC("SmCD");
    static constexpr ResIDT kResourceID = 1905;
    static constexpr ResIDT PICT_FullInstructions = 1901;
    static constexpr ResIDT PICT_ShortInstructions = 1902;
    // The full instructions' picture with the number and Cancel beside it.
    static constexpr SDimension16 kFullSplashSize = {520, 170};
    static constexpr UInt32 kGuardTicks = 30;
    static constexpr UInt32 kFinishTicks = CalibrationRun::kFinishTicks;
    static constexpr int kPointTakenBoardSound = 4;

    explicit CSimpleCalibrationDialog(LStream* inStream) : CDialog(inStream) {}
    ~CSimpleCalibrationDialog() override = default;

    // Runs the calibration on the display; true when every point was taken
    // and checked, and ioMapper then holds the new mapping.
    static bool HandleDialog(LCommander* super, GDHandle device, CPolynomialOrQuadraticMapper& ioMapper,
                             const SCalibrationServices& services);

    void FinishCreateSelf() override;
    void DrawSelf() override;
    void ListenToMessage(MessageT message, void* parameter) override;

    void NextAlignPattern();
    // The full instructions, centred on the display, with the number and
    // Cancel to their right; shown when the calibration starts.
    void DisplayFullSplash();
    // The short instructions, once the first shape has been touched.
    void DisplayAbbrevSplash();
    bool NextPosition(bool first);
    bool Validate(SInt32 count);

    // Why the last batch was refused; kNotRefused once the next point is taken.
    enum class ERefusal { kNotRefused, kSameCorner, kOffTheCorners };
    ERefusal GetRefusal() const { return mRefusal; }
    // The two lines that say so on the screen; empty while nothing is refused.
    std::array<std::string, 2> RefusalText() const;

    SInt32 GetPointCount() const { return mPointCount; }
    SInt32 GetPointIndex() const { return mPointIndex; }
    SInt32 GetAlignPattern() const { return mAlignPattern; }
    bool IsCollecting() const { return mCollecting; }
    const CPolynomialOrQuadraticMapper& GetMapper() const { return mMapper; }

    static CProjectorScreen* GetBackdrop() { return sBackDrop; }

private:
    CWhiteboard& Whiteboard() const;
    void ShowSplash(ResIDT picture, SInt32 left, SInt32 top);
    SPoint32 FrameCentre();
    void DrawRefusal();
    // Which of the first four points lies in each quadrant of their box (upper left, upper right, lower left,
    // lower right); false when two share one.
    bool SortCorners(std::array<int, 4>& outByQuadrant) const;

    SInt32 mAlignPattern = 1;
    std::array<SPoint32, 16> mPoints{};
    GDHandle mDevice = nullptr;
    SInt32 mPointCount = 4;
    SInt32 mPointIndex = 0;
    bool mCollecting = false;
    bool mAborted = false;
    bool mPenWasDown = false;
    CPolynomialOrQuadraticMapper mMapper;
    UInt32 mNextPointTicks = 0;
    CWhiteboard* mWhiteboard = nullptr;
    bool mIgnoreCancel = false;
    ERefusal mRefusal = ERefusal::kNotRefused;

    static CProjectorScreen* sBackDrop;
};
