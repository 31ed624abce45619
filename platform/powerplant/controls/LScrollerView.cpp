/*
 * Draws and tracks scroll bars in Qt's style and couples them to a scrolled sub-view. A bar's
 * value counts scroll units, not pixels. Clicks, the wheel and keys change that value, and the
 * bar's value message reaches ListenToMessage, which turns units into pixels and scrolls the view.
 * The other way, a change of the view's image runs AdjustScrollBars, which sets the bars from the
 * view. Two guards keep these paths from feeding each other: broadcasting is off while the bars
 * are adjusted, and mScrollingInProgress blocks adjusting while a bar moves the view.
 */
#include "LScrollerView.h"

#include <QApplication>
#include <QStyle>
#include <QStyleOptionSlider>
#include <algorithm>

#include "EventPump.h"
#include "LStream.h"
#include "LWindow.h"
#include "StQtPortPainter.h"
#include "Ticks.h"

namespace {
// Both bars report to the same scroller, so their messages must differ: ListenToMessage picks the
// axis by them.
constexpr MessageT msg_HorizontalBar = FourCC("hsbr");
constexpr MessageT msg_VerticalBar = FourCC("vsbr");

// Null when the running application is not a QApplication; callers then draw nothing and find no
// part.
QStyle* Style() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr ? QApplication::style() : nullptr;
}

QStyle::SubControl SubControlOf(LScrollBar::EPart inPart) {
    switch (inPart) {
        case LScrollBar::EPart::LineUp:
            return QStyle::SC_ScrollBarSubLine;
        case LScrollBar::EPart::LineDown:
            return QStyle::SC_ScrollBarAddLine;
        case LScrollBar::EPart::PageUp:
            return QStyle::SC_ScrollBarSubPage;
        case LScrollBar::EPart::PageDown:
            return QStyle::SC_ScrollBarAddPage;
        case LScrollBar::EPart::Thumb:
            return QStyle::SC_ScrollBarSlider;
        case LScrollBar::EPart::None:
            break;
    }
    return QStyle::SC_None;
}

// The bar as Qt's style sees it, laid out from (0, 0): complex controls lay their parts out so.
QStyleOptionSlider OptionOf(const LScrollBar& inBar, const Rect& inFrame, LScrollBar::EPart inPressed) {
    QStyleOptionSlider option;
    option.rect = QRect(0, 0, inFrame.right - inFrame.left, inFrame.bottom - inFrame.top);
    option.orientation = inBar.IsHorizontal() ? Qt::Horizontal : Qt::Vertical;
    option.minimum = inBar.GetMinValue();
    option.maximum = inBar.GetMaxValue();
    option.sliderPosition = option.sliderValue = inBar.GetValue();
    option.pageStep = inBar.GetPageStep();
    option.singleStep = 1;
    // A bar with nothing to scroll (maximum not above minimum) gets the disabled state even when
    // the control itself is enabled.
    option.state =
        (inBar.IsEnabled() && inBar.GetMaxValue() > inBar.GetMinValue() ? QStyle::State_Enabled : QStyle::State_None) |
        (inBar.IsActive() ? QStyle::State_Active : QStyle::State_None);
    if (inBar.IsHorizontal()) option.state |= QStyle::State_Horizontal;
    if (inPressed != LScrollBar::EPart::None) {
        option.activeSubControls = SubControlOf(inPressed);
        option.state |= QStyle::State_Sunken;
    }
    option.palette = StQtPortPainter::PaletteFor(inBar.IsEnabled());
    return option;
}

// How long, in ticks, a tracking loop waits for the pointer before it looks again whether the button is held.
constexpr UInt32 kTrackWaitTicks = 60;

}  // namespace

// ---- The bar ----------------------------------------------------------------------

LScrollBar::LScrollBar(const SPaneInfo& inPaneInfo, bool inHorizontal, MessageT inValueMessage)
    : LControl(inPaneInfo, inValueMessage, 0, 0, 0), mHorizontal(inHorizontal) {}

void LScrollBar::DrawSelf() {
    StQtPortPainter painter;
    QStyle* style = Style();
    if (!painter.IsActive() || style == nullptr) {
        return;
    }
    Rect frame;
    CalcLocalFrameRect(frame);
    // The option's rectangle starts at (0, 0), so the painter is moved to the frame's corner
    // instead.
    painter->translate(frame.left, frame.top);
    const QStyleOptionSlider option = OptionOf(*this, frame, mPressedPart);
    style->drawComplexControl(QStyle::CC_ScrollBar, &option, &*painter);
}

