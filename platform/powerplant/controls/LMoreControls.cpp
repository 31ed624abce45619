/*
 * Implements four pieces drawn in the desktop's style: tabs, a command button, a radio group and a
 * titled box. The tabs' drawing and clicks both rely on the edges from GetTabEdges, so what is
 * seen and what is hit agree. The command button holds no state of its own making: idle time asks
 * the current target for it, and a click sends the command there. The radio group listens to its
 * buttons and follows their value messages to switch the previous one off. Drawing is skipped when
 * there is no active painter or no QApplication.
 */
#include "LMoreControls.h"

#include <QApplication>
#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QStyleOptionTab>
#include <algorithm>

#include "LCommander.h"
#include "LStream.h"
#include "MacRoman.h"
#include "StQtPortPainter.h"
#include "TextUtils.h"

namespace {
QString ToQString(const std::string& inBytes) { return QString::fromStdString(MacRoman::ToUtf8(inBytes)); }
// QApplication's style and font need a full QApplication, so code that measures or draws has to
// ask this first.
bool HaveStyle() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

// As a tab bar of the style sizes a tab for its title.
int NeededTabWidth(const std::string& inTitle) {
    QStyleOptionTab option;
    option.text = ToQString(inTitle);
    option.fontMetrics = QFontMetrics(QApplication::font());
    const QStyle* style = QApplication::style();
    // The style's padding is added to the bare text before the style turns this content size into
    // a whole tab's size.
    const QSize text(
        option.fontMetrics.horizontalAdvance(option.text) + style->pixelMetric(QStyle::PM_TabBarTabHSpace, &option),
        option.fontMetrics.height() + style->pixelMetric(QStyle::PM_TabBarTabVSpace, &option));
    return style->sizeFromContents(QStyle::CT_TabBarTab, &option, text).width();
}
}  // namespace

// ---- Tabs ---------------------------------------------------------------------------

LTabsControl::LTabsControl(LStream* inStream) : LControl(inStream) {
    SInt16 count = 0;
    *inStream >> count;
    for (SInt16 i = 0; i < count; ++i) {
        Str255 title;
        inStream->ReadPString(title);
        mTabs.push_back(PString::ToString(title));
    }
    // Replaces the range read with the control data, so it matches the tabs really present; 0 to 0
    // means no tabs.
    mMinValue = mTabs.empty() ? 0 : 1;
    mMaxValue = SInt32(mTabs.size());
}

LTabsControl::LTabsControl(const SPaneInfo& inPaneInfo, MessageT inValueMessage)
    : LControl(inPaneInfo, inValueMessage, 0, 0, 0) {}

void LTabsControl::AddTab(ConstStringPtr inTitle) {
    mTabs.push_back(PString::ToString(inTitle));
    mMinValue = 1;
    mMaxValue = SInt32(mTabs.size());
    // The first tab added becomes the chosen one. The field is set directly, so nothing is
    // broadcast.
    if (mValue < 1) mValue = 1;
}

SInt16 LTabsControl::GetNeededWidth() const {
    if (!HaveStyle()) return 0;
    int total = 0;
    for (const std::string& title : mTabs) total += NeededTabWidth(title);
    // Held to 32767, the largest SInt16, as a larger sum would not fit the result.
    return SInt16(std::min(total, 0x7FFF));
}

std::vector<SInt16> LTabsControl::GetTabEdges() const {
    Rect frame;
    CalcLocalFrameRect(frame);
    const int count = int(mTabs.size());
    std::vector<SInt16> edges;
    // Leaving here keeps the division by count and the largest-element lookup below from meeting
    // an empty list.
    if (count == 0) return edges;
    const int width = frame.right - frame.left;
    std::vector<int> needed(size_t(count), 0);
    if (HaveStyle()) {
        for (int i = 0; i < count; ++i) needed[size_t(i)] = NeededTabWidth(mTabs[size_t(i)]);
    }
    // Without a style the needed widths stay 0, so the tabs share the frame evenly.
    const bool evenly = *std::max_element(needed.begin(), needed.end()) <= width / count;
    int spare = width;
    if (!evenly) {
        for (int w : needed) spare -= w;
        // Titles wider than the frame leave nothing to share, and the last edge then lies beyond
        // the frame's right side.
        spare = std::max(spare, 0);
    }
    int left = frame.left;
    for (int i = 0; i < count; ++i) {
        edges.push_back(SInt16(left));
        // The remainder goes to the first tabs, a pixel each. Even case: 301 pixels for 3 tabs
        // give 101, 100 and 100. Uneven case: needs of 100, 40 and 40 in 200 leave 20 to share as
        // 7, 7 and 6, so the edges are 0, 107, 154 and 200.
        const int share = spare / count + (i < spare % count ? 1 : 0);
        left += (evenly ? 0 : needed[size_t(i)]) + share;
    }
    edges.push_back(SInt16(left));
    return edges;
}

