// An ordered list of fixed-size items, indexed from 1 like the framework's
// lists (0 means "none"). TArray<T> is the typed form; iterators stay valid
// while items are inserted or removed under them.
#pragma once

#include <cstring>
#include <type_traits>
#include <vector>

#include "ToolboxTypes.h"

using ArrayIndexT = SInt32;
constexpr ArrayIndexT index_Bad = 0;
constexpr ArrayIndexT index_First = 1;
constexpr ArrayIndexT index_Last = 0x7FFFFFFF;

class LArrayIterator;

class LArray {
public:
    explicit LArray(UInt32 itemSize = sizeof(void*));
    LArray(const LArray& other);
    LArray& operator=(const LArray& other);
    virtual ~LArray();

    ArrayIndexT GetCount() const { return ArrayIndexT(mBytes.size() / mItemSize); }
    UInt32 GetItemSize() const { return mItemSize; }
    bool ValidIndex(ArrayIndexT index) const { return index >= 1 && index <= GetCount(); }

    // False (and nothing copied) for an index out of range.
    bool FetchItemAt(ArrayIndexT index, void* outItem) const;
    // Inserts count copies of the item; an index past the end appends.
    // Answers the index of the first inserted item.
    ArrayIndexT InsertItemsAt(UInt32 count, ArrayIndexT index, const void* item);
    ArrayIndexT AddItem(const void* item) { return InsertItemsAt(1, index_Last, item); }
    // Removes up to count items from the index on; out-of-range does nothing.
    void RemoveItemsAt(UInt32 count, ArrayIndexT index);
    void RemoveAllItemsAfter(ArrayIndexT index);
    void AssignItemsAt(UInt32 count, ArrayIndexT index, const void* item);
    // Index of the first item equal byte for byte; 0 when absent.
    ArrayIndexT FetchIndexOf(const void* item) const;
    void Remove(const void* item);
    void SwapItems(ArrayIndexT a, ArrayIndexT b);
    void MoveItem(ArrayIndexT from, ArrayIndexT to);

    const void* ItemPtr(ArrayIndexT index) const { return mBytes.data() + size_t(index - 1) * mItemSize; }

private:
    friend class LArrayIterator;
    void AttachIterator(LArrayIterator* iterator) const;
    void DetachIterator(LArrayIterator* iterator) const;
    void ItemsInserted(ArrayIndexT index, ArrayIndexT count) const;
    void ItemsRemoved(ArrayIndexT index, ArrayIndexT count) const;

    UInt32 mItemSize;
    std::vector<unsigned char> mBytes;
    mutable std::vector<LArrayIterator*> mIterators;
};

class LArrayIterator {
public:
    enum EFrom { from_Start, from_End };

    explicit LArrayIterator(const LArray& array, EFrom from = from_Start);
    virtual ~LArrayIterator();
    LArrayIterator(const LArrayIterator&) = delete;
    LArrayIterator& operator=(const LArrayIterator&) = delete;

    // Moves on and copies the item; false past the end (or the start).
    bool Next(void* outItem);
    bool Previous(void* outItem);
    void ResetTo(EFrom from);
    // Index of the item last returned (0 before the first).
    ArrayIndexT GetCurrentIndex() const { return mCurrent; }

private:
    friend class LArray;
    void ItemsInserted(ArrayIndexT index, ArrayIndexT count);
    void ItemsRemoved(ArrayIndexT index, ArrayIndexT count);

    const LArray& mArray;
    ArrayIndexT mCurrent = 0;
    bool mBackward = false;
};

template <typename T>
class TArray : public LArray {
    static_assert(std::is_trivially_copyable_v<T>, "TArray holds plain values and pointers");

public:
    TArray() : LArray(sizeof(T)) {}

    bool FetchItemAt(ArrayIndexT index, T& outItem) const { return LArray::FetchItemAt(index, &outItem); }
    ArrayIndexT InsertItemsAt(UInt32 count, ArrayIndexT index, const T& item) {
        return LArray::InsertItemsAt(count, index, &item);
    }
    ArrayIndexT AddItem(const T& item) { return LArray::AddItem(&item); }
    void AssignItemsAt(UInt32 count, ArrayIndexT index, const T& item) { LArray::AssignItemsAt(count, index, &item); }
    ArrayIndexT FetchIndexOf(const T& item) const { return LArray::FetchIndexOf(&item); }
    void Remove(const T& item) { LArray::Remove(&item); }
    // 1-based; the index must be valid.
    T operator[](ArrayIndexT index) const {
        T item;
        std::memcpy(&item, ItemPtr(index), sizeof(T));
        return item;
    }
};

template <typename T>
class TArrayIterator : public LArrayIterator {
public:
    explicit TArrayIterator(const TArray<T>& array, EFrom from = from_Start) : LArrayIterator(array, from) {}
    bool Next(T& outItem) { return LArrayIterator::Next(&outItem); }
    bool Previous(T& outItem) { return LArrayIterator::Previous(&outItem); }
};
