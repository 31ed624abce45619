/*
 * Checks relocatable memory blocks, reached through a handle that points to a master pointer.
 * Resizing, purging and copying change the block or its master pointer, so the tests read *h
 * afresh after each step. Failures show in MemError.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Handle.h"

TEST(Handle, ResizesKeepingLeadingBytesAndZeroingNewOnes) {
    Handle h = NewHandle(3);
    ASSERT_NE(h, nullptr);
    std::memcpy(*h, "abc", 3);
    SetHandleSize(h, 6);
    EXPECT_EQ(MemError(), noErr);
    EXPECT_EQ(GetHandleSize(h), 6);
    EXPECT_EQ(std::memcmp(*h, "abc\0\0\0", 6), 0);
    SetHandleSize(h, 2);
    EXPECT_EQ(GetHandleSize(h), 2);
    // A negative size is refused and the block keeps its 2 bytes.
    SetHandleSize(h, -1);
    EXPECT_EQ(MemError(), memFullErr);
    EXPECT_EQ(GetHandleSize(h), 2);
    DisposeHandle(h);
    EXPECT_EQ(NewHandle(-5), nullptr);
    EXPECT_EQ(MemError(), memFullErr);
}

TEST(Handle, StateRestoresLockAndPurgeAndOnlyUnlockedPurgeableBlocksPurge) {
    Handle h = NewHandleClear(4);
    ASSERT_NE(*h, nullptr);
    HPurge(h);
    HLock(h);
    SInt8 saved = HGetState(h);
    EXPECT_EQ(saved, SInt8(kHandleLockedBit | kHandlePurgeableBit));
    EXPECT_FALSE(PurgeHandleIfAllowed(h)) << "locked";
    HUnlock(h);
    HNoPurge(h);
    EXPECT_FALSE(PurgeHandleIfAllowed(h)) << "not purgeable";
    // Puts back both bits at once, so the block is locked again and must be unlocked before it can
    // be purged.
    HSetState(h, saved);
    EXPECT_EQ(HGetState(h), saved);
    HUnlock(h);
    EXPECT_TRUE(PurgeHandleIfAllowed(h));
    EXPECT_EQ(*h, nullptr) << "a purged block keeps its master pointer";
    EXPECT_EQ(GetHandleSize(h), 0);
    SetHandleSize(h, 2);
    EXPECT_NE(*h, nullptr) << "resizing reallocates a purged block";
    DisposeHandle(h);
}

TEST(Handle, HandToHandMakesAnIndependentCopy) {
    Handle original = NewHandle(2);
    std::memcpy(*original, "hi", 2);
    // HandToHand replaces the handle in the variable it is given, so copy starts out as the
    // original.
    Handle copy = original;
    ASSERT_EQ(HandToHand(&copy), noErr);
    EXPECT_NE(copy, original);
    (*original)[0] = 'X';
    EXPECT_EQ(std::memcmp(*copy, "hi", 2), 0);
    DisposeHandle(original);
    DisposeHandle(copy);
}
