#include "CBusOpenQueue.h"

#include <string>

#include "EventPump.h"
#include "TextUtils.h"

CBusOpenQueue::~CBusOpenQueue() { NMRemove(&mRec); }

bool CBusOpenQueue::Add(Opening inOpening) {
    if (mWaiting.size() >= kMostWaiting) {
        NotOpened(1);
        return false;
    }
    mWaiting.push_back(std::move(inOpening));
    PostTurn();
    return true;
}

void CBusOpenQueue::PostTurn() {
    if (mTurnPosted || mWaiting.empty()) return;
    mTurnPosted = true;
    UEventPump::PostFrameworkCall([queue = weak_from_this()] {
        if (const std::shared_ptr<CBusOpenQueue> self = queue.lock()) self->RunTurn();
    });
}

void CBusOpenQueue::RunTurn() {
    mTurnPosted = false;
    // A turn that comes while an opening asks its question waits: that opening starts the next when done.
    if (mOpening || mWaiting.empty()) return;
    const Opening opening = std::move(mWaiting.front());
    mWaiting.pop_front();
    struct StOpening {
        CBusOpenQueue& queue;
        explicit StOpening(CBusOpenQueue& inQueue) : queue(inQueue) { queue.mOpening = true; }
        ~StOpening() {
            queue.mOpening = false;
            queue.PostTurn();
        }
        StOpening(const StOpening&) = delete;
        StOpening& operator=(const StOpening&) = delete;
    } running(*this);
    if (!opening()) {
        NotOpened(mWaiting.size() + 1);
        mWaiting.clear();
    }
}

void CBusOpenQueue::NotOpened(std::size_t inCount) {
    mNotOpened += inCount;
    // The turns already waiting come before the notice's, so a burst is told in one notice; a file not opened
    // after it shows replaces it with the new count.
    if (mNoticeDue) return;
    mNoticeDue = true;
    UEventPump::PostFrameworkCall([queue = weak_from_this()] {
        if (const std::shared_ptr<CBusOpenQueue> self = queue.lock()) self->ShowNotice();
    });
}

void CBusOpenQueue::Answered(NMRec* inRec) {
    auto* self = reinterpret_cast<CBusOpenQueue*>(inRec->nmRefCon);
    NMRemove(inRec);
    self->mNotOpened = 0;
}

void CBusOpenQueue::ShowNotice() {
    mNoticeDue = false;
    if (mNotOpened == 0) return;
    const std::string text =
        std::to_string(mNotOpened) +
        (mNotOpened == 1 ? " file that another program asked for was" : " files that another program asked for were") +
        " not opened: the document open was kept, or more than " + std::to_string(kMostWaiting) +
        " files were waiting their turn.";
    NMRemove(&mRec);
    PString::Assign(mText, text.c_str());
    mRec.qType = nmType;
    mRec.nmStr = mText;
    mRec.nmResp = &CBusOpenQueue::Answered;
    mRec.nmRefCon = reinterpret_cast<long>(this);
    NMInstall(&mRec);
}