LScrollBar::EPart LScrollBar::PartAt(Point inLocal) const {
    QStyle* style = Style();
    if (style == nullptr) return EPart::None;
    Rect frame;
    CalcLocalFrameRect(frame);
    const QStyleOptionSlider option = OptionOf(*this, frame, EPart::None);
    // Brought to the option's own origin, as the drawing is, so that the hit test and the drawn
    // parts agree.
    const QPoint at(inLocal.h - frame.left, inLocal.v - frame.top);
    if (!option.rect.contains(at)) return EPart::None;
    switch (style->hitTestComplexControl(QStyle::CC_ScrollBar, &option, at)) {
        case QStyle::SC_ScrollBarSubLine:
            return EPart::LineUp;
        case QStyle::SC_ScrollBarAddLine:
            return EPart::LineDown;
        case QStyle::SC_ScrollBarSubPage:
            return EPart::PageUp;
        case QStyle::SC_ScrollBarAddPage:
            return EPart::PageDown;
        case QStyle::SC_ScrollBarSlider:
            return EPart::Thumb;
        default:
            return EPart::None;
    }
}

// Null when the bar sits in some other kind of view; lines and scroll units then count as 1.
LScrollerView* LScrollBar::GetScroller() const { return dynamic_cast<LScrollerView*>(GetSuperView()); }

SInt32 LScrollBar::GetLineStep() const {
    const LScrollerView* scroller = GetScroller();
    return scroller != nullptr ? scroller->GetLineUnits(mHorizontal) : 1;
}

bool LScrollBar::ScrollByWheel(SInt32 inAngle, SInt32 inPixels) {
    if (!IsVisible() || !IsEnabled() || mMaxValue <= mMinValue) return false;
    // A turn the other way starts afresh, as Qt's sliders do.
    auto addUp = [](SInt32& ioRest, SInt64 inAmount, SInt64 inWhole) {
        // Division truncates toward zero, so the rest keeps the sign of the total and stays
        // smaller than inWhole. With a notch of 3 units, a turn of -30 adds 90 of the 120 needed:
        // no unit yet, rest 90. The next -30 makes 180: one unit, rest 60.
        if ((ioRest < 0 && inAmount > 0) || (ioRest > 0 && inAmount < 0)) ioRest = 0;
        const SInt64 total = ioRest + inAmount;
        const SInt64 whole = total / inWhole;
        ioRest = SInt32(total - whole * inWhole);
        return SInt32(std::clamp<SInt64>(whole, -0x3FFFFFFF, 0x3FFFFFFF));
    };
    SInt32 units = 0;
    if (inPixels != 0) {
        const LScrollerView* scroller = GetScroller();
        // The sign is turned round: a positive wheel amount lowers the value, toward the start of
        // the image.
        units =
            addUp(mWheelPixelRest, -SInt64(inPixels), scroller != nullptr ? scroller->GetUnitPixels(mHorizontal) : 1);
    } else {
        const SInt64 lines = Style() != nullptr ? QApplication::wheelScrollLines() : 3;
        // One notch goes no further than a page, so a small view does not skip over content. With
        // 3 lines of 2 units and a page of 4, a notch is 4 units, not 6.
        const SInt64 notch = std::min<SInt64>(lines * GetLineStep(), GetPageStep());
        units = addUp(mWheelAngleRest, -SInt64(inAngle) * notch, 120);
    }
    SetValue(mValue + units);
    // Taken even when no whole unit came together or the bar is at its end, so the scroller does
    // not pass the turn on.
    return true;
}

void LScrollBar::StepBy(EPart inPart) {
    switch (inPart) {
        case EPart::LineUp:
            SetValue(mValue - GetLineStep());
            break;
        case EPart::LineDown:
            SetValue(mValue + GetLineStep());
            break;
        case EPart::PageUp:
            SetValue(mValue - GetPageStep());
            break;
        case EPart::PageDown:
            SetValue(mValue + GetPageStep());
            break;
        case EPart::Thumb:
        case EPart::None:
            break;
    }
}

// What the bar and its view show changes while the button is held: it is drawn at once, not after the release.
void LScrollBar::ShowNow() { UpdatePort(); }

// Goes from global to port coordinates through the window, then to the local ones that PartAt and
// the frame rectangle use.
Point LScrollBar::LocalOfGlobal(Point inGlobal) const {
    if (const LWindow* window = LWindow::FetchWindowObjectForPort(GetMacPort())) window->GlobalToPortPoint(inGlobal);
    PortToLocalPoint(inGlobal);
    return inGlobal;
}

