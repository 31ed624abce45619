/*
 * Takes a touch board through its own two-point calibration, then collects four edge touches and
 * writes them to the board's record. CTouchCalibrationRun is the state machine: Run repeats
 * passes, and within a pass Step acts on the board's calibration state or, for the edges, on the
 * message the dialog broadcast. The dialog filters the board's pen samples and keeps one point at
 * a time, between Collect and msg_TouchCalibrationPointTaken. Its board pointer turns null when
 * the board dies, which ends the run.
 */
#include "CCalibrateTouchBoardDialog.h"

#include <cstdio>
#include <string>

#include "AlertIDs.h"
#include "AlertSink.h"
#include "CBoardMetrics.h"
#include "CCalibrationPane.h"
#include "CDialogHandler.h"
#include "CDrawBoardView.h"
#include "CErr.h"
#include "CPenPosition.h"
#include "CTouchBoard.h"
#include "CalibrationPanes.h"
#include "FrameworkMessages.h"
#include "LException.h"
#include "LStr255.h"
#include "Sounds.h"
#include "StockPaneIDs.h"
#include "Ticks.h"

namespace {

constexpr PaneIDT kBoardID = FourCC("Brdv");
using namespace CalibrationPanes;
constexpr PaneIDT kTargetID = FourCC("Targ");
constexpr int kRawSpan = 16384;

// Passed as they are to SetCalPosition, so the numbers must agree with the places CCalibrationPane
// knows.
enum ETargetPlace {
    kLeftMiddle = 4,
    kTopMiddle = 5,
    kRightMiddle = 6,
    kBottomMiddle = 7,
    kLowerLeft = 8,
    kUpperRight = 9
};

// The dialog's steps, in the order a calibration runs through them.
enum EStep {
    kAwaitBoard,
    kAwaitFirstPoint,
    kAwaitTwoPointEnd,
    kLeftEdge,
    kTopEdge,
    kRightEdge,
    kBottomEdge,
    kAwaitWrite,
    kAwaitRestart,
};

void SetText(LPane& pane, const std::string& text) {
    // A Pascal string holds at most 255 bytes, so longer text is cut.
    LStr255 s(text.substr(0, 255).c_str());
    pane.SetDescriptor(s);
}

// Lays the writing-area pane over the board picture's image.
void CoverImage(LPane& writing, const Rect& image) {
    writing.ResizeFrameTo(SInt16(image.right - image.left), SInt16(image.bottom - image.top), false);
    writing.PlaceInSuperImageAt(image.left, image.top, false);
}

// One run of the procedure: the panes, the board, and where the steps have got to.
class CTouchCalibrationRun {
public:
    CTouchCalibrationRun(CDialogHandler& handler, CCalibrateTouchBoardDialog& dialog, CTouchBoard& board,
                         ETouchBoardType type)
        : mHandler(handler),
          mDialog(dialog),
          mBoard(board),
          mMessage(handler.RequirePane<LPane>(kPaneID_MessageText)),
          mPicture(handler.RequirePane<CDrawBoardView>(kBoardID)),
          mWriting(handler.RequirePane<LPane>(kWritingID)),
          mTarget(handler.RequirePane<CCalibrationPane>(kTargetID)) {
        const auto [height, width] = CButtonMap::GetBoardSizeInches(type);
        mWidth = width;
        mHeight = height;
        // The largest board's two points are placed as on the next size down.
        const auto [pointsHeight, pointsWidth] =
            CButtonMap::GetBoardSizeInches(type == ETouchBoardType(5) ? ETouchBoardType(4) : type);
        // Each point lies an eighth of the board's width and height in from its edges, so the same
        // two texts serve both points.
        mWidthText = CCalibrateTouchBoardDialog::EighthText(pointsWidth);
        mHeightText = CCalibrateTouchBoardDialog::EighthText(pointsHeight);

        // Both axes span raw units, matching the raw touch coordinates that Run switches on; the
        // inches carry the board's real proportions.
        mPicture.mBoardMetrics.Set(kRawSpan, kRawSpan, width, height, false);
        const CBoardIdentifier identifier(1, UInt16(type), 0, false, false);
        mPicture.SetButtonStrip(SButtonStrip{identifier.GetButtonCount(), identifier.GetButtonOrientation()});
        mPicture.mShowButtons = true;
        mPicture.FitToWindow();
        SDimension32 size;
        mPicture.GetImageSize(size);
        CoverImage(mWriting, Rect{0, 0, SInt16(size.height), SInt16(size.width)});
        mTarget.SetCalPosition(kLowerLeft);
        mTarget.SetSeeThrough(true);
        mTarget.SetIgnoreClip(true);
    }

