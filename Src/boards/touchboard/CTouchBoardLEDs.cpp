// The touch board's strip LEDs and touch sounds, and an interactive panel's
// four status LEDs. Commands go out only when an LED changes; the touch sound
// goes with every SetLEDs.
#include "BoardActions.h"
#include "BoardSettings.h"
#include "CBoardHost.h"
#include "CTouchBoard.h"
#include "LException.h"
#include "Ticks.h"
#include "TouchBoardHost.h"
#include "TouchBoardWire.h"

namespace {
// Yellow is held until more than this many ticks have passed, so a blink begun at tick 100 ends at
// 107 at the earliest.
constexpr UInt32 kBlinkTicks = 6;
}  // namespace

// Either pointer may be null when the caller does not want that value.
void CTouchBoard::GetAppState(bool* withAction, bool* projectorOn) {
    if (withAction) *withAction = true;
    if (projectorOn) *projectorOn = GetBoardHost().ProjectorIsOn();
}

void CTouchBoard::SetLEDs(EBoardAction action) {
    bool withAction = true, projectorOn = false;
    GetAppState(&withAction, &projectorOn);
    SetLEDs(action, withAction, projectorOn);
}

void CTouchBoard::SetLEDs(EBoardAction action, bool withAction, bool projectorOn) {
    const CButtonMap& map = mGeometry.Current().map;
    UInt16 word = map.FindLEDCommand(action);
    // With the projector on, its LED bits are always included and the action's bits are added only
    // if withAction is set. With it off, the action's word goes out unchanged and withAction has
    // no effect.
    if (projectorOn) word = UInt16(map.FindLEDCommand(EBoardAction::StripProjector) | (withAction ? word : 0));
    // mLEDsSent covers the time before the first command, when mLastLEDWord holds nothing that was
    // sent. A panel updates both fields too, but posts no strip command.
    if (!mLEDsSent || word != mLastLEDWord) {
        mLEDsSent = true;
        mLastLEDWord = word;
        if (!mPanel) {
            Post("LS", (mLightSensing || mShortLED) ? ShortStripLEDData(word) : StripLEDData(word),
                 CTouchBoardCommand::kSetWithData, CTouchBoardCommand::kReplyNone);
        }
    }
    const SBoardSettings settings = BoardSettings::Current();
    // The sound follows the current colour, not the action passed in, so it can differ from the
    // LED being lit.
    switch (GetColor()) {
        case msg_BluePen:
        case msg_GreenPen:
        case msg_BlackPen:
        case msg_RedPen:
        case msg_CustomColorPen:
        case msg_HighlighterPen:
            SetTouchSound(settings.mPenTouchSound, false);
            break;
        case msg_LargeEraser:
        case msg_SmallEraser:
            SetTouchSound(settings.mEraserTouchSound, true);
            break;
        default:
            SetTouchSound(kSoundDoNothing, false);
            break;
    }
}

void CTouchBoard::RefreshLEDs() {
    if (!mPanel && (mLightSensing || mShortLED))
        Post("LS", kShortLEDRefresh, CTouchBoardCommand::kSetWithData, CTouchBoardCommand::kReplyNone);
    // SetLEDs takes an action, so the current colour is first mapped back to one.
    SetLEDs(FindAction(GetColor()));
}

void CTouchBoard::FinalizeLEDs() {
    if (!mPanel && (mLightSensing || mShortLED))
        Post("LS", kShortLEDFinal, CTouchBoardCommand::kSetWithData, CTouchBoardCommand::kReplyNone);
    // Passing projectorOn as false keeps the projector bits out of the final word, even if the
    // projector is still on.
    SetLEDs(EBoardAction::None, false, false);
}

void CTouchBoard::ChangeLEDMode(long) {}

// Panel LEDs ---------------------------------------------------------------------

CTouchBoardCommand* CTouchBoard::MakeMerrowindLEDCommand(const std::string& code) {
    return new CTouchBoardCommand("LS", mLightSensing ? code + "00" : code, CTouchBoardCommand::kSetWithData,
                                  CTouchBoardCommand::kReplyNone);
}

void CTouchBoard::SetMerrowindLED(std::string& current, const std::string& code) {
    // The panel LEDs are set again on each pass, so this comparison keeps unchanged ones off the
    // wire. The code is recorded when the command is posted, not when the board confirms it.
    if (current == code) return;
    PostCommand(MakeMerrowindLEDCommand(code));
    current = code;
}

// Forgets what each LED was last sent, so the next pass compares afresh. The pending flag holds
// that pass back until the command queue has drained.
void CTouchBoard::ResetMerrowindLEDState() {
    mProjectorLED.clear();
    mPowerLED.clear();
    mInUseLED.clear();
    mPenModeLED.clear();
    mPanelLEDResetPending = true;
}

void CTouchBoard::SpendTimeOnMerrowindLEDs() {
    if (mPanelLEDResetPending) {
        if (CommandsPending()) return;
        mPanelLEDResetPending = false;
    }
    CBoardHost& host = GetBoardHost();
    ATouchBoardHost& app = GetTouchBoardHost();

    if (host.IsPrinting()) {
        SetMerrowindLED(mPowerLED, kMerrowindLEDPowerYellow50);
    } else {
        // A blink is requested by storing 1. The next pass turns the LED yellow and moves to 2, a
        // later one returns to 0 once the time is up, and the pass after that shows green.
        // Printing takes precedence and leaves the blink state as it is.
        switch (mBlinkState.load()) {
            case 1:
                SetMerrowindLED(mPowerLED, kMerrowindLEDPowerYellowOn);
                mBlinkStart = TickCount();
                mBlinkState.store(2);
                break;
            case 2:
                if (TickCount() - mBlinkStart > kBlinkTicks) mBlinkState.store(0);
                break;
            default:
                SetMerrowindLED(mPowerLED, kMerrowindLEDPowerGreenOn);
                break;
        }
    }

    const SInt32 positions = app.LivePagePositionCount();
    // A negative count is an error, not an empty page; the power LED has been handled by then, the
    // other three have not.
    if (positions < 0) Throw_(err_NilPointer);
    SetMerrowindLED(mInUseLED, positions > 0 ? kMerrowindLEDInUseOn : kMerrowindLEDInUseOff);

    const bool projector = host.ProjectorIsOn();
    SetMerrowindLED(mPenModeLED,
                    projector && app.AnnotationRunning() ? kMerrowindLEDPenModeOn : kMerrowindLEDPenModeOff);
    // A projector that is on wins over a running calibration, which shows only while the projector
    // is off.
    SetMerrowindLED(mProjectorLED, projector                           ? kMerrowindLEDProjectorOn
                                   : app.ProjectorCalibrationRunning() ? kMerrowindLEDProjector70
                                                                       : kMerrowindLEDProjectorOff);
}

void CTouchBoard::SendFinalMerrowindLEDCommands() {
    // These also go through the comparison with the last code, so an LED already in its final
    // state gets no command.
    SetMerrowindLED(mPowerLED, kMerrowindLEDPowerYellowOn);
    SetMerrowindLED(mProjectorLED, kMerrowindLEDProjectorOff);
    SetMerrowindLED(mPenModeLED, kMerrowindLEDPenModeOff);
    SetMerrowindLED(mInUseLED, kMerrowindLEDInUseOff);
}
