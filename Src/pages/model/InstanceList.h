// Every live object of a class, entered when the object is made and left when
// it goes, from any thread (export draws pages on worker threads). Leaving
// searches from the end, where the newest objects, most often the first to
// go, stand, so that making and deleting thousands of them stays linear.
#pragma once

#include <algorithm>
#include <cstddef>
#include <mutex>
#include <vector>

template <class T>
class InstanceList {
public:
    void Add(T* item) {
        std::lock_guard lock(mMutex);
        mItems.push_back(item);
    }
    void Remove(T* item) {
        std::lock_guard lock(mMutex);
        const auto it = std::find(mItems.rbegin(), mItems.rend(), item);
        if (it != mItems.rend()) mItems.erase(std::next(it).base());
    }
    std::size_t size() const {
        std::lock_guard lock(mMutex);
        return mItems.size();
    }

private:
    mutable std::mutex mMutex;
    std::vector<T*> mItems;
};