    // Runs passes until the procedure completes or ends; true when it completed.
    bool Run() {
        // The dialog listens to the board and the handler to the dialog. Through this chain a
        // touch on the board reaches Step as a message.
        mDialog.SetBoard(&mBoard);
        mDialog.AddListener(&mHandler);
        mBoard.SetRawTouchCoords(true);
        mTwoPoint = true;
        while (true) {
            StartPass();
            if (!RunPass()) return false;  // the board went away: it is not touched again
            mBoard.EndCalibration();
            // With neither flag set the user chose to retry, and mTwoPoint decides whether the
            // next pass starts with the two points or with the edges alone.
            if (mCompleted || mQuit) break;
        }
        mBoard.SetRawTouchCoords(false);
        return mCompleted;
    }

private:
    void StartPass() {
        mTarget.Hide();
        if (mTwoPoint) mBoard.StartCalibration();
        SetText(mMessage, "Please Wait…");
        mDialog.Show();
        // With mTwoPoint false, the first Step falls through kAwaitTwoPointEnd straight to
        // StartEdges.
        mStep = mTwoPoint ? kAwaitBoard : kAwaitTwoPointEnd;
        mCompleted = mQuit = false;
    }

    // False when the board died during the pass.
    bool RunPass() {
        while (true) {
            const MessageT message = mHandler.DoDialog();
            // Checked before anything else, since mBoard is a reference that dangles once the
            // board is gone.
            if (mDialog.GetBoard() == nullptr) return false;
            if (message == msg_Cancel) {
                mQuit = true;
                return true;
            }
            if (Step(message)) return true;
        }
    }

    void ShowTarget(int place) {
        mTarget.SetCalPosition(place);
        mTarget.Show();
    }

    // Collect comes last, so its guard time runs from when the prompt is up.
    void AskForTouch(int place, const char* text) {
        ShowTarget(place);
        SetText(mMessage, text);
        CCalibrateTouchBoardDialog::ClickSound();
        mDialog.Collect();
    }

    // The distance from the side goes in first, then the one from the top or bottom, so a format
    // has to name the edges in that order.
    std::string TwoPointText(const char* format) const {
        char text[512];
        std::snprintf(text, sizeof text, format, mWidthText.c_str(), mHeightText.c_str());
        return text;
    }

    void TwoPointFailed() {
        mQuit = !CCalibrateTouchBoardDialog::AskRetry2Point();
        mTwoPoint = true;
    }

    // True when the pass ends.
    bool Step(MessageT message) {
        // State 2 asks for the first point and 3 for the second; 0 while a point is awaited counts
        // as failure. After both points 0 is the expected end, and EndCalibration tells whether it
        // worked.
        const int state = mBoard.GetCalibrationState();
        switch (mStep) {
            case kAwaitBoard:
                if (state == 0) return TwoPointFailed(), true;
                if (state == 2) {
                    ShowTarget(kLowerLeft);
                    SetText(mMessage, TwoPointText("Touch Lower Left Calibration Point.  Located at %s inches from the "
                                                   "left, and %s inches from the bottom of the board."));
                    CCalibrateTouchBoardDialog::ClickSound();
                    mStep = kAwaitFirstPoint;
                }
                return false;
            case kAwaitFirstPoint:
                if (state == 0) return TwoPointFailed(), true;
                if (state == 3) {
                    ShowTarget(kUpperRight);
                    SetText(mMessage,
                            TwoPointText("Touch Upper Right Calibration Point.  Located at %s inches from the "
                                         "right, and %s inches from the top of the board."));
                    CCalibrateTouchBoardDialog::ClickSound();
                    mStep = kAwaitTwoPointEnd;
                }
                return false;
            case kAwaitTwoPointEnd:
                if (mTwoPoint && state != 0) return false;
                if (mTwoPoint && !mBoard.EndCalibration()) return TwoPointFailed(), true;
                StartEdges();
                return false;
            case kLeftEdge:
            case kTopEdge:
            case kRightEdge:
            case kBottomEdge:
                if (message == msg_TouchCalibrationPointTaken) return TakeEdge();
                return false;
            case kAwaitWrite:
                // Stop waits until no command is pending, so the new record has gone out before
                // the board restarts.
                if (!mBoard.CommandsPending()) {
                    mBoard.Stop();
                    mBoard.Start(true);
                    mStep = kAwaitRestart;
                }
                return false;
            case kAwaitRestart:
                if (!mBoard.Ready()) return false;
                CErr::ForceUserInteraction();
                NoteAlert(ALRT_CalibrationComplete);
                mCompleted = true;
                return true;
        }
        return false;
    }

