/*
 * Drives the calibration with one counter, mStep: steps 0 to 3 each gather two strokes on a
 * working page, steps 4 to 7 each fix one screen corner, step 8 waits for OK, and 9 is the end.
 * Pen samples arrive in ListenToMessage, which passes each through CheckStroke and then to the
 * code for the current step. The loop in HandleDialog shows the dialog, waits, lets AlignmentIdle
 * make the delayed move after a tap, and reads the flags. Both sets of corners collect in mMapper,
 * which is handed to the caller only after confirmation.
 */
#include "CAlternateCalibrationDialog.h"

#include <algorithm>
#include <array>

#include "CBoardView.h"
#include "CCalibrationPane.h"
#include "CDialogHandler.h"
#include "CGradientPane.h"
#include "CProjectorScreen.h"
#include "CWhiteboard.h"
#include "CalibrationPanes.h"
#include "CalibrationRun.h"
#include "FrameworkMessages.h"
#include "LControl.h"
#include "LException.h"
#include "LStr255.h"
#include "MapperRounding.h"
#include "ResourceStore.h"
#include "Sounds.h"
#include "StockPaneIDs.h"
#include "StringListIDs.h"
#include "StrokeCrossing.h"
#include "Ticks.h"
#include "WhiteboardMessages.h"

namespace {

using namespace CalibrationPanes;
constexpr PaneIDT kBoardPictureID = FourCC("Wbrd");
// In corner order: left-top, left-bottom, right-top, right-bottom.
constexpr PaneIDT kGradientIDs[4] = {FourCC("GrLT"), FourCC("GrLB"), FourCC("GrRT"), FourCC("GrRB")};
constexpr RGBColor kCornerDone{0, 0xFFFF, 0};
constexpr SInt16 kHotSpotPart = 10;

void HidePane(LView& dialog, PaneIDT id) {
    if (LPane* pane = dialog.FindPaneByID(id)) pane->Hide();
}

// high is exclusive, like a Rect's right and bottom: 0 to 1024 allows at most 1023. The inner max
// keeps std::clamp's bounds in order when the range is empty, so 0 to 0 gives 0.
SInt32 Pinned(SInt32 value, SInt32 low, SInt32 high) { return std::clamp(value, low, std::max(low, high - 1)); }

// The crosshair moves a tenth as far as the pen.
SInt32 Steered(SInt32 start, SInt32 penStart, SInt32 pen) {
    // A pen that went from 2000 to 2500 moves the crosshair by 50. The offset counts from the
    // start of the stroke, so rounding does not add up from sample to sample.
    return start + MapperRounding::ToPixel((double(pen) - double(penStart)) / 10.0);
}

}  // namespace

CAlternateCalibrationDialog::CAlternateCalibrationDialog(LStream* inStream) : CFullScreenDialog(inStream) {
    mMapper.mUsePolynomial = false;
    mMapper.mQuadratic.mNumPoints = 4;
}

CAlternateCalibrationDialog::~CAlternateCalibrationDialog() {
    // The board view lets go of the page before it goes.
    if (auto* board = dynamic_cast<CBoardView*>(FindPaneByID(CBoardView::class_ID))) board->SetPenList(nullptr, true);
}

// Throws on null, so HandleDialog has to set mWhiteboard before it calls ShowWorkingPage.
CWhiteboard& CAlternateCalibrationDialog::Whiteboard() const {
    ThrowIfNil_(mWhiteboard);
    return *mWhiteboard;
}

// Locals go in reverse order: routing ends while the dialog still exists, then the handler, and
// the backdrop last. ioMapper is written only on the way to true; Cancel or a blocked board button
// leaves it as it was.
bool CAlternateCalibrationDialog::HandleDialog(LCommander* super, GDHandle device,
                                               CPolynomialOrQuadraticMapper& ioMapper,
                                               const SCalibrationServices& services) {
    ThrowIfNil_(services.whiteboard);
    const std::unique_ptr<CProjectorScreen> backdrop = CalibrationRun::MakeBackdrop(super);
    CDialogHandler handler(kResourceID, super);
    auto* dialog = dynamic_cast<CAlternateCalibrationDialog*>(handler.GetDialog());
    ThrowIfNil_(dialog);
    dialog->mWhiteboard = services.whiteboard;
    HidePane(*dialog, CCalibrationPane::class_ID);
    HidePane(*dialog, kPaneID_OKButton);

    CalibrationRun::StCalibrationFlag routing(*services.whiteboard, *dialog);
    dialog->ShowWorkingPage();
    backdrop->CoverDisplay(device);
    dialog->CoverDisplay(device);
    dialog->AddListener(&handler);
    dialog->SetUserMessage();
    dialog->AdjustGradients();
    if (device == nullptr) device = GetMainDevice();
    if (device != nullptr) dialog->mDisplayRect = device->gdRect;

    while (true) {
        dialog->Show();
        dialog->BoundNextPass(handler);
        if (handler.DoDialog() == msg_Cancel) return false;
        dialog->AlignmentIdle();
        if (dialog->mAborted) return false;
        if (dialog->mFinished) break;
    }
    CalibrationRun::HandOver(dialog->mMapper, ioMapper);
    return true;
}

