// The deadlines of a document's autosave and autosnap, looked at by the
// document's 60-tick periodical. Autosave comes a set time after the document
// was opened and then again each interval; autosnap comes once the live board
// has been left unchanged for its interval, since every change re-arms it.
#pragma once

#include "ToolboxTypes.h"

// The settings the timers read, afresh at every arming.
struct SAutoSettings {
    bool mAutoSave = false;
    SInt32 mAutoSaveMinutes = 5;
    bool mAutoSnap = false;
    SInt32 mAutoSnapMinutes = 5;
};

// The document's side of the timers.
class AAutoTimerClient {
public:
    virtual ~AAutoTimerClient() = default;
    virtual SAutoSettings GetAutoSettings() const = 0;
    // A modal window in front postpones both.
    virtual bool FrontWindowIsModal() const = 0;
    virtual void TryAutoSave() = 0;
    virtual void TryAutoSnap() = 0;
    // The live page's change counter; throws err_NilPointer without a board manager.
    virtual SInt32 GetLiveChangeCount() const = 0;
};

class CDocAutoTimers {
public:
    static constexpr UInt32 kTicksPerMinute = 3600;
    static constexpr UInt32 kRetryTicks = 600;
    // Longer intervals could not be told from past deadlines on a wrapping tick count.
    static constexpr SInt32 kMaxMinutes = 0x7FFFFFFF / kTicksPerMinute;

    explicit CDocAutoTimers(AAutoTimerClient& client) : mClient(client) {}

    // On construction and on every change of the settings. A changed interval
    // counts from the first arming; one already past comes 600 ticks from now.
    void RefreshAutoSave();
    void RefreshAutoSnap();
    // The periodical's work.
    void SpendTime();
    // The ticks until SpendTime has work: an armed deadline, or at once when the live page
    // changed since it was last seen (autosnap re-arms); kNoDeadline when neither is on.
    UInt32 TicksUntilDue() const;

    UInt32 GetAutoSaveDue() const { return mAutoSaveDue; }
    UInt32 GetAutoSnapDue() const { return mAutoSnapDue; }

    // The live page's counter last seen by any document; shared by all of them.
    static void ForgetLastSeenChange() { sHaveLastSeen = false; }

private:
    static UInt32 Interval(SInt32 minutes);
    static bool Reached(UInt32 now, UInt32 due) { return SInt32(now - due) >= 0; }
    static UInt32 Armed(UInt32 ticks) { return ticks == 0 ? 1 : ticks; }  // 0 means disarmed
    void RestartAutoSave();

    AAutoTimerClient& mClient;
    UInt32 mAutoSaveStart = 0;
    UInt32 mAutoSaveDue = 0;
    bool mAutoSaving = false;
    UInt32 mAutoSnapStart = 0;
    UInt32 mAutoSnapDue = 0;
    bool mAutoSnapping = false;

    static bool sHaveLastSeen;
    static SInt32 sLastSeenChange;
};