void LTabsControl::Refresh() { RefreshControlPane(); }

// The qualified call matters: a plain Refresh would dispatch back to the override above and never
// end.
void LTabsControl::RefreshControlPane() { LControl::Refresh(); }

void LTabsControl::DrawSelf() {
    StQtPortPainter painter;
    if (!painter.IsActive() || !HaveStyle() || mTabs.empty()) {
        return;
    }
    Rect frame;
    CalcLocalFrameRect(frame);
    const std::vector<SInt16> edges = GetTabEdges();
    for (std::size_t i = 0; i < mTabs.size(); ++i) {
        QStyleOptionTab option;
        // There is one more edge than there are tabs, so i + 1 is valid for the last tab as well.
        option.rect = QRect(edges[i], frame.top, edges[i + 1] - edges[i], 24);
        option.text = ToQString(mTabs[i]);
        option.state = (IsEnabled() ? QStyle::State_Enabled : QStyle::State_None) |
                       (SInt32(i + 1) == mValue ? QStyle::State_Selected : QStyle::State_None);
        option.palette = StQtPortPainter::PaletteFor(IsEnabled());
        QApplication::style()->drawControl(QStyle::CE_TabBarTab, &option, &*painter);
    }
}

void LTabsControl::ClickSelf(const SMouseDownEvent& inMouseDown) {
    const std::vector<SInt16> edges = GetTabEdges();
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
        // The left edge belongs to the tab and the right edge to the next one, so a click on a
        // shared edge picks the right-hand tab. With no tabs the edges are empty and the loop does
        // not run.
        if (inMouseDown.whereLocal.h >= edges[i] && inMouseDown.whereLocal.h < edges[i + 1]) {
            SetValue(SInt32(i + 1));
            return;
        }
    }
}

// ---- Command bevel button -------------------------------------------------------------

LCmdBevelButton::LCmdBevelButton(LStream* inStream) : LControl(inStream) {
    Str255 title;
    inStream->ReadPString(title);
    mTitle = PString::ToString(title);
    *inStream >> mCommand;
}

LCmdBevelButton::LCmdBevelButton(const SPaneInfo& inPaneInfo, CommandT inCommand, ConstStringPtr inTitle)
    : LControl(inPaneInfo, 0, 0, 0, 1), mCommand(inCommand) {
    if (inTitle != nullptr) mTitle = PString::ToString(inTitle);
}

void LCmdBevelButton::SpendTime(const EventRecord&) {
    LCommander* target = LCommander::GetTarget();
    // These defaults stand when there is no target, so the button is then disabled and unmarked.
    Boolean enabled = false, usesMark = false;
    UInt16 mark = 0;
    Str255 name = {0};
    if (target != nullptr) {
        target->ProcessCommandStatus(mCommand, enabled, usesMark, mark, name);
    }
    enabled ? Enable() : Disable();
    StopBroadcasting();  // the mark shows the state; it is no click
    SetValue(usesMark && mark != 0 ? 1 : 0);
    StartBroadcasting();
}

// The inherited handling is not called, so a click does not change the value itself; the mark
// follows at a later SpendTime.
void LCmdBevelButton::HotSpotResult(SInt16) {
    if (LCommander* target = LCommander::GetTarget()) {
        target->ProcessCommand(mCommand, nullptr);
    }
}

void LCmdBevelButton::DrawSelf() {
    StQtPortPainter painter;
    if (!painter.IsActive() || !HaveStyle()) {
        return;
    }
    Rect frame;
    CalcLocalFrameRect(frame);
    QStyleOptionButton option;
    option.rect = StQtPortPainter::ToQRect(frame);
    option.text = ToQString(mTitle);
    // A marked command looks held down even when the mouse is not pressing it.
    option.state = (IsEnabled() ? QStyle::State_Enabled : QStyle::State_None) |
                   (mPressed || mValue != 0 ? QStyle::State_Sunken : QStyle::State_Raised);
    option.palette = StQtPortPainter::PaletteFor(IsEnabled());
    QApplication::style()->drawControl(QStyle::CE_PushButtonBevel, &option, &*painter);
    QApplication::style()->drawControl(QStyle::CE_PushButtonLabel, &option, &*painter);
}