void CAlternateCalibrationDialog::ShowWorkingPage() {
    CWhiteboard& whiteboard = Whiteboard();
    // Made before the view is looked for, so strokes can be gathered and measured even without a
    // board view.
    mPage = std::make_unique<CPenList>(whiteboard.GetLivePage(), 0, 0);
    auto* board = dynamic_cast<CBoardView*>(FindPaneByID(CBoardView::class_ID));
    if (board == nullptr) return;
    board->SetPenList(mPage.get());
    board->mBoardMetrics = *whiteboard.GetBoardMetrics();
    const CBoardIdentifier identifier = whiteboard.GetBoardIdentifier();
    board->SetButtonStrip(SButtonStrip{identifier.GetButtonCount(), identifier.GetButtonOrientation()});
    board->FitToWindow();
    if (LPane* writing = FindPaneByID(kWritingID)) {
        SDimension32 size;
        board->GetImageSize(size);
        writing->ResizeFrameTo(SInt16(size.width), SInt16(size.height), false);
        writing->PlaceInSuperImageAt(0, 0, false);
    }
}

// Forgets the last tap. With mHit still set, AlignmentIdle would move on again without a new one.
void CAlternateCalibrationDialog::ResetAlignment() {
    mHit = false;
    mAdvanceAtTicks = 0;
}

// The first pen-down sample opens a stroke and the first pen-up sample closes it; further pen-up
// samples report nothing. A stroke begun at tick 500 is a tap if it lifts before tick 510 and less
// than 0.1 inch from its start.
void CAlternateCalibrationDialog::CheckStroke(CPenPosition sample, bool& outTap, bool& outEnded) {
    outTap = outEnded = false;
    if (sample.mPenDown) {
        if (!mInStroke) {
            mInStroke = true;
            mTapLimitTicks = sample.mTicks + kTapTicks;
            mStrokeStart = sample;
            // AlignmentHit steers from this position, so each new stroke carries the crosshair on
            // from where it stands.
            if (auto* crossHair = dynamic_cast<CCalibrationPane*>(FindPaneByID(CCalibrationPane::class_ID)))
                mStartCrossHair = crossHair->GetCrossHairPosition();
        }
    } else if (mInStroke) {
        mInStroke = false;
        outEnded = true;
        const CBoardMetrics* metrics = mPage != nullptr ? &mPage->GetMetrics() : nullptr;
        outTap = sample.mTicks < mTapLimitTicks && CalcDistance(mStrokeStart, sample, metrics) < kTapInches;
    }
    mDragging = mInStroke;
}

void CAlternateCalibrationDialog::AlignmentHit(CPenPosition sample, bool tap) {
    auto* crossHair = dynamic_cast<CCalibrationPane*>(FindPaneByID(CCalibrationPane::class_ID));
    if (crossHair == nullptr) return;
    if (tap) {
        // The corner is where the crosshair stands, wherever on the board the tap lands. Steps 4
        // to 7 fill corners 0 to 3. Another tap before the step moves on overwrites the corner and
        // restarts the wait.
        const Point centre = crossHair->GetCrossHairPosition();
        const auto corner = std::size_t(mStep - kStrokeSteps);
        mMapper.mQuadratic.mScreenPoints[corner] = SPoint32{centre.h, centre.v};
        mMapper.mQuadratic.mFinalized = false;
        mHit = true;
        mAdvanceAtTicks = sample.mTicks + kAdvanceTicks;
        return;
    }
    if (!mDragging) return;
    const SInt32 h = Steered(mStartCrossHair.h, mStrokeStart.mX, sample.mX);
    const SInt32 v = Steered(mStartCrossHair.v, mStrokeStart.mY, sample.mY);
    crossHair->SetCrossHairPosition(Point{SInt16(Pinned(v, mDisplayRect.top, mDisplayRect.bottom)),
                                          SInt16(Pinned(h, mDisplayRect.left, mDisplayRect.right))});
}

