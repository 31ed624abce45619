// Queues that carry a board's input from its input thread to the main thread:
// intrusive lists of elements allocated once, up front, so that nothing is
// allocated on the input path. Every operation is safe from any thread and
// with several producers and consumers at once: actions arrive from the input
// thread, the main thread and the pen-restore thread, and several threads take
// from the free lists.
#pragma once

#include <atomic>
#include <thread>

#include "ToolboxTypes.h"

// The base of everything that can sit in a queue. The owner pointer leads
// from the link back to the object that holds it.
class COSLink {
public:
    COSLink() : mOwner(this) {}
    virtual ~COSLink() = default;
    COSLink(const COSLink&) = delete;
    COSLink& operator=(const COSLink&) = delete;

    COSLink* GetOwner() const { return mOwner; }

private:
    friend class COSQueue;
    COSLink* mNext = nullptr;
    SInt16 mType = 0;
    COSLink* mOwner;
};

// One list, oldest first. The destructor deletes nothing: whoever filled the
// list empties it (DeleteElements).
class COSQueue {
public:
    COSQueue() = default;
    virtual ~COSQueue() = default;
    COSQueue(const COSQueue&) = delete;
    COSQueue& operator=(const COSQueue&) = delete;

    // Appends at the tail; an element sits on one list at a time.
    void Enqueue(COSLink* link);
    // Takes the oldest element, nil when the list is empty. Taking the head in
    // one step means two takers never race for the same element.
    COSLink* DequeueHead();
    // Removes this element wherever it stands; false when it is not listed.
    bool Dequeue(COSLink* link);
    bool IsEmpty() const { return mHead.load(std::memory_order_acquire) == nullptr; }
    int Count() const;

    // Takes the oldest element as T. An element of another class goes back to
    // the tail and nil comes back (the taker gives up, as when the list is
    // empty), so a take costs the same however long the list is.
    template <class T>
    T* DequeueAs() {
        COSLink* link = DequeueHead();
        if (!link) return nullptr;
        if (auto* element = dynamic_cast<T*>(link->GetOwner())) return element;
        Enqueue(link);
        return nullptr;
    }

    // Dequeues every element and deletes it.
    virtual void DeleteElements();

private:
    // A short spin lock: the critical sections are a few pointer moves, and a
    // thread that holds it is never waiting for anything else.
    class Spin {
    public:
        explicit Spin(std::atomic_flag& flag) : mFlag(flag) {
            while (mFlag.test_and_set(std::memory_order_acquire)) std::this_thread::yield();
        }
        ~Spin() { mFlag.clear(std::memory_order_release); }

    private:
        std::atomic_flag& mFlag;
    };

    mutable std::atomic_flag mLock = ATOMIC_FLAG_INIT;
    SInt16 mFlags = 0;
    std::atomic<COSLink*> mHead{nullptr};
    COSLink* mTail = nullptr;
};

// A pending list (the queue itself) and a free list of the same elements.
// A producer takes an element from the free list, fills it and enqueues it as
// pending; the consumer takes it from the pending list, uses it and gives it
// back to the free list. An element's payload is touched only while it is on
// neither list.
class COSDualQueue : public COSQueue {
public:
    COSQueue& FreeList() { return mFreeList; }

    // Gives every pending element back to the free list, unused.
    void ReleaseAllPending();
    // Deletes the pending elements, then the free ones.
    void DeleteElements() override;

private:
    COSQueue mFreeList;
};