void LScrollBar::ClickSelf(const SMouseDownEvent& inMouseDown) {
    if (mMaxValue <= mMinValue) return;
    UEventPump::ForgetMouseMoves();
    const EPart part = PartAt(inMouseDown.whereLocal);
    if (part == EPart::Thumb) {
        DragThumb(inMouseDown.whereLocal);
    } else if (part != EPart::None) {
        StepWhileHeld(part, inMouseDown.whereLocal);
    }
    // Both tracking calls come back only after the button is released, so the part is drawn
    // unpressed here, and at once.
    mPressedPart = EPart::None;
    Refresh();
    ShowNow();
}

// A step at once, then after a pause one step each repeat while the pointer stays on the part; a page
// step stops once the thumb has come under the pointer.
void LScrollBar::StepWhileHeld(EPart inPart, Point inLocal) {
    mPressedPart = inPart;
    StepBy(inPart);
    Refresh();
    ShowNow();
    UInt32 next = TickCount() + kRepeatDelayTicks;
    Point local = inLocal;
    for (;;) {
        const UInt32 now = TickCount();
        // The signed difference stays right when the tick count wraps: with next at 5 and now at
        // 0xFFFFFFFE it is 7, so there are still 7 ticks to wait.
        if (SInt32(next - now) <= 0) {
            // The part is looked up afresh because each step can move the thumb under a resting
            // pointer. A pointer off the part only skips the step; the loop goes on, and stepping
            // resumes when it comes back.
            if (PartAt(local) == inPart) StepBy(inPart);
            ShowNow();
            // Counted from now, not from the missed time, so a slow redraw is not followed by a
            // burst of steps to catch up.
            next = now + kRepeatTicks;
        }
        Point global;
        // Waiting no longer than next lets the loop wake for its repeat even when the pointer
        // rests.
        if (UEventPump::NextMouseMove(next, global)) {
            local = LocalOfGlobal(global);
            const EPart pressed = PartAt(local) == inPart ? inPart : EPart::None;
            if (pressed != mPressedPart) {
                mPressedPart = pressed;
                Refresh();
                ShowNow();
            }
        } else if (!UEventPump::IsStillDown()) {
            return;
        }
    }
}

// The thumb keeps the place on it where it was taken; every place the pointer passes is shown.
void LScrollBar::DragThumb(Point inLocal) {
    // Needs no null check: ClickSelf comes here only after PartAt has answered Thumb, which it
    // cannot do without a style.
    QStyle* style = Style();
    Rect frame;
    CalcLocalFrameRect(frame);
    // The layout is measured once, at the press. The grab offset belongs to this thumb position,
    // so it must not be measured again as the value changes.
    const QStyleOptionSlider option = OptionOf(*this, frame, EPart::None);
    const QRect groove = style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove);
    const QRect thumb = style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider);
    const int grooveStart = mHorizontal ? groove.left() : groove.top();
    // How far the thumb can travel: the length of the groove less that of the thumb.
    const int span = mHorizontal ? groove.width() - thumb.width() : groove.height() - thumb.height();
    const int alongFrame = mHorizontal ? frame.left : frame.top;
    // Where on the thumb it was taken. With the frame at 10, the thumb at 40 within it and a click
    // at 55, grab is 5.
    const int grab = (mHorizontal ? inLocal.h : inLocal.v) - alongFrame - (mHorizontal ? thumb.left() : thumb.top());
    auto valueAt = [&](Point inAt) {
        // Takes the thumb's start, not the pointer, as the position in the groove. With the frame
        // at 10, grab 5 and the groove at 16, a pointer at 81 gives 50; with a span of 100 and
        // values 0 to 50 that is value 25. Qt holds positions past either end to the minimum or
        // maximum.
        const int position = (mHorizontal ? inAt.h : inAt.v) - alongFrame - grab - grooveStart;
        return SInt32(QStyle::sliderValueFromPosition(mMinValue, mMaxValue, position, std::max(1, span)));
    };
    mPressedPart = EPart::Thumb;
    Refresh();
    ShowNow();
    for (;;) {
        Point global;
        if (UEventPump::NextMouseMove(TickCount() + kTrackWaitTicks, global)) {
            SetValue(valueAt(LocalOfGlobal(global)));
            ShowNow();
        } else if (!UEventPump::IsStillDown()) {
            return;
        }
    }
}

