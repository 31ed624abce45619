/*
 * Plays a page's samples back from the idle loop. StartReplay saves the page's pens and replay
 * list, makes a time-normalised copy to play and erases the page; SpendTime then adds the samples
 * that have come due and, past the last one, pauses, waits, loops, changes page or stops.
 * StopReplay puts the saved lists back, so it has to run while mPenList is still the page they
 * came from. SetPenList relies on that order when the page changes during a replay, and the
 * restarting flag keeps idling and the start and stop messages out of such a hand-over.
 */
#include "CPenListReplay.h"

#include <algorithm>

#include "CPenList.h"
#include "FrameworkMessages.h"
#include "LCommander.h"
#include "PageImages.h"
#include "PaneServices.h"
#include "Ticks.h"
#include "ViewMessages.h"

namespace {

// The longest stretch one idle call spends adding samples, a tenth of a second at 60 ticks a
// second, so that a backlog of due samples is spread over several calls.
constexpr UInt32 kBudgetTicks = 6;
constexpr UInt32 kTicksPerSecond = 60;

// A setting of 2 seconds gives 120 ticks. Zero or less gives 0, with which NormalizeReplayList
// cuts the gaps to nothing and the samples fall due together.
UInt32 MaxPauseTicks(const SReplaySettings& settings) {
    return settings.mMaxPauseSeconds > 0 ? UInt32(settings.mMaxPauseSeconds) * kTicksPerSecond : 0;
}

// Tick counts wrap: a deadline is reached once the difference turns non-negative.
bool Reached(UInt32 now, UInt32 deadline) { return SInt32(now - deadline) >= 0; }

}  // namespace

CPenListReplay::CPenListReplay(const AServicesHost& inServices) : mServices(inServices) {}

CPenListReplay::~CPenListReplay() { StopReplay(false); }

const SPaneServices& CPenListReplay::Services() const { return mServices.GetPaneServices(); }

SReplaySettings CPenListReplay::ReplaySettings() const { return Services().CurrentSettings().mReplay; }

// With a maximum of 60, recorded ticks 1000, 1030, 1200, 1210 become 0, 30, 90, 100: the gap of
// 170 is cut to 60 and the 110 taken out go into removed, so that later samples close up as well.
UInt32 CPenListReplay::NormalizeReplayList(PenVector& list, UInt32 maxPauseTicks) {
    const SInt64 g = maxPauseTicks;
    SInt64 accumulated = 0, removed = 0, base = 0;
    UInt32 previous = 0;
    for (CPenPosition& sample : list) {
        const UInt32 t = sample.mTicks;
        if (base == 0) base = t;
        // A sample without a time (0) takes the time reached so far; zeros before the first real
        // time leave base to be set by that one.
        if (t != 0) {
            if (previous > t) {
                // The recording clock started again: a new base, so that the
                // gap here counts as the longest pause and the times go on.
                base = SInt64(t) - g - accumulated;
                // A tick of 5 after 1210, with 100 accumulated and a maximum of 60, gives base 5 -
                // 60 - 100 = -155, so d comes to 60 and the sample lands at 160. What was removed
                // under the old clock must not be subtracted from the new one.
                removed = 0;
            }
            SInt64 d = SInt64(t) - base - removed - accumulated;
            if (d > g) {
                removed += d - g;
                d = g;
            }
            accumulated += d;
        }
        sample.mTicks = UInt32(accumulated);
        previous = t;
    }
    return list.empty() ? 0 : list.back().mTicks;
}

void CPenListReplay::BeginPass() {
    mPauseTick = 0;
    mStartTick = TickCount();
    mRunning = true;
    mPaused = false;
    mNextIndex = 0;
    // Zero means that this pass has not met its end yet.
    mEndTick = 0;
}

