/*
 * Moves the replay settings between CReplayPrefs and the panel, and lets the controls act on each
 * other while the user edits. The options box is enabled only for optimized replay. A message from
 * one of the two seconds fields turns on the choice that field belongs to, so a typed number is
 * not left without effect.
 */
#include "CCorvanePrefViewReplay.h"

#include "CCorvaneSettings.h"
#include "LBroadcaster.h"
#include "LException.h"
#include "LMoreControls.h"

namespace {
constexpr PaneIDT kActionGroup = FourCC("ROgr");
constexpr PaneIDT kRealTime = FourCC("Real");
constexpr PaneIDT kOptimized = FourCC("Opto");
constexpr PaneIDT kOptions = FourCC("OptP");
constexpr PaneIDT kPageEndGroup = FourCC("MDgr");
constexpr PaneIDT kGoOn = FourCC("Cont");
constexpr PaneIDT kPause = FourCC("Paus");
constexpr PaneIDT kWait = FourCC("Dela");
constexpr PaneIDT kWaitSeconds = FourCC("MdDL");
constexpr PaneIDT kLimitPauses = FourCC("Maxi");
constexpr PaneIDT kLongestPause = FourCC("MxDL");
}  // namespace

void CPrefView_Replay::FinishCreateSelf() {
    CCorvanePrefView::FinishCreateSelf();
    for (PaneIDT id : {kRealTime, kOptimized, kWaitSeconds, kLongestPause}) {
        // The list mixes radio buttons with number fields, so each pane is reached through the
        // broadcaster base they share.
        PaneAs<LBroadcaster>(id).AddListener(this);
    }
}

void CPrefView_Replay::SetPreferences(CCorvaneSettings& inSettings) {
    const CReplayPrefs& replay = inSettings.mReplay;
    PaneAs<LRadioGroupView>(kActionGroup).SetCurrentRadioID(replay.mOptimized ? kOptimized : kRealTime);
    SetEnabled(kOptions, replay.mOptimized);
    // Stored as 1 for pause and 2 for wait; every other value shows as going on, so a stored 7
    // comes back from GetPreferences as 0.
    const PaneIDT action = replay.mPageEndAction == 1 ? kPause : replay.mPageEndAction == 2 ? kWait : kGoOn;
    PaneAs<LRadioGroupView>(kPageEndGroup).SetCurrentRadioID(action);
    SetNumber(kLongestPause, replay.mMaxPauseSeconds);
    SetNumber(kWaitSeconds, replay.mPageEndWaitSeconds);
    // Set after the longest pause: a message from that field ticks this box, and the stored value
    // must have the last word.
    SetChecked(kLimitPauses, replay.mLimitPauses);
}

void CPrefView_Replay::GetPreferences(CCorvaneSettings& ioSettings) {
    CReplayPrefs& replay = ioSettings.mReplay;
    replay.mOptimized = PaneAs<LRadioGroupView>(kActionGroup).GetCurrentRadioID() == kOptimized;
    const PaneIDT action = PaneAs<LRadioGroupView>(kPageEndGroup).GetCurrentRadioID();
    replay.mPageEndAction = SInt16(action == kWait ? 2 : action == kPause ? 1 : 0);
    // The values in the options box are read even when replay is in real time and the box is
    // disabled.
    replay.mLimitPauses = IsChecked(kLimitPauses);
    replay.mMaxPauseSeconds = NumberOf(kLongestPause);
    replay.mPageEndWaitSeconds = NumberOf(kWaitSeconds);
}

void CPrefView_Replay::ListenToMessage(MessageT inMessage, void* ioParam) {
    if (inMessage == kOptimized || inMessage == kRealTime) {
        // Only the button turned on decides; the one turned off is heard too.
        if (ioParam == nullptr || *static_cast<SInt32*>(ioParam) == 0) return;
        SetEnabled(kOptions, inMessage == kOptimized);
    } else if (inMessage == kWaitSeconds) {
        PaneAs<LRadioGroupView>(kPageEndGroup).SetCurrentRadioID(kWait);
    } else if (inMessage == kLongestPause) {
        SetChecked(kLimitPauses, true);
    }
}
