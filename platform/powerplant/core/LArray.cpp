/*
 * Keeps items as raw bytes in one vector, item i at byte (i - 1) * mItemSize, and copies them in
 * and out with memcpy. MoveItem, Remove and RemoveAllItemsAfter build on InsertItemsAt and
 * RemoveItemsAt, which change the bytes first and then tell the attached iterators, so a walk
 * keeps its place. An iterator holds an index and stays attached for its whole life, so the array
 * must outlive it.
 */
#include "LArray.h"

#include <algorithm>

// At least 1, because GetCount divides by the item size.
LArray::LArray(UInt32 itemSize) : mItemSize(std::max<UInt32>(itemSize, 1)) {}

// Iterators stay with the array they were made on; the copy starts with none.
LArray::LArray(const LArray& other) : mItemSize(other.mItemSize), mBytes(other.mBytes) {}

LArray& LArray::operator=(const LArray& other) {
    if (this != &other) {
        // Attached iterators see a full removal and then an insertion: a forward one ends at 0,
        // before the new items, a backward one just past them.
        RemoveItemsAt(UInt32(GetCount()), index_First);
        mItemSize = other.mItemSize;
        mBytes = other.mBytes;
        ItemsInserted(index_First, GetCount());
    }
    return *this;
}

LArray::~LArray() = default;

bool LArray::FetchItemAt(ArrayIndexT index, void* outItem) const {
    if (!ValidIndex(index)) return false;
    std::memcpy(outItem, ItemPtr(index), mItemSize);
    return true;
}

ArrayIndexT LArray::InsertItemsAt(UInt32 count, ArrayIndexT index, const void* item) {
    if (index < index_First || index > GetCount()) index = GetCount() + 1;
    if (count == 0) return index;
    // The copies are made before the vector grows, so item may point into this very array.
    std::vector<unsigned char> copies(size_t(count) * mItemSize);
    for (UInt32 i = 0; i < count; ++i) std::memcpy(copies.data() + size_t(i) * mItemSize, item, mItemSize);
    mBytes.insert(mBytes.begin() + std::ptrdiff_t(size_t(index - 1) * mItemSize), copies.begin(), copies.end());
    ItemsInserted(index, ArrayIndexT(count));
    return index;
}

void LArray::RemoveItemsAt(UInt32 count, ArrayIndexT index) {
    if (!ValidIndex(index) || count == 0) return;
    // Cut to what is there: with 5 items, 10 from index 4 on become 2.
    ArrayIndexT n = std::min<ArrayIndexT>(ArrayIndexT(std::min<UInt32>(count, 0x7FFFFFFF)), GetCount() - index + 1);
    auto first = mBytes.begin() + std::ptrdiff_t(size_t(index - 1) * mItemSize);
    mBytes.erase(first, first + std::ptrdiff_t(size_t(n) * mItemSize));
    ItemsRemoved(index, n);
}

void LArray::RemoveAllItemsAfter(ArrayIndexT index) {
    if (index < 0) index = 0;
    if (index < GetCount()) RemoveItemsAt(UInt32(GetCount() - index), index + 1);
}

void LArray::AssignItemsAt(UInt32 count, ArrayIndexT index, const void* item) {
    for (UInt32 i = 0; i < count && ValidIndex(index + ArrayIndexT(i)); ++i) {
        std::memcpy(mBytes.data() + size_t(index - 1 + ArrayIndexT(i)) * mItemSize, item, mItemSize);
    }
}

ArrayIndexT LArray::FetchIndexOf(const void* item) const {
    // The bytes compared include any padding, so structs with equal fields can still differ.
    for (ArrayIndexT i = 1; i <= GetCount(); ++i) {
        if (std::memcmp(ItemPtr(i), item, mItemSize) == 0) return i;
    }
    return index_Bad;
}

void LArray::Remove(const void* item) {
    ArrayIndexT index = FetchIndexOf(item);
    if (index != index_Bad) RemoveItemsAt(1, index);
}

void LArray::SwapItems(ArrayIndexT a, ArrayIndexT b) {
    if (!ValidIndex(a) || !ValidIndex(b) || a == b) return;
    // Iterators are not told: they keep their index and so find the other item there.
    std::swap_ranges(mBytes.begin() + std::ptrdiff_t(size_t(a - 1) * mItemSize),
                     mBytes.begin() + std::ptrdiff_t(size_t(a) * mItemSize),
                     mBytes.begin() + std::ptrdiff_t(size_t(b - 1) * mItemSize));
}

void LArray::MoveItem(ArrayIndexT from, ArrayIndexT to) {
    if (!ValidIndex(from) || !ValidIndex(to) || from == to) return;
    std::vector<unsigned char> item(static_cast<const unsigned char*>(ItemPtr(from)),
                                    static_cast<const unsigned char*>(ItemPtr(from)) + mItemSize);
    // The index to counts in the finished list: moving item 1 of A B C D to 3 leaves B C D, then
    // gives B C A D.
    RemoveItemsAt(1, from);
    InsertItemsAt(1, to, item.data());
}

void LArray::AttachIterator(LArrayIterator* iterator) const { mIterators.push_back(iterator); }

void LArray::DetachIterator(LArrayIterator* iterator) const {
    mIterators.erase(std::remove(mIterators.begin(), mIterators.end(), iterator), mIterators.end());
}

void LArray::ItemsInserted(ArrayIndexT index, ArrayIndexT count) const {
    for (LArrayIterator* iterator : mIterators) iterator->ItemsInserted(index, count);
}

void LArray::ItemsRemoved(ArrayIndexT index, ArrayIndexT count) const {
    for (LArrayIterator* iterator : mIterators) iterator->ItemsRemoved(index, count);
}

LArrayIterator::LArrayIterator(const LArray& array, EFrom from) : mArray(array) {
    mArray.AttachIterator(this);
    ResetTo(from);
}

LArrayIterator::~LArrayIterator() { mArray.DetachIterator(this); }

void LArrayIterator::ResetTo(EFrom from) {
    mBackward = from == from_End;
    mCurrent = mBackward ? mArray.GetCount() + 1 : 0;
}

bool LArrayIterator::Next(void* outItem) {
    // The direction is noted even when the call fails, since ItemsRemoved chooses by it.
    mBackward = false;
    if (mCurrent >= mArray.GetCount()) return false;
    ++mCurrent;
    return mArray.FetchItemAt(mCurrent, outItem);
}

bool LArrayIterator::Previous(void* outItem) {
    mBackward = true;
    if (mCurrent <= 1) return false;
    if (mCurrent > mArray.GetCount() + 1) mCurrent = mArray.GetCount() + 1;
    --mCurrent;
    return mArray.FetchItemAt(mCurrent, outItem);
}

void LArrayIterator::ItemsInserted(ArrayIndexT index, ArrayIndexT count) {
    // An insertion at the current index pushes the current item up, so the iterator follows it.
    if (index <= mCurrent) mCurrent += count;
}

void LArrayIterator::ItemsRemoved(ArrayIndexT index, ArrayIndexT count) {
    // The whole gap lies before the current item: at 5, removing 2 from index 2 on gives 3.
    if (mCurrent >= index + count) {
        mCurrent -= count;
    } else if (mCurrent >= index) {
        // The current item went away: going forward, the item that moved into
        // its place comes next; going backward, the one before the gap does.
        mCurrent = mBackward ? index : index - 1;
    }
}
