/*
 * Links elements into a first-in, first-out list under a spin lock. Head and tail are both null
 * when the list is empty, and a removed element leaves with a null next pointer, ready for another
 * list.
 */
#include "COSQueue.h"

void COSQueue::Enqueue(COSLink* link) {
    if (!link) return;
    link->mNext = nullptr;
    // The head is stored with release order because IsEmpty reads it without this lock.
    Spin lock(mLock);
    if (mTail)
        mTail->mNext = link;
    else
        mHead.store(link, std::memory_order_release);
    mTail = link;
}

COSLink* COSQueue::DequeueHead() {
    Spin lock(mLock);
    COSLink* head = mHead.load(std::memory_order_relaxed);
    if (!head) return nullptr;
    mHead.store(head->mNext, std::memory_order_release);
    if (!head->mNext) mTail = nullptr;
    head->mNext = nullptr;
    return head;
}

bool COSQueue::Dequeue(COSLink* link) {
    Spin lock(mLock);
    COSLink* previous = nullptr;
    for (COSLink* at = mHead.load(std::memory_order_relaxed); at; previous = at, at = at->mNext) {
        if (at != link) continue;
        if (previous)
            previous->mNext = at->mNext;
        else
            mHead.store(at->mNext, std::memory_order_release);
        // Removing the last of several elements moves the tail back to its predecessor; removing
        // the sole element makes it null.
        if (mTail == at) mTail = previous;
        at->mNext = nullptr;
        return true;
    }
    return false;
}

int COSQueue::Count() const {
    Spin lock(mLock);
    int count = 0;
    for (COSLink* at = mHead.load(std::memory_order_relaxed); at; at = at->mNext) ++count;
    return count;
}

void COSQueue::DeleteElements() {
    while (COSLink* link = DequeueHead()) delete link->GetOwner();
}

// Each element leaves the pending list before it joins the free list, so the two locks are never
// held together.
void COSDualQueue::ReleaseAllPending() {
    while (COSLink* link = DequeueHead()) mFreeList.Enqueue(link);
}

void COSDualQueue::DeleteElements() {
    COSQueue::DeleteElements();
    mFreeList.DeleteElements();
}
