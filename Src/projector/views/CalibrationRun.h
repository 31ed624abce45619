// What the touch calibrations share while they run: the whiteboard's samples
// routed to the dialog, the dialog loop that ends a little after the last
// point, and the cancel that goes through the dialog's Cancel button.
#pragma once

#include <functional>
#include <memory>

#include "ToolboxTypes.h"

class CDialogHandler;
class CPolynomialOrQuadraticMapper;
class CProjectorScreen;
class LCommander;
class CWhiteboard;
class LListener;
class LView;
class LWindow;

constexpr MessageT msg_CalibrationPointTaken = 3000;

namespace CalibrationRun {

// After the last point the dialog stays this long, taking no touch.
constexpr UInt32 kFinishTicks = 30;

// The whiteboard gives its samples to the listener, as msg_CalibrationPenPosition, while this lives.
class StCalibrationFlag {
public:
    StCalibrationFlag(CWhiteboard& whiteboard, LListener& listener);
    ~StCalibrationFlag();
    StCalibrationFlag(const StCalibrationFlag&) = delete;
    StCalibrationFlag& operator=(const StCalibrationFlag&) = delete;

private:
    CWhiteboard& mWhiteboard;
    LListener& mListener;
};

// The backdrop that covers the display being calibrated, not yet shown.
std::unique_ptr<CProjectorScreen> MakeBackdrop(LCommander* super);

// Runs dialog passes: each msg_CalibrationPointTaken asks nextPoint for the
// next point, and once it has none the run succeeds kFinishTicks later.
// msg_Cancel or aborted ends it with false, unless the wait ran out in the
// same pass.
bool TakePoints(CDialogHandler& handler, LWindow& dialog, const std::function<bool()>& nextPoint, const bool& aborted);

// The caller's mapper becomes the quadratic mapping made, valid and computed afresh.
void HandOver(const CPolynomialOrQuadraticMapper& made, CPolynomialOrQuadraticMapper& ioMapper);

// Flashes the dialog's Cancel button 'cncl', which tells its listeners msg_Cancel.
void PressCancel(LView& dialog);

}  // namespace CalibrationRun