// ---- The scroller -----------------------------------------------------------------

LScrollerView::LScrollerView(LStream* inStream) : LView(inStream) {
    SInt16 hLeft = -1, hRight = -1, vTop = -1, vBottom = -1;
    *inStream >> hLeft >> hRight >> vTop >> vBottom >> mScrollingViewID;
    // The bars come first; the scrolling view is only known by its id here and is looked up in
    // FinishCreateSelf.
    MakeScrollBars(hLeft, hRight, vTop, vBottom);
}

LScrollerView::LScrollerView(const SPaneInfo& inPaneInfo, const SViewInfo& inViewInfo, SInt16 inHorizLeftIndent,
                             SInt16 inHorizRightIndent, SInt16 inVertTopIndent, SInt16 inVertBottomIndent)
    : LView(inPaneInfo, inViewInfo) {
    MakeScrollBars(inHorizLeftIndent, inHorizRightIndent, inVertTopIndent, inVertBottomIndent);
}

void LScrollerView::MakeScrollBars(SInt16 inHorizLeftIndent, SInt16 inHorizRightIndent, SInt16 inVertTopIndent,
                                   SInt16 inVertBottomIndent) {
    SPaneInfo info;
    // GetScroller finds its way back here through this super view.
    info.superView = this;
    if (inHorizLeftIndent >= 0) {
        info.left = inHorizLeftIndent;
        info.top = mFrameSize.height - kBarThickness;
        // A negative right indent counts as 0. In a view 200 wide, indents of 0 and 15 give a bar
        // 185 wide, which leaves the corner free.
        info.width = SInt16(mFrameSize.width - inHorizLeftIndent - std::max<SInt16>(0, inHorizRightIndent));
        info.height = kBarThickness;
        info.bindings = {true, false, true, true};
        SPoint32 scroll;
        GetScrollPosition(scroll);
        info.left += scroll.h;
        info.top += scroll.v;
        mHorizontalBar = new LScrollBar(info, true, msg_HorizontalBar);
        mHorizontalBar->AddListener(this);
    }
    if (inVertTopIndent >= 0) {
        info.left = mFrameSize.width - kBarThickness;
        info.top = inVertTopIndent;
        info.width = kBarThickness;
        info.height = SInt16(mFrameSize.height - inVertTopIndent - std::max<SInt16>(0, inVertBottomIndent));
        info.bindings = {false, true, true, true};
        mVerticalBar = new LScrollBar(info, false, msg_VerticalBar);
        mVerticalBar->AddListener(this);
    }
}

void LScrollerView::FinishCreateSelf() {
    // A view already installed is kept. An id that names no pane, or one that is not a view,
    // leaves the scroller without a scrolling view, and its bars then move nothing.
    if (mScrollingView == nullptr && mScrollingViewID != PaneIDT_Undefined) {
        if (auto* view = dynamic_cast<LView*>(FindPaneByID(mScrollingViewID))) {
            InstallView(view);
        }
    }
}

void LScrollerView::InstallView(LView* inScrollingView) {
    mScrollingView = inScrollingView;
    AdjustScrollBars();
}

void LScrollerView::RemoveSubPane(LPane* inSub) {
    // Forgets the pane before it leaves, so that later messages, wheel turns and adjustments do
    // not reach it through a stale pointer.
    if (inSub == mScrollingView) mScrollingView = nullptr;
    if (inSub == mHorizontalBar) mHorizontalBar = nullptr;
    if (inSub == mVerticalBar) mVerticalBar = nullptr;
    LView::RemoveSubPane(inSub);
}

void LScrollerView::SubImageChanged(LView* inSubView) {
    if (inSubView == mScrollingView) {
        AdjustScrollBars();
    }
}

