/*
 * Checks how a page group is written to a stream and read back: a version, a count, then the pages
 * one after another. The tests stream groups to bytes in memory and read bytes that are whole, cut
 * short or made by hand into a second group. Reading appends to the pages already held, and pages
 * read before an error stay in the group, so every group here is an OwnedGroup that deletes what
 * it ends up with.
 */
#include <gtest/gtest.h>

#include "CPenList.h"
#include "CPenListGroup.h"
#include "LException.h"
#include "PageTestSupport.h"

namespace {

using PageTest::Bytes;
using PageTest::Sample;

// Owns what a group read; the group itself never deletes its pages.
struct OwnedGroup : CPenListGroup {
    ~OwnedGroup() override { DeleteObjects(); }
};

// The caller owns the returned page and hands it over by pushing it into an OwnedGroup.
CPenList* MakePage(SInt32 x, const char* title) {
    auto* page = new CPenList(640, 480);
    page->SetTitle(CString(title));
    page->AddPenPosition(Sample(x, 10));
    page->AddPenPosition(Sample(x + 100, 10, false));
    return page;
}

TEST(PageGroup, EmptyGroupIsItsVersionAndACountOfZero) {
    OwnedGroup group;
    const Bytes bytes = PageTest::StreamBytes(group);
    EXPECT_EQ(bytes, (Bytes{0, 0, 0, 4, 0, 0, 0, 0}));
    OwnedGroup back;
    PageTest::ReadBytes(back, bytes);
    EXPECT_TRUE(back.mPenLists.empty());
}

TEST(PageGroup, PagesReadBackInOrderAndStreamTheSame) {
    OwnedGroup group;
    for (int i = 0; i < 3; ++i) group.mPenLists.push_back(MakePage(1000 * i, "page"));
    const Bytes bytes = PageTest::StreamBytes(group);

    OwnedGroup back;
    back.mPenLists.push_back(MakePage(5, "already there"));
    PageTest::ReadBytes(back, bytes);
    ASSERT_EQ(back.mPenLists.size(), 4u);
    EXPECT_EQ(back.mPenLists[0]->GetStoredTitle(), CString("already there"));
    // Index 0 still holds the page that was there before, so page i of the stream lands at i + 1.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(PageTest::StreamBytes(*back.mPenLists[i + 1]), PageTest::StreamBytes(*group.mPenLists[i]));
}

TEST(PageGroup, PageThatFailsIsDroppedAndTheOnesBeforeItStay) {
    OwnedGroup group;
    for (int i = 0; i < 3; ++i) group.mPenLists.push_back(MakePage(1000 * i, "page"));
    Bytes bytes = PageTest::StreamBytes(group);
    // Ten bytes off the end cut into the third page only; the first two frames stay whole.
    bytes.resize(bytes.size() - 10);
    const size_t handles = CPicHandle::sList.size();

    OwnedGroup back;
    EXPECT_THROW(PageTest::ReadBytes(back, bytes), LException);
    EXPECT_EQ(back.mPenLists.size(), 2u);
    // The source group's handles are already in the baseline, so the growth is the two kept pages
    // at two handles each, 4 in all.
    EXPECT_EQ(CPicHandle::sList.size(), handles + 2 * 2) << "the failed page left no pictures behind";
}

TEST(PageGroup, CountsFromOutsideAreChecked) {
    // The first count promises 2147483647 pages with no bytes behind it; the second promises two,
    // but the data ends after four bytes of the first.
    const struct {
        Bytes bytes;
        bool throws;
    } cases[] = {
        {{0, 0, 0, 4, 0x7F, 0xFF, 0xFF, 0xFF}, true},
        {{0, 0, 0, 4, 0, 0, 0, 2, 0, 0, 0, 6}, true},
        {{0, 0, 0, 4, 0xFF, 0xFF, 0xFF, 0xFF}, false},  // negative: nothing to read
    };
    for (const auto& c : cases) {
        OwnedGroup back;
        if (c.throws)
            EXPECT_THROW(PageTest::ReadBytes(back, c.bytes), LException);
        else
            EXPECT_NO_THROW(PageTest::ReadBytes(back, c.bytes));
        EXPECT_TRUE(back.mPenLists.empty());
    }
}

TEST(PageGroup, OnlyVersion4IsRead) {
    OwnedGroup back;
    try {
        PageTest::ReadBytes(back, {0, 0, 0, 3, 0, 0, 0, 0});
        ADD_FAILURE();
    } catch (const LException& e) {
        EXPECT_EQ(e.GetErrorCode(), err_StreamVersionUnsupported);
    }
}

}  // namespace