void CPenListReplay::StartReplay(bool restarting) {
    if (mRunning || mPenList == nullptr) return;
    BeginPass();
    // Both lists are copied before Erase below, as StopReplay restores the page from them.
    mSavedPens = mPenList->GetPens();
    mSavedReplay = mPenList->GetReplay();
    // The recorded times stay as they are: a replay must not rewrite how the
    // page was written, so the passes play a normalised copy.
    mPlayList = mSavedReplay;
    UInt32 total = NormalizeReplayList(mPlayList, MaxPauseTicks(ReplaySettings()));
    PageImages::FreezeThumb(*mPenList, true);
    mPenList->Erase(false);
    if (!restarting) {
        StartIdling();
        LCommander::SetUpdateCommandStatus(true);
        BroadcastMessage(msg_ReplayStarted, &total);
    }
}

void CPenListReplay::StopReplay(bool restarting) {
    if (!mRunning) return;
    // Cleared first, so that a listener calling back in during the restoring below finds the
    // replay already stopped.
    mRunning = false;
    mPaused = false;
    // Without a page there is nowhere to put the saved lists; after a rebinding to no page
    // SetPenList ends the idling itself.
    if (mPenList == nullptr) return;
    PageImages::FreezeThumb(*mPenList, false);
    mPenList->SetPens(mSavedPens);
    mPenList->SetReplay(mSavedReplay);
    mSavedPens.clear();
    mSavedReplay.clear();
    mPlayList.clear();
    if (!restarting) {
        StopIdling();
        LCommander::SetUpdateCommandStatus(true);
        BroadcastMessage(msg_ReplayStopped);
    }
}

void CPenListReplay::PauseReplay() {
    if (!mRunning) return;
    mPaused = !mPaused;
    const UInt32 now = TickCount();
    if (mPaused) {
        mPauseTick = now;
        BroadcastMessage(msg_ReplayPaused);
    } else {
        // Moves the start by the length of the pause: begun at 1000, paused at 1300 and resumed at
        // 1500, the start becomes 1200 and the elapsed time is still 300.
        mStartTick += now - mPauseTick;
        BroadcastMessage(msg_ReplayResumed);
    }
    LCommander::SetUpdateCommandStatus(true);
}

void CPenListReplay::SpendTime(const EventRecord&) {
    if (!mRunning || mPaused) return;
    UInt32 now = TickCount();
    const UInt32 budgetEnd = now + kBudgetTicks;
    if (mPenList == nullptr) {
        StopReplay(false);
    } else {
        while (mNextIndex < mPlayList.size()) {
            now = TickCount();
            if (Reached(now, budgetEnd)) break;
            // The unsigned difference stays right when the tick count wraps. The first sample not
            // yet due ends this call's work.
            if (now - mStartTick < mPlayList[mNextIndex].mTicks) break;
            mPenList->AddPenPosition(mPlayList[mNextIndex]);
            ++mNextIndex;
            // A listener may have stopped the replay or bound another page.
            if (!mRunning || mPenList == nullptr) return;
        }
        if (mNextIndex >= mPlayList.size()) {
            const SReplaySettings settings = ReplaySettings();
            // The first idle call past the last sample fixes mEndTick, which from then on holds
            // the moment to move on. An empty list gets here at once.
            if (mEndTick == 0) {
                mEndTick = now;
                if (settings.mEndActionOn) {
                    // Kind 1 pauses with mEndTick already in place, so after a resume the next
                    // idle call goes straight on to the loop, page change or stop.
                    if (settings.mEndActionKind == 1) {
                        PauseReplay();
                        return;
                    }
                    // Kind 2 holds the finished page: a wait of 3 seconds puts mEndTick 180 ticks
                    // ahead, and a negative wait counts as 0.
                    if (settings.mEndActionKind == 2)
                        mEndTick = now + UInt32(std::max<SInt32>(settings.mWaitSeconds, 0)) * kTicksPerSecond;
                }
            }
            if (Reached(now, mEndTick)) {
                const bool live = Services().RequireBoardManager().GetLivePage() == mPenList;
                // The live page goes on only under mLoop, a snapshot also when advancing is set.
                // Without an owner document both end in the stop below.
                const bool goOn = settings.mLoop || (!live && settings.mAdvanceThroughSnaps);
                if (goOn && mOwnerDoc != nullptr) {
                    const int count = int(mOwnerDoc->GetSnapDocument().GetSnaps().size());
                    if (settings.mAdvanceThroughSnaps && count > 0) {
                        // With 3 snapshots the last has index 2. From there, as from the live
                        // page, looping leads to the first snapshot.
                        const bool lastSnap = !live && mOwnerDoc->GetSnapDocument().GetSnapIndex(mPenList) == count - 1;
                        if (live) {
                            mOwnerDoc->GoFirstSnap();
                        } else if (!lastSnap) {
                            mOwnerDoc->GoNextSnap();
                        } else if (settings.mLoop) {
                            mOwnerDoc->GoFirstSnap();
                        } else {
                            // There is no next page: the replay ends here instead
                            // of asking for one at every idle call.
                            StopReplay(false);
                        }
                        // The page change may have rebound or restarted the replay, so nothing
                        // read above is used any more.
                        return;
                    }
                    // Looping on the same page: StartReplay would refuse while running, and its
                    // saving step would take the replayed ink for the recording.
                    BeginPass();
                    mPenList->Erase(false);
                    return;
                }
                StopReplay(false);
            }
        }
    }
    // A stop above leaves mRunning false, and then no progress follows the stop message.
    if (mRunning) {
        UInt32 elapsed = now - mStartTick;
        BroadcastMessage(msg_ReplayProgress, &elapsed);
    }
}

