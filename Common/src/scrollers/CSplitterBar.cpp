/*
 * Draws a divider and lets the user drag it inside its superview. ClickSelf turns a drag into an
 * offset for MoveBarBy, which like MoveBarTo ends in MoveBy, where the pane moves and the distance
 * is broadcast. mMovesHorizontally, set at construction from the frame's shape, decides the axis,
 * the cursor and the drawing.
 */
#include "CSplitterBar.h"

#include "CCursorUtil.h"
#include "LView.h"
#include "QDGuards.h"
#include "UDragGrayRgn.h"

// A frame 5 wide and 200 high moves left and right; a square one moves up and down.
CSplitterBar::CSplitterBar(LStream* inStream)
    : LPane(inStream), mMovesHorizontally(mFrameSize.height > mFrameSize.width) {}

CSplitterBar::CSplitterBar(const SPaneInfo& inPaneInfo)
    : LPane(inPaneInfo), mMovesHorizontally(mFrameSize.height > mFrameSize.width) {}

void CSplitterBar::GetBarLocation(long* outH, long* outV) const {
    if (outH != nullptr) *outH = mFrameLocation.h;
    if (outV != nullptr) *outV = mFrameLocation.v;
}

void CSplitterBar::MoveBarBy(int inH, int inV) { MoveBy(inH, inV, true); }

void CSplitterBar::MoveBarTo(int inH, int inV) {
    if (mMovesHorizontally) {
        MoveBarBy(inH - mFrameLocation.h, 0);
    } else {
        MoveBarBy(0, inV - mFrameLocation.v);
    }
}

void CSplitterBar::MoveBy(SInt32 inHorizDelta, SInt32 inVertDelta, Boolean inRefresh) {
    LPane::MoveBy(inHorizDelta, inVertDelta, inRefresh);
    const SInt32 distance = mMovesHorizontally ? inHorizDelta : inVertDelta;
    if (distance != 0) {
        // Listeners get a pointer to a local struct, valid only until BroadcastMessage returns. A
        // move purely across the axis sends nothing.
        SSplitterBarMoved moved{mPaneID, UInt8(mMovesHorizontally ? 1 : 0), distance};
        BroadcastMessage(msg_SplitterBarMoved, &moved);
    }
}

void CSplitterBar::ClickSelf(const SMouseDownEvent& inMouseDown) {
    LView* super = GetSuperView();
    if (super == nullptr || !super->FocusDraw()) {
        return;
    }
    Point start = inMouseDown.wherePort;
    super->PortToLocalPoint(start);
    Rect bar;
    CalcLocalFrameRect(bar);
    Rect limit;
    super->CalcLocalFrameRect(limit);
    if (mMovesHorizontally) {
        ::InsetRect(&limit, SInt16(mMargin), 0);
    } else {
        ::InsetRect(&limit, 0, SInt16(mMargin));
    }
    // With a margin of 75 at both ends, a superview of 150 pixels or less along the axis leaves no
    // room, and the bar's own frame becomes the limit.
    if (::EmptyRect(&limit)) {
        limit = bar;
    }
    // Letting go more than 300 pixels outside the limit gives kOutsideSlop, and the bar stays put.
    Rect slop = limit;
    ::InsetRect(&slop, -300, -300);
    const SInt32 result =
        DragGrayRgn(StNewRgn(bar), start, &limit, &slop, mMovesHorizontally ? hAxisOnly : vAxisOnly, nullptr);
    if (result != kOutsideSlop) {
        // The low word holds the horizontal offset, the high word the vertical one; the casts
        // bring back the sign, so 0xFFFB becomes -5.
        MoveBarBy(SInt16(result & 0xFFFF), SInt16((UInt32(result) >> 16) & 0xFFFF));
    }
}

void CSplitterBar::AdjustMouseSelf(Point, const EventRecord&, RgnHandle) {
    CCursorUtil::SetTheCursor(mMovesHorizontally ? -1010 : -1009);
}

void CSplitterBar::DrawSelf() {
    ::PenNormal();
    Rect frame;
    CalcLocalFrameRect(frame);
    const SInt16 w = SInt16(frame.right - frame.left);
    const SInt16 h = SInt16(frame.bottom - frame.top);
    const bool vertical = mMovesHorizontally;  // the bar runs top to bottom
    const SInt16 mid = SInt16(vertical ? w / 2 : h / 2);
    const SInt16 length = SInt16((vertical ? h : w) - 8);
    // Grey ramp entries 0 (lightest) .. 7: highlight, middle and shadow lines.
    static const RGBColor kRamp[8] = {{0xFFFF, 0xFFFF, 0xFFFF}, {0xEEEE, 0xEEEE, 0xEEEE}, {0xDDDD, 0xDDDD, 0xDDDD},
                                      {0xCCCC, 0xCCCC, 0xCCCC}, {0xBBBB, 0xBBBB, 0xBBBB}, {0xAAAA, 0xAAAA, 0xAAAA},
                                      {0x8888, 0x8888, 0x8888}, {0x5555, 0x5555, 0x5555}};
    const bool live = IsEnabled() && IsActive();
    const int colors[3] = {live ? 0 : 2, live ? 2 : 6, live ? 7 : 2};
    for (int i = 0; i < 3; ++i) {
        const SInt16 across = SInt16(mid - 1 + i);
        // The line length is 8 less than the bar's, which leaves 4 pixels at the start; the last
        // line begins one pixel later and is staggered against the others.
        const SInt16 lead = SInt16(i < 2 ? 4 : 5);
        ::RGBForeColor(&kRamp[colors[i]]);
        if (vertical) {
            ::MoveTo(SInt16(frame.left + across), SInt16(frame.top + lead));
            ::Line(0, length);
        } else {
            ::MoveTo(SInt16(frame.left + lead), SInt16(frame.top + across));
            ::Line(length, 0);
        }
    }
}
