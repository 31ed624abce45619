// The table of board kinds: its probe bits make the probe mask, every kind a
// record stores has its row, and the capabilities answer what the program used
// to ask of the models by name.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "BoardKinds.h"
#include "CBoardIdentifier.h"

// Walks the rows in probe order and builds the mask independently, to compare it with the one the
// table reports.
TEST(BoardKinds, TheProbeMaskIsTheUnionOfTheRowsDistinctBits) {
    UInt32 rowBits = 0;
    std::set<std::string> names;
    for (const SBoardKind& row : BoardKinds::ProbeOrder()) {
        SCOPED_TRACE(row.mName);
        // For example, kind 3 has to carry the bit 1 << 2 = 4. Stored kinds and probe bits are
        // tied together by this rule, so a new row cannot pick its bit freely.
        EXPECT_EQ(row.mProbeBit, 1u << (row.mKind - 1)) << "a record's kind k is probed as bit 1 << (k - 1)";
        EXPECT_EQ(rowBits & row.mProbeBit, 0u) << "two rows share a probe bit";
        EXPECT_NE(row.mMakeProbeBoard, nullptr);
        EXPECT_TRUE(names.insert(row.mName).second) << "two rows share a name";
        // Added only after the overlap check above, as otherwise each row would collide with
        // itself.
        rowBits |= row.mProbeBit;
    }
    EXPECT_EQ(BoardKinds::AllProbeBits(), rowBits);
}

TEST(BoardKinds, EveryKindHasItsRowAndAnyOtherKindTheRowOfNoBoard) {
    for (UInt16 kind : {kBoardKindTouch, kBoardKindLaser, kBoardKindNimbo, kBoardKindRemoteReceiver})
        EXPECT_EQ(BoardKinds::Of(kind).mKind, kind);
    // Kind 9 stands for a value without a row. Of returns a reference, so callers get the row of
    // no board for it, with no probe bit, no maker and no capabilities, and need no null check.
    for (UInt16 kind : {UInt16(kBoardKindNone), UInt16(9)}) {
        SCOPED_TRACE(kind);
        const SBoardKind& row = BoardKinds::Of(kind);
        EXPECT_EQ(row.mKind, kBoardKindNone);
        EXPECT_EQ(row.mProbeBit, 0u);
        EXPECT_EQ(row.mMakeProbeBoard, nullptr);
        EXPECT_EQ(row.mCapabilities, 0u);
    }
}

// Capabilities are asked in two ways, through an identifier and directly from the row. The touch
// kind appears twice because AlignsItself also depends on the identifier's light sensing flag,
// which the row does not know.
TEST(BoardKinds, CapabilitiesAnswerWhatTheModelsWereAskedByName) {
    struct Case {
        UInt16 kind;
        bool lightSensing;
        bool movesPointerOnly;  // a Nimbo board
        bool alignsItself;      // a touch board that senses light
        bool laserDialog;       // a laser or Nimbo board
        bool listedWithTouch, listedWithLaser;
        SInt16 searchingItem;
    };
    const Case cases[] = {
        {kBoardKindTouch, false, false, false, false, true, false, 9},
        {kBoardKindTouch, true, false, true, false, true, false, 9},
        {kBoardKindLaser, false, false, false, true, false, true, 10},
        {kBoardKindNimbo, false, true, false, true, false, true, 11},
        {kBoardKindRemoteReceiver, false, false, false, false, false, false, 14},
        {kBoardKindNone, false, false, false, false, false, false, 4},
    };
    // Collects the probe bits of the kinds listed with touch and with laser boards, to check the
    // masks that ProbeBitsWith computes from the table.
    UInt32 touchBits = 0;
    UInt32 laserBits = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " light sensing " << c.lightSensing);
        const CBoardIdentifier id(c.kind, 0, 0, false, c.lightSensing);
        const SBoardKind& row = BoardKinds::Of(c.kind);
        EXPECT_EQ(id.HasCapability(kBoardMovesPointerOnly), c.movesPointerOnly);
        EXPECT_EQ(id.AlignsItself(), c.alignsItself);
        EXPECT_EQ(id.HasCapability(kBoardCalibratesWithLaserDialog), c.laserDialog);
        EXPECT_EQ(row.Has(kBoardListedWithTouchBoards), c.listedWithTouch);
        EXPECT_EQ(row.Has(kBoardListedWithLaserBoards), c.listedWithLaser);
        EXPECT_EQ(row.mSearchingItem, c.searchingItem);
        // The touch kind is added twice, which changes nothing with an OR; a sum would be wrong.
        if (c.listedWithTouch) touchBits |= row.mProbeBit;
        if (c.listedWithLaser) laserBits |= row.mProbeBit;
    }
    // Both masks must match exactly, so a kind that gained the capability without a case here
    // would fail too, if it has a probe bit.
    EXPECT_EQ(BoardKinds::ProbeBitsWith(kBoardListedWithTouchBoards), touchBits);
    EXPECT_EQ(BoardKinds::ProbeBitsWith(kBoardListedWithLaserBoards), laserBits);
}
