#include "LScrollerView.h"

#include <QApplication>
#include <QStyle>
#include <QStyleOptionSlider>
#include <algorithm>

#include "EventPump.h"
#include "LStream.h"
#include "StQtPortPainter.h"

namespace {
constexpr MessageT msg_HorizontalBar = FourCC("hsbr");
constexpr MessageT msg_VerticalBar = FourCC("vsbr");
}  // namespace

// ---- The bar ----------------------------------------------------------------------

LScrollBar::LScrollBar(const SPaneInfo& inPaneInfo, bool inHorizontal, MessageT inValueMessage)
    : LControl(inPaneInfo, inValueMessage, 0, 0, 0), mHorizontal(inHorizontal) {}

void LScrollBar::DrawSelf() {
    StQtPortPainter painter;
    if (!painter.IsActive() || qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        return;
    }
    Rect frame;
    CalcLocalFrameRect(frame);
    QStyleOptionSlider option;
    // Complex controls lay their parts out from (0, 0).
    painter->translate(frame.left, frame.top);
    option.rect = QRect(0, 0, frame.right - frame.left, frame.bottom - frame.top);
    option.orientation = mHorizontal ? Qt::Horizontal : Qt::Vertical;
    option.minimum = mMinValue;
    option.maximum = mMaxValue;
    option.sliderPosition = option.sliderValue = mValue;
    option.pageStep = std::max<SInt32>(1, mViewSize);
    option.singleStep = 1;
    option.state = (IsEnabled() && mMaxValue > mMinValue ? QStyle::State_Enabled : QStyle::State_None) |
                   (IsActive() ? QStyle::State_Active : QStyle::State_None);
    if (mHorizontal) option.state |= QStyle::State_Horizontal;
    option.palette = QApplication::palette();
    QApplication::style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &*painter);
}

SInt32 LScrollBar::ValueAt(Point inLocal) const {
    Rect frame;
    CalcLocalFrameRect(frame);
    const SInt32 start = mHorizontal ? frame.left : frame.top;
    const SInt32 length = std::max(1, (mHorizontal ? frame.right - frame.left : frame.bottom - frame.top) - 1);
    const SInt32 at = (mHorizontal ? inLocal.h : inLocal.v) - start;
    const SInt32 range = mMaxValue - mMinValue;
    return mMinValue + SInt32((SInt64(at) * range + length / 2) / length);
}

void LScrollBar::ClickSelf(const SMouseDownEvent& inMouseDown) {
    // The thumb follows the mouse along the whole bar while the button is held.
    Point local = inMouseDown.whereLocal;
    SetValue(ValueAt(local));
    while (StillDown()) {
        FocusDraw();
        GetMouse(&local);
        SetValue(ValueAt(local));
        if (FocusDraw()) {
            DrawSelf();
        }
    }
}

// ---- The scroller -----------------------------------------------------------------

LScrollerView::LScrollerView(LStream* inStream) : LView(inStream) {
    SInt16 hLeft = -1, hRight = -1, vTop = -1, vBottom = -1;
    *inStream >> hLeft >> hRight >> vTop >> vBottom >> mScrollingViewID;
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
    info.superView = this;
    if (inHorizLeftIndent >= 0) {
        info.left = inHorizLeftIndent;
        info.top = mFrameSize.height - kBarThickness;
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
    auto adjust = [](LScrollBar* bar, SInt32 pos, SInt32 imageLen, SInt32 frameLen, SInt32 u) {
        if (bar == nullptr) return;
        const SInt32 maxPos = std::max<SInt32>(0, imageLen - frameLen);
        bar->StopBroadcasting();
        bar->SetMinValue(0);
        bar->SetMaxValue((maxPos + u - 1) / u);
        bar->SetValue(std::clamp<SInt32>(pos / u, 0, (maxPos + u - 1) / u));
        bar->SetScrollViewSize((frameLen + u - 1) / u);
        bar->StartBroadcasting();
    };
    adjust(mHorizontalBar, position.h, image.width, frame.width, std::max<SInt32>(1, unit.h));
    adjust(mVerticalBar, position.v, image.height, frame.height, std::max<SInt32>(1, unit.v));
}

void LScrollerView::ListenToMessage(MessageT inMessage, void* ioParam) {
    if (mScrollingView == nullptr || (inMessage != msg_HorizontalBar && inMessage != msg_VerticalBar)) {
        return;
    }
    const SInt32 value = *static_cast<SInt32*>(ioParam);
    SPoint32 position, unit;
    mScrollingView->GetScrollPosition(position);
    mScrollingView->GetScrollUnit(unit);
    mScrollingInProgress = true;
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
