/*
 * Checks a one-based array and the iterators that walk it while it changes. Inserts return the
 * index of the first new item, and indexes outside the array are tolerated rather than treated as
 * errors. An iterator must neither repeat nor skip an item when the array shifts beneath it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "LArray.h"

namespace {

std::vector<int> Items(const TArray<int>& array) {
    std::vector<int> out;
    for (ArrayIndexT i = 1; i <= array.GetCount(); ++i) out.push_back(array[i]);
    return out;
}

}  // namespace

TEST(Array, CountsFromOneAndAppendsPastTheEnd) {
    TArray<int> array;
    EXPECT_EQ(array.AddItem(10), 1);
    EXPECT_EQ(array.AddItem(30), 2);
    EXPECT_EQ(array.InsertItemsAt(1, 2, 20), 2);
    // The arguments are count, index and item. Index 99 lies past the end and 0, on the next line,
    // is no valid place either; both append.
    EXPECT_EQ(array.InsertItemsAt(2, 99, 40), 4);
    EXPECT_EQ(array.InsertItemsAt(1, 0, 50), 6);
    EXPECT_EQ(Items(array), (std::vector<int>{10, 20, 30, 40, 40, 50}));

    int item = -1;
    EXPECT_FALSE(array.FetchItemAt(0, item));
    EXPECT_FALSE(array.FetchItemAt(7, item));
    EXPECT_EQ(item, -1);
    EXPECT_TRUE(array.FetchItemAt(6, item));
    EXPECT_EQ(item, 50);
    EXPECT_EQ(array.FetchIndexOf(40), 4);
    EXPECT_EQ(array.FetchIndexOf(77), index_Bad);

    // Drops the two 40s and leaves 10, 20, 30, 50. Taking out 10 puts 50 at index 3, where the
    // oversized removal of 5 stops at the end.
    array.RemoveItemsAt(2, 4);
    array.Remove(10);
    array.RemoveItemsAt(5, 3);  // only what is there
    EXPECT_EQ(Items(array), (std::vector<int>{20, 30}));
}

TEST(Array, IteratorsSurviveRemovalAndInsertionUnderThem) {
    TArray<int> array;
    for (int i = 1; i <= 5; ++i) array.AddItem(i);
    std::vector<int> seen;
    TArrayIterator<int> it(array);
    int item = 0;
    while (it.Next(item)) {
        seen.push_back(item);
        if (item == 2) array.Remove(2);            // the current item
        if (item == 3) array.RemoveItemsAt(1, 1);  // an item already passed
        // The array is now 0, 3, 4, 5. The new front item pushes 4 up by one, yet the iterator
        // must go on to 5 and not return 4 again.
        if (item == 4) array.InsertItemsAt(1, 1, 0);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5}));

    std::vector<int> backward;
    TArrayIterator<int> back(array, LArrayIterator::from_End);
    while (back.Previous(item)) {
        backward.push_back(item);
        if (item == 4) array.Remove(4);
    }
    EXPECT_EQ(backward, (std::vector<int>{5, 4, 3, 0}));
}
