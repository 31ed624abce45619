// Replays how a page was written: it keeps the page's samples, erases the
// page and adds the samples back at their recorded pace, gaps cut to the
// longest pause the replay settings allow, so every view draws them as they
// arrive. Each document owns one, bound to the page it shows.
#pragma once

#include <vector>

#include "CPenListListener.h"
#include "CPenPosition.h"
#include "LBroadcaster.h"
#include "LPeriodical.h"
#include "ViewServices.h"

class AServicesHost;
class AViewDocument;
struct SPaneServices;

class CPenListReplay : public CPenListListener, public LPeriodical, public LBroadcaster {
public:
    using PenVector = std::vector<CPenPosition>;

    // The replay settings and the board manager come from inServices (its document) at each use.
    explicit CPenListReplay(const AServicesHost& inServices);
    ~CPenListReplay() override;

    void ListenToMessage(MessageT message, void* param) override;
    // A running replay carries on with the new page when the settings advance
    // through snapshots, else it stops.
    void SetPenList(CPenList* page, bool pageIsDying = false) override;

    virtual bool ObeyCommand(CommandT command, void* param);
    virtual void FindCommandStatus(CommandT command, Boolean& enabled, Boolean& usesMark, UInt16& mark, Str255 name);
    void SpendTime(const EventRecord& event) override;
    // A paused replay waits for the command that resumes it.
    UInt32 TicksUntilWanted() override { return mRunning && !mPaused ? 0 : kNoDeadline; }

    void StartReplay(bool restarting);
    void StopReplay(bool restarting);
    void PauseReplay();
    // Times become ticks from the start, each gap at most the maximum pause;
    // answers the last time (0 for an empty list).
    static UInt32 NormalizeReplayList(PenVector& list, UInt32 maxPauseTicks);

    void SetOwnerDoc(AViewDocument* doc) { mOwnerDoc = doc; }
    bool IsRunning() const { return mRunning; }
    bool IsPaused() const { return mPaused; }

private:
    void BeginPass();
    const SPaneServices& Services() const;
    SReplaySettings ReplaySettings() const;

    const AServicesHost& mServices;
    AViewDocument* mOwnerDoc = nullptr;
    UInt32 mStartTick = 0;
    UInt32 mPauseTick = 0;
    UInt32 mEndTick = 0;
    bool mRunning = false;
    bool mPaused = false;
    UInt32 mNextIndex = 0;
    PenVector mSavedPens;
    // The page's replay list as recorded; it goes back to the page unchanged.
    PenVector mSavedReplay;
    // What the passes play: the recorded list with its pauses shortened.
    PenVector mPlayList;
};