void CPenListReplay::SetPenList(CPenList* page, bool pageIsDying) {
    // Read once, so that the stop and the restart below act on the same setting.
    const bool advance = ReplaySettings().mAdvanceThroughSnaps;
    bool continues = false;
    if (mRunning && page != mPenList) {
        continues = advance;
        // Restores the old page while mPenList still points to it; once rebound, the saved pens
        // would go to the new page.
        if (!pageIsDying) StopReplay(advance);
    }
    CPenListListener::SetPenList(page, pageIsDying);
    if (pageIsDying) StopReplay(advance);
    // StartReplay(true) does not start idling; it counts on StopReplay(true) having left it on.
    if (continues) StartReplay(true);
    // Carried on without a page to play: nothing is left to idle for.
    if (!mRunning && IsIdling()) StopIdling();
}

void CPenListReplay::ListenToMessage(MessageT message, void* param) {
    if (message == msg_LiveInkArriving) {
        // Ink from the board ends a replay of the live board.
        if (param != nullptr && param == mPenList) StopReplay(false);
        // Handled here whichever page the ink is for, so the base class does not see this message.
        return;
    }
    CPenListListener::ListenToMessage(message, param);
}

// Answers true for its three commands even when the call had no effect, such as a start during a
// replay.
bool CPenListReplay::ObeyCommand(CommandT command, void*) {
    switch (command) {
        case cmd_StartReplay:
            StartReplay(false);
            return true;
        case cmd_StopReplay:
            StopReplay(false);
            return true;
        case cmd_PauseReplay:
            PauseReplay();
            return true;
        default:
            return false;
    }
}

void CPenListReplay::FindCommandStatus(CommandT command, Boolean& enabled, Boolean& usesMark, UInt16& mark, Str255) {
    switch (command) {
        case cmd_StartReplay:
            enabled = (mPenList != nullptr && !mPenList->GetPens().empty()) || ReplaySettings().mAdvanceThroughSnaps;
            usesMark = true;
            // The mark stays through a pause, since pausing leaves mRunning set.
            mark = mRunning ? checkMark : noMark;
            break;
        case cmd_StopReplay:
            enabled = mRunning;
            break;
        case cmd_PauseReplay:
            enabled = mRunning;
            usesMark = true;
            mark = mPaused ? checkMark : noMark;
            break;
        default:
            break;
    }
}
