// The snapshot list: where pages go, what the views are told and in which
// order, the moving and ordering rules, and the navigation order that ends at
// the live board.
#include <gtest/gtest.h>

#include <string>

#include "CorvaneDocTestSupport.h"
#include "DocumentMessages.h"
#include "LException.h"
#include "Ticks.h"

namespace {

using DocTest::RecordingOwner;

// A list of n untitled pages, known by their order of making.
class SnapListFixture : public ::testing::Test {
protected:
    void Fill(int n) {
        for (int k = 0; k < n; ++k) {
            auto* page = new CPenList(0, 0);
            mMade.push_back(page);
            mList.AddSnap(page, -1, msg_SnapAdded);
        }
        // The messages from filling are dropped, so a test sees just what its own calls send.
        mOwner.Clear();
    }
    // The list as the numbers of the pages made by Fill.
    std::vector<int> Order() const {
        std::vector<int> out;
        for (CPenList* page : mList.GetSnaps()) {
            // A page that Fill didn't make appears as -1, so it can't be mistaken for one of the
            // numbered pages.
            auto found = std::find(mMade.begin(), mMade.end(), page);
            out.push_back(found == mMade.end() ? -1 : int(found - mMade.begin()));
        }
        return out;
    }

    // Fixes the time that AddSnap and AddSnaps give to unstamped pages, so the tests can compare
    // exact values.
    FakeClock mClock{0, 3'900'000'000u};
    RecordingOwner mOwner;
    CSnapList mList{mOwner};
    std::vector<CPenList*> mMade;
};

TEST_F(SnapListFixture, AddSnapInsertsBeforeAnIndexInsideTheListAndAppendsOtherwise) {
    struct Case {
        int index;
        MessageT asked;
        int expectedPosition;
        std::vector<MessageT> expectedMessages;
    };
    // The list holds two pages, so 0 and 1 insert while -1, 2 and 7 append. Appending sends the
    // message that was asked for. Inserting ignores it and sends its own two, inserted first and
    // list changed second, even if selection was asked for.
    const Case cases[] = {
        {-1, msg_SnapAdded, 2, {msg_SnapAdded}},
        {-1, msg_SnapAddedAndSelected, 2, {msg_SnapAddedAndSelected}},
        {0, msg_SnapAddedAndSelected, 0, {msg_SnapInserted, msg_SnapListChanged}},
        {1, msg_SnapAdded, 1, {msg_SnapInserted, msg_SnapListChanged}},
        {2, msg_SnapAdded, 2, {msg_SnapAdded}},  // the size: appended
        {7, msg_SnapAddedAndSelected, 2, {msg_SnapAddedAndSelected}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        RecordingOwner owner;
        CSnapList list(owner);
        list.AddSnap(new CPenList(0, 0), -1, msg_SnapAdded);
        list.AddSnap(new CPenList(0, 0), -1, msg_SnapAdded);
        owner.Clear();
        const UInt32 before = list.GetChangeCount();

        auto* page = new CPenList(0, 0);
        list.AddSnap(page, c.index, c.asked);
        EXPECT_EQ(list.GetSnapIndex(page), c.expectedPosition);
        EXPECT_EQ(owner.Numbers(), c.expectedMessages);
        // The first message carries the new page, which tells the views which one to show.
        EXPECT_EQ(owner.mMessages.front().second, page);
        EXPECT_EQ(owner.mModified, 1);
        EXPECT_EQ(owner.mFollowed, std::vector<CPenList*>{page});
        EXPECT_EQ(list.GetChangeCount(), before + 1);
        EXPECT_EQ(page->GetTimeStamp(), 3'900'000'000u);
    }
}

TEST_F(SnapListFixture, APageIsNeverInTheListTwice) {
    Fill(2);
    EXPECT_THROW(mList.AddSnap(mMade[0], -1, msg_SnapAdded), LException);
    EXPECT_THROW(mList.AddSnaps({mMade[1]}, 0, false), LException);
    EXPECT_THROW(mList.AddSnap(nullptr, -1, msg_SnapAdded), LException);
    EXPECT_EQ(Order(), (std::vector<int>{0, 1}));
    // The refusal comes before the owner is told, so a rejected page neither marks the document as
    // modified nor changes the order.
    EXPECT_EQ(mOwner.mModified, 0);
}

TEST_F(SnapListFixture, AddSnapsKeepsTheGivenOrderAtTheIndexAndSendsOneChange) {
    Fill(2);
    const UInt32 before = mList.GetChangeCount();
    auto* a = new CPenList(0, 0);
    auto* b = new CPenList(0, 0);
    auto* c = new CPenList(0, 0);
    b->SetTimeStamp(1234);
    mList.AddSnaps({a, b, c}, 1, false);
    EXPECT_EQ(mList.GetSnaps(), (CSnapList::PageVector{mMade[0], a, b, c, mMade[1]}));
    EXPECT_EQ(mOwner.Numbers(), std::vector<MessageT>{msg_SnapListChanged});
    EXPECT_EQ(mOwner.mModified, 1);
    // Unlike AddSnap, adding a group doesn't ask the owner to follow a page.
    EXPECT_TRUE(mOwner.mFollowed.empty());
    EXPECT_EQ(mList.GetChangeCount(), before + 1);
    EXPECT_EQ(a->GetTimeStamp(), 3'900'000'000u) << "an unstamped page is stamped now";
    EXPECT_EQ(b->GetTimeStamp(), 1234u) << "a stamped page keeps its stamp";

    auto* d = new CPenList(0, 0);
    mList.AddSnaps({d}, -1, false);
    EXPECT_EQ(mList.GetSnaps().back(), d);

    mOwner.Clear();
    mList.AddSnaps({}, 0, false);
    EXPECT_EQ(mOwner.Numbers(), std::vector<MessageT>{msg_SnapListChanged});
    EXPECT_EQ(mOwner.mModified, 1);
    // Three calls raised the count by three: the group of three pages, the single page and the
    // empty group. The count goes by calls, not pages, and an empty call still counts.
    EXPECT_EQ(mList.GetChangeCount(), before + 3);
}

TEST_F(SnapListFixture, AddSnapsWithCopyLeavesTheCallersPagesAlone) {
    CPenList original(0, 0);
    DocTest::Draw(original, 100, 100);
    // The original lives on the stack, so the list has to hold a copy. Keeping the caller's
    // address would leave it pointing at a dead page.
    mList.AddSnaps({&original}, -1, true);
    ASSERT_EQ(mList.Count(), 1);
    CPenList* copy = mList.GetSnaps()[0];
    EXPECT_NE(copy, &original);
    EXPECT_TRUE(copy->IsEqual(original));
    EXPECT_EQ(original.GetTimeStamp(), 0u);
}

TEST_F(SnapListFixture, MoveSnapsGathersThePagesBeforeTheSnapshotThatStoodAtTheIndex) {
    struct Case {
        int index;
        std::vector<int> expected;
        bool changed;
    };
    // Pages 2 and 0 are moved. For index 3 the anchor is page 3: taking the two out leaves 1, 3,
    // 4, and putting them before 3 gives 1, 0, 2, 3, 4. Index 5, the size, moves them to the end,
    // while 6 and -1 do nothing. At index 0 the anchor is itself one of the moved pages, and the
    // group still lands at the front.
    const Case cases[] = {
        {0, {0, 2, 1, 3, 4}, true},   {1, {0, 2, 1, 3, 4}, true}, {3, {1, 0, 2, 3, 4}, true},
        {4, {1, 3, 0, 2, 4}, true},   {5, {1, 3, 4, 0, 2}, true}, {6, {0, 1, 2, 3, 4}, false},
        {-1, {0, 1, 2, 3, 4}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        RecordingOwner owner;
        CSnapList list(owner);
        std::vector<CPenList*> pages;
        for (int k = 0; k < 5; ++k) {
            pages.push_back(new CPenList(0, 0));
            list.AddSnap(pages.back(), -1, msg_SnapAdded);
        }
        owner.Clear();
        // The pages are given in reverse, yet they land in the order they had in the list.
        list.MoveSnaps({pages[2], pages[0]}, c.index);
        std::vector<int> order;
        for (CPenList* page : list.GetSnaps())
            order.push_back(int(std::find(pages.begin(), pages.end(), page) - pages.begin()));
        EXPECT_EQ(order, c.expected);
        EXPECT_EQ(owner.Numbers(), c.changed ? std::vector<MessageT>{msg_SnapListChanged} : std::vector<MessageT>{});
        EXPECT_EQ(owner.mModified, c.changed ? 1 : 0);
    }
}

TEST_F(SnapListFixture, MovingPagesThatAreNotSnapshotsStillCountsAsAChange) {
    Fill(3);
    CPenList foreign(0, 0);
    // The page isn't in the list, so nothing moves, but the index is valid and the change is still
    // announced.
    mList.MoveSnaps({&foreign}, 1);
    EXPECT_EQ(Order(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(mOwner.Numbers(), std::vector<MessageT>{msg_SnapListChanged});
    EXPECT_EQ(mOwner.mModified, 1);
}

TEST_F(SnapListFixture, MoveSnapPutsOnePageBeforeTheSnapshotThatStoodAtTheIndex) {
    Fill(4);
    // The index refers to the list before the move. Page 0 goes before page 3, and because its old
    // place closes up, it ends at position 2.
    mList.MoveSnap(mMade[0], 3);
    EXPECT_EQ(Order(), (std::vector<int>{1, 2, 0, 3}));
    mList.MoveSnap(mMade[3], 0);
    EXPECT_EQ(Order(), (std::vector<int>{3, 1, 2, 0}));
    mOwner.Clear();
    mList.MoveSnap(mMade[1], 1);  // its own place
    mList.MoveSnap(mMade[1], 5);  // beyond the size
    EXPECT_TRUE(mOwner.mMessages.empty());
    EXPECT_EQ(mOwner.mModified, 0);
    CPenList foreign(0, 0);
    // Here the owner is marked as modified without a message, whereas MoveSnaps sends one for a
    // foreign page.
    mList.MoveSnap(&foreign, 0);
    EXPECT_TRUE(mOwner.mMessages.empty());
    EXPECT_EQ(mOwner.mModified, 1);
}

TEST_F(SnapListFixture, DeletingRemovesAdjacentPagesAfterDeselectingThemAndTheUndoPutsThemBack) {
    Fill(5);
    std::vector<CPenList*> removed{mMade[2], mMade[1], mMade[4]};
    std::vector<int> indices;
    // Sorts the pages into list order and fills in their positions. DeleteSnaps doesn't need this,
    // but the undo does, so it must run while the pages are still in the list.
    mList.MakeOrderedGroup(removed, indices);
    EXPECT_EQ(removed, (std::vector<CPenList*>{mMade[1], mMade[2], mMade[4]}));
    EXPECT_EQ(indices, (std::vector<int>{1, 2, 4}));

    mList.DeleteSnaps(removed);
    EXPECT_EQ(Order(), (std::vector<int>{0, 3}));
    EXPECT_EQ(mOwner.mDeselected, removed);
    EXPECT_EQ(mOwner.Numbers(), std::vector<MessageT>{msg_SnapListChanged});
    EXPECT_EQ(mOwner.mModified, 1);

    mOwner.Clear();
    // The positions are those from before the deletion, so the pages must go back in rising order.
    // From 0, 3, putting 1 at 1 gives 0, 1, 3, then 2 at 2 and 4 at 4 restore the rest. The same
    // pointers are used again, so DeleteSnaps must not free the pages.
    mList.AddOrderedSnaps(removed, indices);
    EXPECT_EQ(Order(), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(mOwner.Numbers(), std::vector<MessageT>{msg_SnapListChanged});

    mOwner.Clear();
    CPenList foreign(0, 0);
    // Foreign and null pages are ignored without an error, in contrast to AddSnap, which throws on
    // null.
    mList.DeleteSnaps({&foreign});
    mList.DeleteSnap(&foreign);
    mList.DeleteSnap(nullptr);
    EXPECT_TRUE(mOwner.mMessages.empty());
    EXPECT_EQ(mOwner.mModified, 0);

    mList.DeleteSnap(mMade[0]);
    EXPECT_EQ(Order(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(mOwner.Numbers(), std::vector<MessageT>{msg_SnapListChanged});
    // DeleteSnap takes the page out without freeing it, so whoever removed it now has to delete
    // it.
    delete mMade[0];
}

TEST_F(SnapListFixture, OrderedGroupDropsForeignAndRepeatedPages) {
    Fill(3);  // A, B, C
    CPenList foreign(0, 0);
    std::vector<CPenList*> pages{mMade[2], mMade[0], &foreign, mMade[0]};
    // The old entry shows that the index list is replaced rather than added to.
    std::vector<int> indices{9};
    mList.MakeOrderedGroup(pages, indices);
    EXPECT_EQ(pages, (std::vector<CPenList*>{mMade[0], mMade[2]}));
    EXPECT_EQ(indices, (std::vector<int>{0, 2}));
    EXPECT_TRUE(mOwner.mMessages.empty());
}

TEST_F(SnapListFixture, NavigationRunsThroughTheSnapshotsAndEndsAtTheLiveBoard) {
    CPenList live(0, 0);
    CPenList* out = &live;
    // With no snapshots there is nowhere to go from the live board in either direction.
    EXPECT_FALSE(mList.GetNextSnap(&live, true, false, &out)) << "no snapshot behind the live board";
    EXPECT_FALSE(mList.GetNextSnap(&live, true, true, &out));

    Fill(3);
    struct Case {
        CPenList* shown;
        bool forward;
        bool possible;
        CPenList* expected;
    };
    // Forward from the last snapshot is possible and yields null, which stands for the live board,
    // so callers must look at the result before using the page. The live board is the end of the
    // order, and the first snapshot has nothing before it.
    const Case cases[] = {
        {mMade[0], true, true, mMade[1]},  {mMade[2], true, true, nullptr},  // on to the live board
        {&live, true, false, nullptr},     {&live, false, true, mMade[2]},
        {mMade[1], false, true, mMade[0]}, {mMade[0], false, false, nullptr},
    };
    for (const Case& c : cases) {
        // Starts as a page that none of the possible steps yields, so an output that wasn't
        // written can't pass for null.
        CPenList* got = &live;
        EXPECT_EQ(mList.GetNextSnap(c.shown, c.shown == &live, c.forward, &got), c.possible);
        if (c.possible) {
            EXPECT_EQ(got, c.expected);
        }
        // A caller may pass null for the output just to learn whether the step is possible.
        EXPECT_EQ(mList.GetNextSnap(c.shown, c.shown == &live, c.forward, nullptr), c.possible);
    }
    // The live page isn't in the list, so looking back from it finds the last snapshot and looking
    // forward finds nothing.
    EXPECT_EQ(mList.FindPreviousSnap(&live), mMade[2]);
    EXPECT_EQ(mList.FindNextSnap(&live), nullptr);
}

TEST_F(SnapListFixture, SelectionKindsGatherTheirPages) {
    CPenList live(0, 0);
    EXPECT_EQ(mList.GetSnapSelection(kSnapSelection_All, &live, {}), CSnapList::PageVector{&live});
    Fill(2);
    EXPECT_EQ(mList.GetSnapSelection(kSnapSelection_All, &live, {}),
              (CSnapList::PageVector{mMade[0], mMade[1], &live}));
    // The selected pages are ignored for this kind.
    EXPECT_EQ(mList.GetSnapSelection(kSnapSelection_LivePage, &live, {mMade[0]}), CSnapList::PageVector{&live});
    EXPECT_EQ(mList.GetSnapSelection(kSnapSelection_Selected, &live, {mMade[1]}), CSnapList::PageVector{mMade[1]});
    EXPECT_EQ(mList.GetSnapSelection(kSnapSelection_Selected, &live, {&live, mMade[1], mMade[0]}),
              (CSnapList::PageVector{mMade[0], mMade[1], &live}))
        << "selected pages in the document's order, the live page last";
    // A kind of 4 gives an empty result instead of an error, even though a page is selected.
    EXPECT_TRUE(mList.GetSnapSelection(4, &live, {mMade[1]}).empty());
    // Both kinds include the live page, so a null one must raise the nil pointer error rather than
    // end up in the result.
    for (SInt32 kind : {kSnapSelection_LivePage, kSnapSelection_All}) {
        try {
            mList.GetSnapSelection(kind, nullptr, {});
            ADD_FAILURE() << kind;
        } catch (const LException& e) {
            EXPECT_EQ(e.GetErrorCode(), err_NilPointer);
        }
    }
}

}  // namespace
