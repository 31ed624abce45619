// A value the main thread replaces whole while an input thread reads it: the
// new value is built aside and published in one step, and readers never lock,
// allocate or see a half-written value. There are two slots; a writer waits
// (briefly: readers hold a slot for one sample) until no reader is inside
// before it fills the slot that is not current.
#pragma once

#include <atomic>
#include <thread>

template <class T>
class TPublished {
public:
    TPublished() = default;
    TPublished(const TPublished&) = delete;
    TPublished& operator=(const TPublished&) = delete;

    // Any thread: calls read with the current value.
    template <class Reader>
    auto Read(Reader&& read) const {
        mReaders.fetch_add(1, std::memory_order_seq_cst);
        struct Leave {
            std::atomic<int>& readers;
            ~Leave() { readers.fetch_sub(1, std::memory_order_seq_cst); }
        } leave{mReaders};
        return read(mSlots[mCurrent.load(std::memory_order_seq_cst)]);
    }

    // The writer's thread only: the current value, for building the next one.
    const T& Current() const { return mSlots[mCurrent.load(std::memory_order_relaxed)]; }

    // The writer's thread only. Readers that began before the previous publish
    // may still hold the spare slot, so it is filled only once they are out.
    void Publish(const T& value) {
        int spare = 1 - mCurrent.load(std::memory_order_relaxed);
        while (mReaders.load(std::memory_order_seq_cst) != 0) std::this_thread::yield();
        mSlots[spare] = value;
        mCurrent.store(spare, std::memory_order_seq_cst);
    }

    // The writer's thread only: returns once every reader that may still hold the value before the
    // last Publish has left, so what only that value referred to can go.
    void WaitForReaders() const {
        while (mReaders.load(std::memory_order_seq_cst) != 0) std::this_thread::yield();
    }

private:
    T mSlots[2];
    std::atomic<int> mCurrent{0};
    mutable std::atomic<int> mReaders{0};
};