// Before step 4 nothing changes. At step 4 all four gradients get their corners, at step 6 the
// first two are green, and from step 8 on all are hidden.
void CAlternateCalibrationDialog::AdjustGradients() {
    for (int i = 0; i < 4; ++i) {
        auto* gradient = dynamic_cast<CGradientPane*>(FindPaneByID(kGradientIDs[i]));
        if (gradient == nullptr) continue;
        if (mStep >= kConfirmStep) {
            gradient->Hide();
        } else if (mStep == kStrokeSteps) {
            gradient->SetCalPosition(i);
        } else if (mStep > kStrokeSteps && i < mStep - kStrokeSteps) {
            gradient->SetLook(CGradientPane::kPaint, kCornerDone);
        }
    }
}

void CAlternateCalibrationDialog::SetUserMessage() {
    // Strings count from 1, so step 0 shows string 1 and step 8 string 9. Step 9 has no text.
    if (mStep > kConfirmStep) return;
    if (LPane* message = FindPaneByID(kPaneID_MessageText)) {
        LStr255 text(ResourceStore::GetIndString(STRx_CalibrationMessages, SInt16(mStep + 1)).c_str());
        message->SetDescriptor(text);
    }
}

// The one place where mStep grows. It is reached by a completed pair of strokes, by AlignmentIdle
// after a tap, and by Confirm for the last move from 8 to 9.
void CAlternateCalibrationDialog::NextAlignment() {
    ++mStep;
    AdjustGradients();
    auto* crossHair = dynamic_cast<CCalibrationPane*>(FindPaneByID(CCalibrationPane::class_ID));
    if (mStep == kConfirmStep) {
        Whiteboard().SetColor(msg_LargeEraser);
        if (crossHair != nullptr) crossHair->Hide();
        HidePane(*this, kBoardPictureID);
        // Both corner sets are complete by now: the strokes gave the board points, steps 4 to 7
        // the screen points. The mapping has to be worked out here because the tap on OK is
        // already converted through it.
        mMapper.mQuadratic.mValid = true;
        mMapper.mQuadratic.mFinalized = false;
        mMapper.mQuadratic.FinalizeMapping();
        if (auto* ok = dynamic_cast<LControl*>(FindPaneByID(kPaneID_OKButton))) {
            ok->AddListener(this);
            ok->Show();
            Rect frame;
            ok->CalcPortFrameRect(frame);
            // Kept in global coordinates, since a tap's converted position is compared with this
            // rectangle directly.
            Point topLeft{frame.top, frame.left}, bottomRight{frame.bottom, frame.right};
            PortToGlobalPoint(topLeft);
            PortToGlobalPoint(bottomRight);
            mOKRect = Rect{topLeft.v, topLeft.h, bottomRight.v, bottomRight.h};
        }
    } else if (mStep >= kStrokeSteps && mStep < kConfirmStep && crossHair != nullptr) {
        crossHair->SetFill(false);
        crossHair->SetCalPosition(int(mStep - kStrokeSteps));
        crossHair->Show();
        ResetAlignment();
    }
    SetUserMessage();
    PlaySoundResource(kStepSound);
}

void CAlternateCalibrationDialog::AlignmentIdle() {
    // Not while the pen is down: a stroke begun during the wait may be another tap for the same
    // corner.
    if (mStep < kConfirmStep && mHit && !mInStroke && TickCount() > mAdvanceAtTicks) NextAlignment();
}

void CAlternateCalibrationDialog::BoundNextPass(StDialogHandler& handler) const {
    // One tick past the mark, because AlignmentIdle wants a greater tick count: a tap at 1000 sets
    // 1020, and the pass should end at 1021. The conditions must stay the same as AlignmentIdle's.
    if (mStep < kConfirmStep && mHit && !mInStroke) handler.WakeBy(mAdvanceAtTicks + 1);
}

void CAlternateCalibrationDialog::MarkCrossing(const SPoint32& at) {
    const SInt32 half = kCrossSize / 2;
    const SPoint32 ends[2][2] = {{{at.h - half, at.v}, {at.h + half, at.v}},
                                 {{at.h, at.v - half}, {at.h, at.v + half}}};
    for (const auto& line : ends) {
        CPenPosition sample;
        sample.mPenKind = msg_RedPen;
        sample.mTicks = TickCount();
        // Down at one end, down at the other, then up there, which closes the stroke so that the
        // two lines are not joined. Around (3000, 2000) the first line runs from (2500, 2000) to
        // (3500, 2000).
        for (int i = 0; i < 3; ++i) {
            const SPoint32& p = line[i == 0 ? 0 : 1];
            sample.mX = p.h;
            sample.mY = p.v;
            sample.mPenDown = i < 2;
            mPage->AddPenPosition(sample);
        }
    }
}

