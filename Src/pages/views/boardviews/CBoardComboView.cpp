/*
 * Keeps the panes beside two splitter bars in step with them and stores the bars' places. A bar's
 * message gives a distance, and the panes are moved and resized by it, so their layout is never
 * computed afresh. Panes are looked up by id at each use, and one that a layout lacks is skipped.
 */
#include "CBoardComboView.h"

#include "CScrollerView.h"
#include "CSplitterBar.h"
#include "LStream.h"

namespace {

constexpr PaneIDT kMainBoard = FourCC("Main");
constexpr PaneIDT kSmallBoard = FourCC("Smll");
constexpr PaneIDT kHorizontalBar = FourCC("Hspl");
constexpr PaneIDT kVerticalBar = FourCC("Vspl");

void ResizeBy(LPane* inPane, SInt32 inWidthDelta, SInt32 inHeightDelta) {
    if (inPane != nullptr) inPane->ResizeFrameBy(SInt16(inWidthDelta), SInt16(inHeightDelta), true);
}

void MovePaneBy(LPane* inPane, SInt32 inHorizDelta, SInt32 inVertDelta) {
    if (inPane != nullptr) inPane->MoveBy(inHorizDelta, inVertDelta, true);
}

}  // namespace

void CBoardComboView::FinishCreateSelf() {
    CCommanderView::FinishCreateSelf();
    for (PaneIDT id : {kHorizontalBar, kVerticalBar}) {
        if (auto* bar = dynamic_cast<CSplitterBar*>(FindPaneByID(id))) bar->AddListener(this);
    }
    if (auto* scroller = dynamic_cast<CScrollerView*>(FindSubPane(kSnapPanelID, FourCC("ScrL")))) {
        scroller->mDrawCorner = true;
        scroller->mCenteredScrollBars = false;
    }
}

void CBoardComboView::ListenToMessage(MessageT inMessage, void* ioParam) {
    if (inMessage != msg_SplitterBarMoved || ioParam == nullptr) return;
    const auto& moved = *static_cast<const SSplitterBarMoved*>(ioParam);
    const SInt32 d = moved.distance;
    // With a distance of 20 the main board starts 20 further right and gets 20 narrower, so its
    // right edge stays put, while the panes left of it and the bar between them grow by 20. A
    // negative distance runs through the same lines the other way.
    if (moved.movesHorizontally != 0) {
        LPane* main = FindPaneByID(kMainBoard);
        MovePaneBy(main, d, 0);
        ResizeBy(main, -d, 0);
        ResizeBy(FindPaneByID(kSnapPanelID), d, 0);
        ResizeBy(FindPaneByID(kSmallBoard), d, 0);
        ResizeBy(FindPaneByID(kHorizontalBar), d, 0);
    } else {
        ResizeBy(FindPaneByID(kSnapPanelID), 0, d);
        LPane* small = FindPaneByID(kSmallBoard);
        MovePaneBy(small, 0, d);
        ResizeBy(small, 0, -d);
    }
}

void CBoardComboView::SavePlace(LStream* outPlace) {
    for (PaneIDT id : {kHorizontalBar, kVerticalBar}) {
        // A missing bar still writes two zeros, so the record keeps its four values and the reader
        // stays aligned.
        long h = 0, v = 0;
        if (auto* bar = dynamic_cast<CSplitterBar*>(FindPaneByID(id))) bar->GetBarLocation(&h, &v);
        *outPlace << SInt32(h) << SInt32(v);
    }
}

void CBoardComboView::RestorePlace(LStream* inPlace) {
    SInt32 place[4];
    // The whole record is read before a bar moves, so the stream ends up behind it even if a place
    // is refused.
    for (SInt32& value : place) *inPlace >> value;
    MoveBarInside(FindPaneByID(kHorizontalBar), place[0], place[1]);
    MoveBarInside(FindPaneByID(kVerticalBar), place[2], place[3]);
}

// A place from another layout or a damaged record would push the panes beside
// the bar to a negative size: such a bar stays where it is.
void CBoardComboView::MoveBarInside(LPane* inBar, SInt32 inH, SInt32 inV) {
    auto* bar = dynamic_cast<CSplitterBar*>(inBar);
    if (bar == nullptr) return;
    long h = 0, v = 0;
    bar->GetBarLocation(&h, &v);
    Rect barFrame, ownFrame;
    bar->CalcPortFrameRect(barFrame);
    CalcPortFrameRect(ownFrame);
    // Just the axis the bar moves along is checked. With the bar at 200, its frame from 200 to 206
    // and this view from 0 to 600, a place of 590 gives 596 on the right and is taken; 595 gives
    // 601 and is refused.
    const long dh = bar->mMovesHorizontally ? long(inH) - h : 0;
    const long dv = bar->mMovesHorizontally ? 0 : long(inV) - v;
    if (barFrame.left + dh < ownFrame.left || barFrame.right + dh > ownFrame.right ||
        barFrame.top + dv < ownFrame.top || barFrame.bottom + dv > ownFrame.bottom) {
        return;
    }
    bar->MoveBarTo(int(inH), int(inV));
}