// ---- Radio group ------------------------------------------------------------------------

LRadioGroupView::LRadioGroupView(LStream* inStream) : LView(inStream) { *inStream >> mInitialID; }

LRadioGroupView::LRadioGroupView(const SPaneInfo& inPaneInfo, const SViewInfo& inViewInfo)
    : LView(inPaneInfo, inViewInfo) {}

void LRadioGroupView::FinishCreateSelf() {
    // Only direct subpanes are looked at, and any LControl among them joins the group, whatever
    // its kind.
    for (LPane* sub : GetSubPanes()) {
        if (auto* radio = dynamic_cast<LControl*>(sub)) AddRadio(radio);
    }
    // Done after the buttons are added, since the search covers only mRadios; an id of 0 leaves
    // the values as they were.
    if (mInitialID != 0) SetCurrentRadioID(mInitialID);
}

void LRadioGroupView::AddRadio(LControl* inRadio) {
    mRadios.push_back(inRadio);
    inRadio->AddListener(this);
    if (inRadio->GetValue() != 0) {
        // A button that joins switched on takes over from the current one, so the last such button
        // wins.
        if (mCurrent != nullptr) mCurrent->SetValue(0);
        mCurrent = inRadio;
    }
}

PaneIDT LRadioGroupView::GetCurrentRadioID() const { return mCurrent != nullptr ? mCurrent->GetPaneID() : 0; }

void LRadioGroupView::SetCurrentRadioID(PaneIDT inRadioID) {
    for (LControl* radio : mRadios) {
        if (radio->GetPaneID() == inRadioID) {
            // Here mCurrent is not touched: it changes when the button's value message reaches
            // ListenToMessage. An id that matches no button changes nothing.
            radio->SetValue(1);
        }
    }
}

// The message does not say who sent it, so the sender is found as the button that is on but not
// current. The parameter must point to an SInt32 value; null or a value of 0 is ignored.
void LRadioGroupView::ListenToMessage(MessageT, void* ioParam) {
    // A radio turned on turns the previous one off.
    for (LControl* radio : mRadios) {
        if (radio != mCurrent && radio->GetValue() != 0 && ioParam != nullptr && *static_cast<SInt32*>(ioParam) != 0) {
            LControl* previous = mCurrent;
            // Moved before the old button is switched off, because that can broadcast and come
            // back in here. With A current and B clicked, mCurrent becomes B, A is set to 0, and
            // A's message with value 0 is ignored.
            mCurrent = radio;
            if (previous != nullptr) previous->SetValue(0);
            return;
        }
    }
}

// ---- Text group box -----------------------------------------------------------------

LTextGroupBox::LTextGroupBox(LStream* inStream) : LView(inStream) {
    Str255 title;
    inStream->ReadPString(title);
    mTitle = PString::ToString(title);
}

LTextGroupBox::LTextGroupBox(const SPaneInfo& inPaneInfo, const SViewInfo& inViewInfo, ConstStringPtr inTitle)
    : LView(inPaneInfo, inViewInfo), mTitle(PString::ToString(inTitle)) {}

StringPtr LTextGroupBox::GetDescriptor(Str255 outDescriptor) const {
    PString::Assign(outDescriptor, mTitle);
    return outDescriptor;
}

void LTextGroupBox::SetDescriptor(ConstStringPtr inDescriptor) {
    mTitle = PString::ToString(inDescriptor);
    Refresh();
}

void LTextGroupBox::DrawSelf() {
    StQtPortPainter painter;
    if (!painter.IsActive() || !HaveStyle()) return;
    Rect frame;
    CalcLocalFrameRect(frame);
    QStyleOptionGroupBox option;
    option.rect = StQtPortPainter::ToQRect(frame);
    option.palette = StQtPortPainter::PaletteFor(IsEnabled());
    option.state = IsEnabled() ? QStyle::State_Enabled : QStyle::State_None;
    // The check box part is left out, so the style draws just the frame and the title.
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    option.text = ToQString(mTitle);
    option.textAlignment = Qt::AlignLeft;
    option.lineWidth = 1;
    QApplication::style()->drawComplexControl(QStyle::CC_GroupBox, &option, &*painter);
}