void LScrollerView::AdjustScrollBars() {
    if (mScrollingView == nullptr || mScrollingInProgress) {
        return;
    }
    SDimension32 image;
    mScrollingView->GetImageSize(image);
    SDimension16 frame;
    mScrollingView->GetFrameSize(frame);
    SPoint32 position, unit;
    mScrollingView->GetScrollPosition(position);
    mScrollingView->GetScrollUnit(unit);
    // Turns pixels into units, rounding the range and the page up so that a last part of a unit
    // can still be reached. An image of 1000 in a frame of 300 with a unit of 16 leaves 700 pixels
    // to scroll: the maximum is 44 and the page 19, and position 320 gives value 20.
    auto adjust = [](LScrollBar* bar, SInt32 pos, SInt32 imageLen, SInt32 frameLen, SInt32 u) {
        if (bar == nullptr) return;
        const SInt32 maxPos = std::max<SInt32>(0, imageLen - frameLen);
        // If the bar broadcast here, ListenToMessage would scroll the view to a whole unit: from
        // pixel 325, value 20 would pull it back to 320.
        bar->StopBroadcasting();
        bar->SetMinValue(0);
        bar->SetMaxValue((maxPos + u - 1) / u);
        bar->SetValue(std::clamp<SInt32>(pos / u, 0, (maxPos + u - 1) / u));
        bar->SetScrollViewSize((frameLen + u - 1) / u);
        bar->StartBroadcasting();
    };
    // A scroll unit of 0 is raised to 1, since adjust divides by it.
    adjust(mHorizontalBar, position.h, image.width, frame.width, std::max<SInt32>(1, unit.h));
    adjust(mVerticalBar, position.v, image.height, frame.height, std::max<SInt32>(1, unit.v));
}

SInt32 LScrollerView::GetUnitPixels(bool inHorizontal) const {
    if (mScrollingView == nullptr) return 1;
    SPoint32 unit;
    mScrollingView->GetScrollUnit(unit);
    return std::max<SInt32>(1, inHorizontal ? unit.h : unit.v);
}

SInt32 LScrollerView::GetLineUnits(bool inHorizontal) const {
    if (mScrollingView == nullptr) return 1;
    const SPoint32 line = mScrollingView->GetScrollLine();
    const SInt32 unit = GetUnitPixels(inHorizontal);
    // Rounded up to whole units: with a unit of 16, a line of 20 pixels makes 2 units and one of
    // 12 makes 1.
    return std::max<SInt32>(1, ((inHorizontal ? line.h : line.v) + unit - 1) / unit);
}

bool LScrollerView::HandleWheel(const SWheelEvent& inWheel) {
    bool taken = false;
    if (inWheel.angleV != 0 || inWheel.pixelsV != 0) {
        // The horizontal bar stands in only where there is no vertical one; a vertical bar that
        // cannot scroll does not hand its turn over.
        LScrollBar* bar = mVerticalBar != nullptr ? mVerticalBar : mHorizontalBar;
        taken = bar != nullptr && bar->ScrollByWheel(inWheel.angleV, inWheel.pixelsV);
    }
    if ((inWheel.angleH != 0 || inWheel.pixelsH != 0) && mHorizontalBar != nullptr) {
        // The call stands before "|| taken" so that a slanting turn still moves this bar after the
        // vertical one has taken its share.
        taken = mHorizontalBar->ScrollByWheel(inWheel.angleH, inWheel.pixelsH) || taken;
    }
    return taken || LView::HandleWheel(inWheel);
}

bool LScrollerView::ScrollForKey(UInt8 inCharCode) {
    LScrollBar* bar = mVerticalBar;
    // With no usable vertical bar the key is left to the caller. Otherwise a key handled below
    // counts as taken even if the bar is already at that end.
    if (bar == nullptr || !bar->IsVisible() || bar->GetMaxValue() <= bar->GetMinValue()) return false;
    switch (inCharCode) {
        case char_PageUp:
            bar->SetValue(bar->GetValue() - bar->GetPageStep());
            return true;
        case char_PageDown:
            bar->SetValue(bar->GetValue() + bar->GetPageStep());
            return true;
        case char_Home:
            bar->SetValue(bar->GetMinValue());
            return true;
        case char_End:
            bar->SetValue(bar->GetMaxValue());
            return true;
        default:
            return false;
    }
}

void LScrollerView::ListenToMessage(MessageT inMessage, void* ioParam) {
    if (mScrollingView == nullptr || (inMessage != msg_HorizontalBar && inMessage != msg_VerticalBar)) {
        return;
    }
    const SInt32 value = *static_cast<SInt32*>(ioParam);
    // The current position is needed because a bar moves one axis only; the other is passed back
    // unchanged.
    SPoint32 position, unit;
    mScrollingView->GetScrollPosition(position);
    mScrollingView->GetScrollUnit(unit);
    mScrollingInProgress = true;
    // Clears the flag on every way out, an exception included; left set, it would stop
    // AdjustScrollBars for good.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{mScrollingInProgress};
    if (inMessage == msg_HorizontalBar) {
        mScrollingView->ScrollImageTo(value * unit.h, position.v, true);
    } else {
        mScrollingView->ScrollImageTo(position.h, value * unit.v, true);
    }
}
