/*
 * Checks how the marks for protected and remote are kept as bits inside an AData id, and how an
 * item's stream decides whether the item is remote. The id functions work on plain numbers, while
 * the last test takes one item through receiving, sending and copying, each step building on the
 * state the one before left.
 */
#include <gtest/gtest.h>

#include "AData.h"

TEST(AData, ProtectingKeepsTheRemoteMarkAndUnprotectingRestoresIt) {
    struct Case {
        UInt32 id;
        UInt32 protectedID;
    };
    // Each pair is checked in both directions. Protecting a remote id also sets the saved bit,
    // from which unprotecting restores the remote mark; id 0 takes no mark at all.
    const Case cases[] = {
        {5, 5 | AData::kProtectedIDBit},
        {5 | AData::kRemoteIDBit, 5 | AData::kRemoteIDBit | AData::kProtectedIDBit | AData::kSavedRemoteIDBit},
        {0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AData::MakeProtectedID(c.id, 1), c.protectedID) << c.id;
        EXPECT_EQ(AData::MakeProtectedID(c.protectedID, 0), c.id) << c.id;
    }
    // The remote mark of a protected id comes back from its saved bit alone.
    EXPECT_EQ(AData::MakeProtectedID(5 | AData::kProtectedIDBit | AData::kSavedRemoteIDBit, 0),
              5 | AData::kRemoteIDBit);
}

TEST(AData, IdsCompareByTheirUnprotectedForm) {
    const UInt32 p5 = AData::MakeProtectedID(5, 1);
    // Protection itself counts: p5 and 5 differ, though p5 unprotects to 5.
    EXPECT_FALSE(AData::IsEqualID(p5, 5));
    EXPECT_TRUE(AData::IsEqualID(p5, p5));
    // The right side lacks the remote bit but has the saved one, so both sides unprotect to 5 with
    // the remote mark.
    EXPECT_TRUE(AData::IsEqualID(AData::MakeProtectedID(5 | AData::kRemoteIDBit, 1), p5 | AData::kSavedRemoteIDBit));
    EXPECT_FALSE(AData::IsEqualID(AData::MakeProtectedID(5 | AData::kRemoteIDBit, 1), p5));
    EXPECT_EQ(AData::MakeRemoteID(0, 1), 0u);
    EXPECT_EQ(AData::MakeRemoteID(5, 1), 5 | AData::kRemoteIDBit);
    EXPECT_EQ(AData::MakeRemoteID(5 | AData::kRemoteIDBit, 0), 5u);
}

TEST(AData, ItemsFromOtherStreamsAreRemoteAndKeepTheirStream) {
    AData item(7);
    item.StampReceiving(7);
    EXPECT_FALSE(item.IsRemote());
    item.StampReceiving(8);
    EXPECT_TRUE(item.IsRemote());
    // A remote item ignores the sending stamp and stays on stream 7; once the mark is cleared, the
    // same stamp moves it to 9.
    item.StampSending(9);
    EXPECT_EQ(item.GetStreamID(), 7u);
    item.SetRemote(0);
    item.StampSending(9);
    EXPECT_EQ(item.GetStreamID(), 9u);

    EXPECT_TRUE(item.IsConferenceData());
    EXPECT_FALSE(AData().IsConferenceData());
    EXPECT_FALSE(AData(0xFFFFFFFF).IsConferenceData());
    EXPECT_TRUE(item.IsTransmitionEnabled(AData::kSendToConference));
    EXPECT_FALSE(item.IsTransmitionEnabled(AData::ESendingDirection(1)));

    item.SetDeleted(1);
    AData copy(item);
    EXPECT_TRUE(copy.IsDeleted());
    EXPECT_EQ(copy.GetStreamID(), 9u);
}
