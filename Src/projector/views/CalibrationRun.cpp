/*
 * Holds the steps that touch calibrations share, from routing the board's samples to a listener,
 * through the loop that collects points, to handing over the finished quadratic mapping.
 */
#include "CalibrationRun.h"

#include "CDialogHandler.h"
#include "CPolynomialOrQuadraticMapper.h"
#include "CProjectorScreen.h"
#include "CWhiteboard.h"
#include "FrameworkMessages.h"
#include "LControl.h"
#include "LException.h"
#include "StockPaneIDs.h"
#include "Ticks.h"
#include "UReanimator.h"

namespace {

constexpr SInt16 kHotSpotPart = 10;

}  // namespace

CalibrationRun::StCalibrationFlag::StCalibrationFlag(CWhiteboard& whiteboard, LListener& listener)
    : mWhiteboard(whiteboard), mListener(listener) {
    mWhiteboard.SetCalibrating(true);
    mWhiteboard.AddListener(&mListener);
}

CalibrationRun::StCalibrationFlag::~StCalibrationFlag() {
    // Undone in reverse order, so the listener is detached before the calibrating state is
    // switched off.
    mWhiteboard.RemoveListener(&mListener);
    mWhiteboard.SetCalibrating(false);
}

std::unique_ptr<CProjectorScreen> CalibrationRun::MakeBackdrop(LCommander* super) {
    std::unique_ptr<CProjectorScreen> backdrop(
        UReanimator::CreateView<CProjectorScreen>(CProjectorScreen::kResourceID, nullptr, super));
    ThrowIfNil_(backdrop.get());
    return backdrop;
}

bool CalibrationRun::TakePoints(CDialogHandler& handler, LWindow& dialog, const std::function<bool()>& nextPoint,
                                const bool& aborted) {
    // Zero while points are still wanted; afterwards the tick that must have passed before the run
    // succeeds.
    UInt32 completion = 0;
    while (true) {
        dialog.Show();
        // One tick later because the test below is strict: with completion at 1000, 1001 is the
        // first tick that ends the run.
        if (completion != 0) handler.WakeBy(completion + 1);
        const MessageT message = handler.DoDialog();
        bool cancelled = message == msg_Cancel;
        if (message == msg_CalibrationPointTaken && !nextPoint()) completion = TickCount() + kFinishTicks;
        // aborted is a reference, so a value set while DoDialog was running is seen here.
        cancelled = cancelled || aborted;
        if (completion != 0 && TickCount() > completion) return true;
        if (cancelled) return false;
    }
}

void CalibrationRun::PressCancel(LView& dialog) {
    // A dialog without such a control is left alone, and no cancel is sent.
    if (auto* cancel = dynamic_cast<LControl*>(dialog.FindPaneByID(kPaneID_CancelButton)))
        cancel->SimulateHotSpotClick(kHotSpotPart);
}

void CalibrationRun::HandOver(const CPolynomialOrQuadraticMapper& made, CPolynomialOrQuadraticMapper& ioMapper) {
    ioMapper = made;
    ioMapper.mQuadratic.mValid = true;
    ioMapper.mQuadratic.mFinalized = false;
    ioMapper.mQuadratic.FinalizeMapping();
}
