/*
 * Turns board status changes into desktop notices, timed in ticks. A broadcast status reaches
 * SetStatus, which removes the notice on show and then either sets a due tick for a lost board or
 * shows the good news at once with an end tick. SpendTime, called while idling, compares the clock
 * with those ticks to show or remove a notice. mActive tells whether the record is installed, and
 * EndNotify is the one place that removes it.
 */
#include "CBoardStatusNotifier.h"

#include <cstddef>
#include <cstdint>

#include "BoardMessages.h"
#include "MacRoman.h"
#include "ResourceStore.h"
#include "SnapMessages.h"
#include "StringListIDs.h"
#include "TextUtils.h"
#include "Ticks.h"

static_assert(offsetof(CBoardStatusNotifier::BSNotify, rec) == 0,
              "the response routine finds the block from its record");

CBoardStatusNotifier::CBoardStatusNotifier(SInt32 inStatus, std::function<bool()> inHaveBoards,
                                           std::function<std::string()> inDescribeProblem)
    : mStatus(inStatus),
      mEverWorked(inStatus == kRecordWorking),
      mHaveBoards(std::move(inHaveBoards)),
      mDescribeProblem(std::move(inDescribeProblem)) {
    mNotify.rec.nmResp = &NotifyResponse_v;
    mNotify.notifier = this;
}

CBoardStatusNotifier::~CBoardStatusNotifier() { EndNotify(); }

void CBoardStatusNotifier::NotifyResponse_v(NMRec* inRec) {
    auto* block = reinterpret_cast<BSNotify*>(inRec);
    if (block->notifier != nullptr) block->notifier->EndNotify();
}

void CBoardStatusNotifier::ListenToMessage(MessageT inMessage, void* ioParam) {
    if (inMessage == msg_BoardStatusChanged) SetStatus(SInt32(reinterpret_cast<intptr_t>(ioParam)));
}

void CBoardStatusNotifier::Suppress(bool inSuppress) {
    mSuppressed = inSuppress;
    if (inSuppress) EndNotify();
}

void CBoardStatusNotifier::SetStatus(SInt32 inStatus) {
    if (mSuppressed || inStatus == mStatus) return;
    // EndNotify clears mActive, so whether a notice stood has to be read first. A board that comes
    // back before its notice showed is not announced.
    const bool wasShown = mActive;
    EndNotify();
    StopIdling();
    mDueTick = 0;
    if (inStatus == kRecordWorking) {
        mEverWorked = true;
        // The alert gives way to the good news, for a moment.
        if (wasShown) {
            StartIdling();
            StartNotify(kRecordWorking, TickCount() + kWorksAgainTime);
        }
    } else if (inStatus != kRecordNothingYet && mHaveBoards && mHaveBoards()) {
        // A loss at tick 1000 is due at 1180 and shows at the first idle call from 1181 on; a new
        // status taken in before that clears mDueTick and so cancels it.
        mDueTick = TickCount() + kShowDelay;
        StartIdling();
    }
    // Stored last: when mHaveBoards throws, the old status stays and the same report is taken up
    // anew next time.
    mStatus = inStatus;
}

void CBoardStatusNotifier::SpendTime(const EventRecord&) {
    const UInt32 now = TickCount();
    if (mActive) {
        if (mEndTick != 0 && now > mEndTick) {
            EndNotify();
            StopIdling();
        }
    } else if (mDueTick != 0 && now > mDueTick) {
        mDueTick = 0;
        StartNotify(mStatus, 0);
    }
}

void CBoardStatusNotifier::StartNotify(SInt32 inIndex, UInt32 inEndTick) {
    // A board that never worked was not lost: what keeps it from working, when that is known, is the news.
    const std::string problem = inIndex == kRecordWorking || mEverWorked
                                    ? std::string()
                                    : (mDescribeProblem ? mDescribeProblem() : std::string());
    const std::string text = problem.empty() ? ResourceStore::GetIndString(STRx_BoardStatusTexts, SInt16(inIndex))
                                             : MacRoman::FromUtf8(problem);
    if (text.empty()) return;
    PString::Assign(mText, text);
    NMRec& rec = mNotify.rec;
    rec.qLink = nullptr;
    rec.qType = nmType;
    rec.nmFlags = 0;
    rec.nmPrivate = 0;
    rec.nmReserved = 0;
    rec.nmMark = 1;
    rec.nmIcon = kNoticeIcon;
    rec.nmSound = -1;
    // The record points into this object, so the text must stay in place while the notice is
    // installed; the destructor removes the notice first.
    rec.nmStr = mText;
    rec.nmResp = &NotifyResponse_v;
    rec.nmRefCon = 0;
    mActive = true;
    mEndTick = inEndTick;
    NMInstall(&rec);
}

void CBoardStatusNotifier::EndNotify() {
    if (!mActive) return;
    NMRemove(&mNotify.rec);
    mActive = false;
    mEndTick = 0;
}
