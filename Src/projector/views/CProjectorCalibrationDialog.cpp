/*
 * Runs a calibration in which one touch at each of four targets gives a pair of board and screen
 * points. HandleDialog sets up the backdrop and the dialog, then lets CalibrationRun::TakePoints
 * drive the loop with NextPosition as the step. Pen samples arrive in ListenToMessage, which
 * stores a pair when the pen lifts, marks the corner as taken and broadcasts that. Collecting then
 * stays off until SetCalPosition asks for the next corner.
 */
#include "CProjectorCalibrationDialog.h"

#include <memory>

#include "CCalibrationPane.h"
#include "CDialogHandler.h"
#include "CPenPosition.h"
#include "CProjectorScreen.h"
#include "CWhiteboard.h"
#include "CalibrationRun.h"
#include "LException.h"
#include "Sounds.h"
#include "Ticks.h"
#include "WhiteboardMessages.h"

namespace {}  // namespace

CProjectorCalibrationDialog::CProjectorCalibrationDialog(LStream* inStream) : CFullScreenDialog(inStream) {
    // The points are stored in the quadratic mapper, so the polynomial one is switched off to
    // match.
    mMapper.mUsePolynomial = false;
    mMapper.mQuadratic.mNumPoints = kPositionCount;
}

void CProjectorCalibrationDialog::FinishCreateSelf() {
    CFullScreenDialog::FinishCreateSelf();
    // Markers have consecutive ids, 9000 to 9003 for positions 0 to 3; an absent marker is passed
    // over.
    for (SInt32 i = 0; i < mPositionCount; ++i) {
        if (auto* marker = dynamic_cast<CCalibrationPane*>(FindPaneByID(kFirstMarkerID + i))) {
            marker->SetCalPosition(i);
            marker->SetQuestionMode(true);
        }
    }
}

CWhiteboard& CProjectorCalibrationDialog::Whiteboard() const {
    ThrowIfNil_(mWhiteboard);
    return *mWhiteboard;
}

bool CProjectorCalibrationDialog::HandleDialog(LCommander* super, GDHandle device,
                                               CPolynomialOrQuadraticMapper& ioMapper,
                                               const SCalibrationServices& services) {
    ThrowIfNil_(services.whiteboard);
    const std::unique_ptr<CProjectorScreen> backdrop = CalibrationRun::MakeBackdrop(super);
    CDialogHandler handler(kResourceID, super);
    auto* dialog = dynamic_cast<CProjectorCalibrationDialog*>(handler.GetDialog());
    ThrowIfNil_(dialog);
    dialog->mWhiteboard = services.whiteboard;

    // Declared after the handler and the backdrop, so it is destroyed before them on every way
    // out, including an exception.
    CalibrationRun::StCalibrationFlag routing(*services.whiteboard, *dialog);
    backdrop->CoverDisplay(device);
    dialog->CoverDisplay(device);
    dialog->AddListener(&handler);
    // The first call asks for corner 0 itself; later calls move on from the current corner.
    dialog->NextPosition();

    // On failure ioMapper is left untouched, since the result is handed over only below.
    if (!CalibrationRun::TakePoints(
            handler, *dialog, [dialog] { return dialog->NextPosition(); }, dialog->mAborted))
        return false;
    CalibrationRun::HandOver(dialog->mMapper, ioMapper);
    return true;
}

bool CProjectorCalibrationDialog::AllDone() const {
    for (SInt32 i = 0; i < mPositionCount; ++i) {
        if (!mTaken[std::size_t(i)]) return false;
    }
    return true;
}

void CProjectorCalibrationDialog::SetCalPosition(SInt32 position) {
    auto* target = dynamic_cast<CCalibrationPane*>(FindPaneByID(CCalibrationPane::class_ID));
    if (position < 0 || position >= mPositionCount) {
        if (target != nullptr) target->Hide();
        mCollecting = false;
        return;
    }
    mCollecting = true;
    mPenWasDown = false;
    mPosition = position;
    // Asking for a corner discards its earlier touch, so AllDone stays false until it is touched
    // again.
    mTaken[std::size_t(position)] = false;
    if (target != nullptr) {
        target->SetCalPosition(position);
        target->Show();
    }
    // Samples are ignored for the next 30 ticks, half a second, so the tail of the last touch does
    // not count for this target.
    mNextPointTicks = TickCount() + kGuardTicks;
    if (auto* marker = dynamic_cast<CCalibrationPane*>(FindPaneByID(kFirstMarkerID + position)))
        marker->SetQuestionMode(true);
}

bool CProjectorCalibrationDialog::NextPosition() {
    if (AllDone()) {
        SetCalPosition(mPositionCount);
        return false;
    }
    SInt32 next = mPosition;
    if (!mFirstCall) {
        // Ends because AllDone was false, so at least one corner is free. From corner 3 the
        // remainder wraps to 0.
        do {
            next = (next + 1) % mPositionCount;
        } while (mTaken[std::size_t(next)]);
    }
    SetCalPosition(next);
    mFirstCall = false;
    return true;
}

void CProjectorCalibrationDialog::ListenToMessage(MessageT message, void* parameter) {
    if (message == msg_CalibrationPenPosition) {
        const CPenPosition* sample = PenPositionOf(parameter);
        if (sample == nullptr || !mCollecting || mPosition >= mPositionCount || TickCount() <= mNextPointTicks) return;
        // A press is only remembered. The point is taken from the first sample with the pen up
        // after it, and a lift without a press seen since the target appeared is ignored.
        if (sample->mPenDown) {
            mPenWasDown = true;
            return;
        }
        if (!mPenWasDown) return;
        mCollecting = false;
        CQuadraticMapper& mapper = mMapper.mQuadratic;
        // A copy, because the broadcast below passes its address to the listeners.
        SInt32 position = mPosition;
        const auto p = std::size_t(position);
        mapper.mBoardPoints[p] = SPoint32{sample->mX, sample->mY};
        if (auto* target = dynamic_cast<CCalibrationPane*>(FindPaneByID(CCalibrationPane::class_ID))) {
            const Point centre = target->GetCrossHairPosition();
            mapper.mScreenPoints[p] = SPoint32{centre.h, centre.v};
        }
        mapper.mFinalized = false;
        // Set before the broadcast, so a NextPosition made in answer to it already skips this
        // corner.
        mTaken[p] = true;
        if (auto* marker = dynamic_cast<CCalibrationPane*>(FindPaneByID(kFirstMarkerID + position)))
            marker->SetQuestionMode(false);
        BroadcastMessage(msg_CalibrationPointTaken, &position);
        Whiteboard().BoardSound(kPointTakenBoardSound);
        return;
    }
    if (message == msg_WhiteboardButtonBlocked) {
        ::SysBeep(1);
        CalibrationRun::PressCancel(*this);
        mAborted = true;
        return;
    }
    CFullScreenDialog::ListenToMessage(message, parameter);
}
