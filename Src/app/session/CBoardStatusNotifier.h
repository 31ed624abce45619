// Tells the user through a desktop notice when the board connection is lost
// (removed, not responding, asleep) and has stayed lost for three seconds,
// and tells for two seconds when it works again; a board that never worked
// in this run is not called lost when it is known what keeps it from
// working (a named port that cannot be opened). Nothing is shown without a
// configured board, nor while suppressed (the board selection dialog runs);
// the user answering a notice removes it.
#pragma once

#include <functional>
#include <string>

#include "LListener.h"
#include "LPeriodical.h"
#include "Notifications.h"
#include "StringListIDs.h"

class CBoardStatusNotifier : public LListener, public LPeriodical {
public:
    static constexpr ResIDT kNoticeIcon = 128;
    static constexpr UInt32 kShowDelay = 180;       // ticks a lost board waits before its notice shows
    static constexpr UInt32 kWorksAgainTime = 120;  // ticks the "works again" notice stays

    // The notice block: the record and, after it, the way back to its notifier.
    struct BSNotify {
        NMRec rec;
        CBoardStatusNotifier* notifier = nullptr;
    };

    // inHaveBoards answers whether any board is configured (it may throw when there is no board manager).
    // inDescribeProblem tells, while no board works, why none can be reached (UTF-8; empty when that is not
    // known, and then a board that never worked is told by its status alone).
    CBoardStatusNotifier(SInt32 inStatus, std::function<bool()> inHaveBoards,
                         std::function<std::string()> inDescribeProblem);
    ~CBoardStatusNotifier() override;
    CBoardStatusNotifier(const CBoardStatusNotifier&) = delete;
    CBoardStatusNotifier& operator=(const CBoardStatusNotifier&) = delete;

    void ListenToMessage(MessageT inMessage, void* ioParam) override;
    void SpendTime(const EventRecord& inMacEvent) override;

    void StartNotify(SInt32 inIndex, UInt32 inEndTick);
    void EndNotify();
    void SetStatus(SInt32 inStatus);
    void Suppress(bool inSuppress);

    bool IsSuppressed() const { return mSuppressed; }
    SInt32 GetStatus() const { return mStatus; }
    bool IsActive() const { return mActive; }
    UInt32 GetDueTick() const { return mDueTick; }
    UInt32 GetEndTick() const { return mEndTick; }

private:
    static void NotifyResponse_v(NMRec* inRec);

    SInt32 mStatus;
    bool mEverWorked;
    BSNotify mNotify;
    Str255 mText = {0};
    bool mActive = false;
    UInt32 mEndTick = 0;
    bool mSuppressed = false;
    UInt32 mDueTick = 0;
    std::function<bool()> mHaveBoards;
    std::function<std::string()> mDescribeProblem;
};
