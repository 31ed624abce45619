/*
 * Keeps two tick-count deadlines, one for autosave and one for autosnap, and runs the client's
 * action once one is reached. The Refresh methods arm or disarm a deadline from the current
 * settings, SpendTime acts on it, and TicksUntilDue tells how long the wait until then may be.
 * Deadlines are compared through signed differences, so they survive the wrap of the tick counter.
 */
#include "CDocAutoTimers.h"

#include <algorithm>

#include "LPeriodical.h"
#include "Ticks.h"

bool CDocAutoTimers::sHaveLastSeen = false;
SInt32 CDocAutoTimers::sLastSeenChange = 0;

namespace {

// Clears a guard however the action ends.
class StGuard {
public:
    explicit StGuard(bool& flag) : mFlag(flag) { mFlag = true; }
    ~StGuard() { mFlag = false; }
    StGuard(const StGuard&) = delete;
    StGuard& operator=(const StGuard&) = delete;

private:
    bool& mFlag;
};

// A failed save or snap is re-armed too, so its error is not shown again at every run.
template <typename Rearm>
void Rearmed(AAutoTimerClient& client, void (AAutoTimerClient::*action)(), Rearm rearm) {
    try {
        (client.*action)();
    } catch (...) {
        rearm();
        throw;
    }
    rearm();
}

}  // namespace

UInt32 CDocAutoTimers::Interval(SInt32 minutes) {
    // Minutes of 0 or less count as 1, and the top is 596523, whose 2147482800 ticks still fit a
    // positive SInt32.
    return UInt32(std::clamp<SInt32>(minutes, 1, kMaxMinutes)) * kTicksPerMinute;
}

void CDocAutoTimers::RefreshAutoSave() {
    const SAutoSettings settings = mClient.GetAutoSettings();
    const UInt32 now = TickCount();
    if (!settings.mAutoSave) {
        mAutoSaveStart = mAutoSaveDue = 0;
    } else if (mAutoSaveDue == 0) {
        mAutoSaveStart = now;
        mAutoSaveDue = Armed(now + Interval(settings.mAutoSaveMinutes));
    } else {
        // Armed at tick 1000 with 5 minutes, the save is due at 19000. Cut to 2 minutes at tick
        // 10000, it would fall at 8200, already past, so it comes at 10600.
        const UInt32 due = mAutoSaveStart + Interval(settings.mAutoSaveMinutes);
        mAutoSaveDue = Armed(SInt32(due - now) > 0 ? due : now + kRetryTicks);
    }
}

// After an autosave the next one is a whole interval away, as the user chose it.
void CDocAutoTimers::RestartAutoSave() {
    // Zeroing the deadline sends RefreshAutoSave into its first-arming branch; otherwise it would
    // go on counting from the old start.
    mAutoSaveStart = mAutoSaveDue = 0;
    RefreshAutoSave();
}

void CDocAutoTimers::RefreshAutoSnap() {
    const SAutoSettings settings = mClient.GetAutoSettings();
    const UInt32 now = TickCount();
    if (!settings.mAutoSnap) {
        mAutoSnapStart = mAutoSnapDue = 0;
    } else {
        if (mAutoSnapDue == 0) mAutoSnapStart = now;
        mAutoSnapDue = Armed(now + Interval(settings.mAutoSnapMinutes));
    }
}

UInt32 CDocAutoTimers::TicksUntilDue() const {
    const SAutoSettings settings = mClient.GetAutoSettings();
    const UInt32 now = TickCount();
    UInt32 soonest = LPeriodical::kNoDeadline;
    const auto consider = [&](bool on, UInt32 due) {
        // A passed deadline must give 0, because due - now would wrap to a huge wait.
        if (on && due != 0) soonest = std::min(soonest, Reached(now, due) ? 0 : due - now);
    };
    consider(settings.mAutoSave, mAutoSaveDue);
    consider(settings.mAutoSnap, mAutoSnapDue);
    if (settings.mAutoSnap) {
        try {
            if (!sHaveLastSeen || mClient.GetLiveChangeCount() != sLastSeenChange) soonest = 0;
        } catch (...) {
            soonest = 0;  // SpendTime reports it
        }
    }
    return soonest;
}

void CDocAutoTimers::SpendTime() {
    const SAutoSettings settings = mClient.GetAutoSettings();
    if (settings.mAutoSave && !mAutoSaving && mAutoSaveDue != 0 && Reached(TickCount(), mAutoSaveDue) &&
        !mClient.FrontWindowIsModal()) {
        // The deadline stands until the action ends, so the guard keeps a SpendTime entered
        // meanwhile from starting a second save.
        StGuard guard(mAutoSaving);
        Rearmed(mClient, &AAutoTimerClient::TryAutoSave, [this] { RestartAutoSave(); });
    }
    if (settings.mAutoSnap && !mAutoSnapping && mAutoSnapDue != 0 && Reached(TickCount(), mAutoSnapDue) &&
        !mClient.FrontWindowIsModal()) {
        {
            StGuard guard(mAutoSnapping);
            Rearmed(mClient, &AAutoTimerClient::TryAutoSnap, [this] { RefreshAutoSnap(); });
        }
        return;
    }
    const SInt32 change = mClient.GetLiveChangeCount();
    if (!sHaveLastSeen) {
        sHaveLastSeen = true;
        sLastSeenChange = change;
    }
    if (change != sLastSeenChange) {
        RefreshAutoSnap();
        sLastSeenChange = change;
    }
}