// Judges the latest stroke, which ListenToMessage has already put on the page. Strokes 2n and 2n +
// 1 belong to one corner, so the answer is true only for the second of a pair.
bool CAlternateCalibrationDialog::TargetAcquired() {
    if (mPage == nullptr) return false;
    const int strokes = mPage->CountStrokes();
    int first = 0, last = 0;
    if (strokes == 0 || !mPage->FindStroke(strokes - 1, &first, &last)) return false;
    const CPenList::PenVector& pens = mPage->GetPens();
    // Erasing a refused stroke keeps the pairing: if the fourth is too short, three remain and the
    // next one is tried as the fourth.
    if (last - first + 1 < 4 ||
        CalcDistance(pens[std::size_t(first)], pens[std::size_t(last)], &mPage->GetMetrics()) < kShortestStrokeInches) {
        Whiteboard().BoardSound(kStrokeRefusedBoardSound);
        mPage->Erase(first, last, false);
        return false;
    }
    Whiteboard().BoardSound(kStrokeTakenBoardSound);
    // After five strokes a pair is still open, after six a step is complete, and only the eighth
    // leads to the crossings below.
    if (strokes % 2 == 1) return false;
    if (strokes < 2 * kStrokeSteps) return true;

    std::array<SPoint32, 4> crossings;
    for (int pair = 0; pair < 4; ++pair) {
        std::vector<CPenPosition> both[2];
        for (int k = 0; k < 2; ++k) {
            mPage->FindStroke(2 * pair + k, &first, &last);
            both[k].assign(pens.begin() + first, pens.begin() + last + 1);
        }
        crossings[std::size_t(pair)] = StrokeCrossing::Crossing(both[0], both[1]);
    }
    // The marks are strokes on the same page, but they follow the eight drawn ones, and the step
    // moves on before strokes could be counted again.
    for (const SPoint32& at : crossings) MarkCrossing(at);
    const std::array<SPoint32, 4> corners = StrokeCrossing::CornersOf(crossings);
    for (std::size_t i = 0; i < 4; ++i) mMapper.mQuadratic.mBoardPoints[i] = corners[i];
    mMapper.mQuadratic.mFinalized = false;
    return true;
}

void CAlternateCalibrationDialog::Confirm() {
    // One tap on OK can lead here twice: the simulated click may send msg_OK, which this dialog
    // hears from the button, and ListenToMessage then calls Confirm itself. The guard keeps the
    // step and its sound from repeating.
    if (mFinished) return;
    NextAlignment();
    mFinished = true;
}

void CAlternateCalibrationDialog::ListenToMessage(MessageT message, void* parameter) {
    if (message == msg_CalibrationPenPosition && parameter != nullptr) {
        const CPenPosition sample = *PenPositionOf(parameter);
        bool tap = false, ended = false;
        CheckStroke(sample, tap, ended);
        if (mStep < kStrokeSteps) {
            // Added first, so TargetAcquired finds the stroke on the page with its closing sample.
            if (mPage != nullptr) mPage->AddPenPosition(sample);
            if (ended && TargetAcquired()) NextAlignment();
        } else if (mStep < kConfirmStep) {
            AlignmentHit(sample, tap);
        } else if (mStep == kConfirmStep && tap) {
            SPoint32 at{sample.mX, sample.mY};
            mMapper.mQuadratic.ConvertToScreenCoords(at);
            // A Point holds 16 bits; without the clamp a far-off result would wrap and might land
            // inside the OK rectangle.
            const Point point{SInt16(std::clamp<SInt32>(at.v, -32768, 32767)),
                              SInt16(std::clamp<SInt32>(at.h, -32768, 32767))};
            if (PtInRect(point, &mOKRect)) {
                if (auto* ok = dynamic_cast<LControl*>(FindPaneByID(kPaneID_OKButton)))
                    ok->SimulateHotSpotClick(kHotSpotPart);
                Confirm();
            }
        }
    } else if (message == msg_WhiteboardButtonBlocked) {
        ::SysBeep(1);
        CalibrationRun::PressCancel(*this);
        // Set as well as pressing Cancel, so HandleDialog answers false even if the pass returns
        // another message.
        mAborted = true;
    } else if (message == msg_OK) {
        Confirm();
    }
    CFullScreenDialog::ListenToMessage(message, parameter);
}