    void StartEdges() {
        const Rect image = mPicture.GetLocalImageFrame();
        mTarget.Hide();
        CoverImage(mWriting, image);
        AskForTouch(kLeftMiddle, "Touch Left Middle edge of the drawing area.");
        // From here on a retry repeats only the edges; the two points are done.
        mTwoPoint = false;
        mStep = kLeftEdge;
    }

    // The middle of an edge gives one useful coordinate: X for left and right, Y for top and
    // bottom. The other is ignored, so the touch need not be exactly in the middle.
    bool TakeEdge() {
        switch (mStep) {
            case kLeftEdge:
                mLeft = mDialog.GetPointX();
                AskForTouch(kTopMiddle, "Touch Top Middle edge of the drawing area.");
                mStep = kTopEdge;
                return false;
            case kTopEdge:
                mTop = mDialog.GetPointY();
                AskForTouch(kRightMiddle, "Touch Right Middle edge of the drawing area.");
                mStep = kRightEdge;
                return false;
            case kRightEdge:
                mRight = mDialog.GetPointX();
                AskForTouch(kBottomMiddle, "Touch Bottom Middle edge of the drawing area.");
                mStep = kBottomEdge;
                return false;
            default:
                mBottom = mDialog.GetPointY();
                CCalibrateTouchBoardDialog::ClickSound();
                return WriteEdges();
        }
    }

    bool WriteEdges() {
        if (!CCalibrateTouchBoardDialog::EdgesAreSound(mLeft, mTop, mRight, mBottom)) {
            CErr::ForceUserInteraction();
            // Button 1 retries: the pass ends with mQuit and mTwoPoint both false, so the next one
            // begins at the left edge.
            mQuit = NoteAlert(ALRT_EdgesFailed) != 1;
            return true;
        }
        // The rest of the record (icon or linearity calibration) stays as the board reported it.
        STouchBoardInfo info = mBoard.GetBoardRecord();
        // Raw Y grows upwards, so the top edge is the maximum and the bottom edge the minimum.
        // EdgesAreSound subtracts in the same sense.
        info.mXMin = UInt16(mLeft);
        info.mYMax = UInt16(mTop);
        info.mXMax = UInt16(mRight);
        info.mYMin = UInt16(mBottom);
        // The size of the board's own type, not the smaller one that the largest board borrows for
        // its point texts.
        info.mWidthInches = UInt8(mWidth);
        info.mHeightInches = UInt8(mHeight);
        mBoard.SetTouchBoardInfo(info);
        mTarget.Hide();
        SetText(mMessage, "Please wait, resetting board…");
        mStep = kAwaitWrite;
        return false;
    }

    CDialogHandler& mHandler;
    CCalibrateTouchBoardDialog& mDialog;
    CTouchBoard& mBoard;
    LPane& mMessage;
    CDrawBoardView& mPicture;
    LPane& mWriting;
    CCalibrationPane& mTarget;
    int mWidth = 0;
    int mHeight = 0;
    std::string mWidthText;
    std::string mHeightText;
    EStep mStep = kAwaitBoard;
    bool mTwoPoint = true;
    bool mCompleted = false;
    bool mQuit = false;
    SInt32 mLeft = 0, mTop = 0, mRight = 0, mBottom = 0;
};

}  // namespace

