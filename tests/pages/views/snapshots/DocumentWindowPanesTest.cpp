/*
 * Checks two parts of the document window: the view whose two bars divide the space among three
 * boards, and the status line with its icon and text. Each fixture builds the panes by hand under
 * a root view, with the four-letter ids the views look for, and then calls FinishCreate on the
 * outer one. The first group moves bars and compares pane frames in port coordinates, also after
 * saving and restoring a place record. The second sends status messages and clicks through fake
 * services and reads what the icon and text panes hold.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "CBoardComboView.h"
#include "CBoardStatusView.h"
#include "CScrollerView.h"
#include "CSmallPanes.h"
#include "CSplitterBar.h"
#include "LException.h"
#include "LHandleStream.h"
#include "LStaticText.h"
#include "ResourceStore.h"
#include "SnapViewTestSupport.h"

namespace {

// The combined view as its resource lays it out: the snapshot panel over the
// small board at the left, the main board at the right.
struct ComboFixture : ::testing::Test {
    // The children tile the 800 by 600 view exactly: 200 + 6 + 594 across, and 300 + 6 + 294 down
    // on the left. FinishCreate comes last because the view can only connect to panes that already
    // exist.
    ComboFixture() {
        combo = new CBoardComboView(PaneIn(&root, 0, 0, 800, 600), ImageOf(800, 600));
        thumbs = new LView(PaneIn(combo, 0, 0, 200, 300, FourCC("Thmb")), ImageOf(200, 300));
        scroller = new CScrollerView(PaneIn(thumbs, 0, 0, 200, 300, FourCC("ScrL")), ImageOf(200, 300), 0, 15, 0, 15);
        hbar = new CSplitterBar(PaneIn(combo, 0, 300, 200, 6, FourCC("Hspl")));
        small = new LView(PaneIn(combo, 0, 306, 200, 294, FourCC("Smll")), ImageOf(200, 294));
        vbar = new CSplitterBar(PaneIn(combo, 200, 0, 6, 600, FourCC("Vspl")));
        main = new LView(PaneIn(combo, 206, 0, 594, 600, FourCC("Main")), ImageOf(594, 600));
        combo->FinishCreate();
    }
    // Frames are compared in port coordinates, where panes of different parents can be set side by
    // side. A Rect lists top, left, bottom, right.
    static Rect FrameOf(LPane* pane) {
        Rect r;
        pane->CalcPortFrameRect(r);
        return r;
    }
    RootView root{800, 600};
    CBoardComboView* combo;
    LView* thumbs;
    CScrollerView* scroller;
    CSplitterBar* hbar;
    LView* small;
    CSplitterBar* vbar;
    LView* main;
};

bool Same(const Rect& a, const Rect& b) { return EqualRect(&a, &b); }

}  // namespace

TEST_F(ComboFixture, TheVerticalBarWidensTheLeftColumnAndNarrowsTheMainBoard) {
    EXPECT_FALSE(scroller->mCenteredScrollBars);
    EXPECT_TRUE(scroller->mDrawCorner);
    // Everything left of the bar grows from 200 to 230 wide, the horizontal bar included. The main
    // board starts at 206 + 30 = 236 and keeps its right edge at 800.
    vbar->MoveBarBy(30, 0);
    EXPECT_TRUE(Same(FrameOf(main), Rect{0, 236, 600, 800}));
    EXPECT_TRUE(Same(FrameOf(thumbs), Rect{0, 0, 300, 230}));
    EXPECT_TRUE(Same(FrameOf(small), Rect{306, 0, 600, 230}));
    EXPECT_TRUE(Same(FrameOf(hbar), Rect{300, 0, 306, 230}));
}

TEST_F(ComboFixture, TheHorizontalBarTradesHeightBetweenTheSnapshotsAndTheSmallBoard) {
    // The snapshots shrink to 280 and the small board starts at 286, its bottom still at 600. The
    // main board is untouched.
    hbar->MoveBarBy(0, -20);
    EXPECT_TRUE(Same(FrameOf(thumbs), Rect{0, 0, 280, 200}));
    EXPECT_TRUE(Same(FrameOf(small), Rect{286, 0, 600, 200}));
    EXPECT_TRUE(Same(FrameOf(main), Rect{0, 206, 600, 800}));
}

TEST_F(ComboFixture, ThePlaceRecordBringsBothBarsAndThePanesBack) {
    vbar->MoveBarBy(40, 0);
    hbar->MoveBarBy(0, 25);
    const Rect frames[] = {FrameOf(thumbs), FrameOf(small), FrameOf(main), FrameOf(hbar), FrameOf(vbar)};
    LHandleStream place;
    combo->SavePlace(&place);
    // Two bars of 8 bytes each, the horizontal one first. Each is h and then v, four bytes apiece.
    ASSERT_EQ(place.GetLength(), 16);
    const UInt8* bytes = reinterpret_cast<const UInt8*>(*place.GetDataHandle());
    // The bar stood at 300 and moved by 25, and 325 is 1 * 256 + 69.
    EXPECT_EQ(bytes[7], 69);  // Hspl's v 325, big-endian: 0, 0, 1, 69
    EXPECT_EQ(bytes[6], 1);
    EXPECT_EQ(bytes[11], 240);  // Vspl's h

    // Moves both bars away from the saved places, so that a restore that did nothing would fail.
    vbar->MoveBarBy(-70, 0);
    hbar->MoveBarBy(0, -60);
    // Writing left the marker at the end, so it must go back before the record is read.
    place.SetMarker(0, streamFrom_Start);
    combo->RestorePlace(&place);
    const Rect after[] = {FrameOf(thumbs), FrameOf(small), FrameOf(main), FrameOf(hbar), FrameOf(vbar)};
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(Same(frames[i], after[i])) << i;
}

namespace {

struct StatusFixture : ::testing::Test {
    StatusFixture() {
        // The services go to the root before the status view is made under it, and the status is
        // set before FinishCreate, which takes its first icon and text from it.
        services.HandTo(root.services);
        status = new CBoardStatusView(PaneIn(&root, 0, 0, 300, 20), ImageOf(300, 20));
        icon = new CIconSuitePane(PaneIn(status, 0, 0, 16, 16, FourCC("icSt")));
        text = new LStaticText(PaneIn(status, 20, 0, 280, 20, FourCC("MeSt")), reinterpret_cast<const UInt8*>("\0"), 0);
        services.application.status = 5;
        status->FinishCreate();
    }
    std::string Text() const { return text->GetText(); }
    // The fakes point to the document, so it is declared before them.
    FakeSnapDoc doc;
    SnapFakes services{&doc};
    ServingRootView root{300, 20};
    CBoardStatusView* status;
    CIconSuitePane* icon;
    LStaticText* text;
};

}  // namespace

TEST_F(StatusFixture, TheIconAndTextFollowTheBoardStatus) {
    EXPECT_EQ(icon->mIconID, 1020);  // the status when the window was finished: asleep
    EXPECT_EQ(Text(), ResourceStore::GetIndString(1004, 5));
    struct Case {
        SInt32 status;
        SInt16 icon;
    };
    // Statuses 4 and 5 share the icon 1020. For 1 and 9 the icon id becomes 0, and the text is
    // still looked up by the status number.
    for (const Case& c : {Case{2, 1021}, Case{3, 1019}, Case{4, 1020}, Case{1, 0}, Case{9, 0}}) {
        // The message carries the status number itself in place of a pointer, so it is cast and
        // not pointed to.
        services.application.broadcaster.BroadcastMessage(msg_BoardStatusChanged,
                                                          reinterpret_cast<void*>(std::intptr_t(c.status)));
        EXPECT_EQ(icon->mIconID, c.icon) << c.status;
        EXPECT_EQ(Text(), ResourceStore::GetIndString(1004, SInt16(c.status)));
    }
}

TEST_F(StatusFixture, AClickWakesTheBoardsAndFailsWithoutABoardManager) {
    SMouseDownEvent click;
    status->Click(click);
    EXPECT_EQ(services.application.wakeUps, 1);
    // The manager is taken away after a click that worked, so the error of the second click can
    // only come from its absence.
    services.application.haveBoardManager = false;
    try {
        status->Click(click);
        FAIL() << "no error";
    } catch (const LException& e) {
        EXPECT_EQ(e.GetErrorCode(), err_NilPointer);
    }
}

TEST_F(StatusFixture, WithoutItsIconPaneTheStatusStillShowsItsText) {
    // Removed after FinishCreate, so the status view must cope with a pane that was there when it
    // was set up.
    delete icon;
    status->SetStatus(3);
    EXPECT_EQ(Text(), ResourceStore::GetIndString(1004, 3));
}