// Takes the dialog off the board's listeners even when an exception cut the run short.
CCalibrateTouchBoardDialog::~CCalibrateTouchBoardDialog() { SetBoard(nullptr); }

bool CCalibrateTouchBoardDialog::HandleDialog(LCommander* super, CTouchBoard* board, ETouchBoardType type) {
    CDialogHandler handler(kResourceID, super);
    auto* dialog = dynamic_cast<CCalibrateTouchBoardDialog*>(handler.GetDialog());
    ThrowIfNil_(dialog);
    if (board == nullptr) return false;
    CTouchCalibrationRun run(handler, *dialog, *board, type);
    const bool completed = run.Run();
    // After the board's death mBoard is already null, so this does not reach for it.
    dialog->SetBoard(nullptr);
    return completed;
}

// Leaves the old board before joining the new one, so setting the same board again still leaves
// one registration.
void CCalibrateTouchBoardDialog::SetBoard(CTouchBoard* board) {
    if (mBoard) mBoard->RemoveListener(this);
    mBoard = board;
    if (board) board->AddListener(this);
}

// Arms the dialog for one point. Samples within the guard time are ignored, so the lift of the
// touch before is not taken as the answer.
void CCalibrateTouchBoardDialog::Collect() {
    mCollecting = true;
    mGuardTime = TickCount() + kGuardTicks;
}

void CCalibrateTouchBoardDialog::ListenToMessage(MessageT message, void* parameter) {
    if (message == msg_BroadcasterDied) {
        // Just cleared, without RemoveListener, as the board is already being destroyed. RunPass
        // finds the null when DoDialog returns.
        if (mBoard && parameter == static_cast<LBroadcaster*>(mBoard)) mBoard = nullptr;
    } else if (message == msg_PenPosition) {
        const CPenPosition* sample = PenPositionOf(parameter);
        // The point is taken where the pen lifts, so a finger may slide to the edge first.
        if (sample != nullptr && mCollecting && TickCount() > mGuardTime && !sample->mPenDown) {
            // Disarmed and stored before the broadcast: TakeEdge reads the point when the message
            // arrives, and no later sample may replace it.
            mCollecting = false;
            mPointX = sample->mX;
            mPointY = sample->mY;
            BroadcastMessage(msg_TouchCalibrationPointTaken);
            if (mBoard) mBoard->BoardSound(kPointTakenBoardSound);
        }
        return;
    }
    CDialog::ListenToMessage(message, parameter);
}

void CCalibrateTouchBoardDialog::ClickSound() { PlaySoundResource(kClickSound); }

bool CCalibrateTouchBoardDialog::AskRetry2Point() {
    CErr::ForceUserInteraction();
    return NoteAlert(ALRT_TwoPointFailed) == 1;
}

bool CCalibrateTouchBoardDialog::EdgesAreSound(SInt32 left, SInt32 top, SInt32 right, SInt32 bottom) {
    // Cut to 16 bits, as WriteEdges stores them. Both spans must be positive and the shorter at
    // least half the longer: 14000 by 7000 passes, 14000 by 6000 does not.
    const SInt32 w = SInt32(UInt16(right)) - SInt32(UInt16(left));
    const SInt32 h = SInt32(UInt16(top)) - SInt32(UInt16(bottom));
    if (w <= 0 || h <= 0) return false;
    return std::min(w, h) >= std::max(w, h) / 2;
}

std::string CCalibrateTouchBoardDialog::EighthText(int inches) {
    char text[32];
    // Eighths need at most three decimals, and the amount added is too small to change the third.
    // 60 inches give 7.500 and then 7.5; 80 give 10.000, where stripping zeros stops at the point
    // and leaves 10.
    std::snprintf(text, sizeof text, "%.3f", double(float(inches) * 0.125f) + 0.00005);
    std::string s = text;
    while (!s.empty() && s.back() == '0') s.pop_back();
    while (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}
