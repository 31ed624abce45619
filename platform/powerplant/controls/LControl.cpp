/*
 * Implements the controls of a window and draws them with Qt's style, while clicks and values
 * follow the Mac framework's model. ClickSelf tracks the mouse and ends in HotSpotResult, which
 * each kind of control overrides to change its value or just report it. Value changes pass through
 * SetValue, which clamps, redraws and broadcasts; code that assigns mValue directly does so to
 * stay silent. Stream constructors read fields in a fixed order, base class first, so each derived
 * one continues where its base stopped.
 */
#include "LControl.h"

#include <QApplication>
#include <QIcon>
#include <QMenu>
#include <QPen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionHeader>
#include <QStyleOptionToolButton>
#include <QSvgRenderer>
#include <algorithm>
#include <cstring>

#include "EventPump.h"
#include "LControlImp.h"
#include "LStream.h"
#include "MacRoman.h"
#include "ResourceStore.h"
#include "StQtPortPainter.h"
#include "TextUtils.h"

namespace {

// A null pointer counts as an empty title.
std::string FromPString(ConstStringPtr inText) { return inText != nullptr ? PString::ToString(inText) : std::string(); }

QString ToQString(const std::string& inBytes) { return QString::fromStdString(MacRoman::ToUtf8(inBytes)); }

// Takes one Pascal string from the stream, so it has to be called exactly where the title stands
// in the data.
std::string ReadTitle(LStream* inStream) {
    Str255 title;
    inStream->ReadPString(title);
    return FromPString(title);
}

// The state flags every control shares in Qt's style.
QStyle::State StateOf(const LControl& inControl) {
    QStyle::State state = QStyle::State_None;
    if (inControl.IsEnabled()) state |= QStyle::State_Enabled;
    if (inControl.IsActive()) state |= QStyle::State_Active;
    // Sunken and raised exclude each other; callers add further flags such as on or off.
    if (inControl.IsPressed())
        state |= QStyle::State_Sunken;
    else
        state |= QStyle::State_Raised;
    return state;
}

// Null when the running application is not a QApplication, since there is no widget style then;
// the drawing methods test for it and draw nothing.
QStyle* Style() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr ? QApplication::style() : nullptr;
}

// Push buttons and check boxes: Qt's style draws them in the local frame.
void DrawButtonInStyle(const LControl& inControl, QStyle::ControlElement inElement, QStyle::State inExtraState,
                       bool inDefault, const std::string& inTitle) {
    // The painter has to stay alive until the last drawing call of the method.
    StQtPortPainter painter;
    QStyle* style = Style();
    if (!painter.IsActive() || style == nullptr) {
        return;
    }
    Rect frame;
    inControl.CalcLocalFrameRect(frame);
    QStyleOptionButton option;
    option.rect = StQtPortPainter::ToQRect(frame);
    option.state = StateOf(inControl) | inExtraState;
    if (inDefault) option.features |= QStyleOptionButton::DefaultButton;
    option.text = ToQString(inTitle);
    option.palette = StQtPortPainter::PaletteFor(inControl.IsEnabled());
    style->drawControl(inElement, &option, &*painter);
}

}  // namespace

// ---- LControl ---------------------------------------------------------------------

LControl::LControl(const SPaneInfo& inPaneInfo, MessageT inValueMessage, SInt32 inValue, SInt32 inMin, SInt32 inMax)
    : LPane(inPaneInfo), mValueMessage(inValueMessage), mValue(inValue), mMinValue(inMin), mMaxValue(inMax) {}

// The order of these four fields is the stream format; derived controls read their title after
// them.
LControl::LControl(LStream* inStream) : LPane(inStream) {
    *inStream >> mValueMessage >> mValue >> mMinValue >> mMaxValue;
}

void LControl::SetValue(SInt32 inValue) {
    // std::clamp needs a lower bound no greater than the upper. If the limits cross, say 5 and 0,
    // the upper one counts as 5 and the value becomes 5.
    inValue = std::clamp(inValue, mMinValue, std::max(mMinValue, mMaxValue));
    // An unchanged value sends no message, which also ends the loop when a listener sets the same
    // value back.
    if (inValue == mValue) {
        return;
    }
    mValue = inValue;
    Refresh();
    BroadcastValueMessage();
}

void LControl::SetMinValue(SInt32 inMin) {
    // The limit is stored before SetValue runs, because SetValue clamps against it.
    mMinValue = inMin;
    if (mValue < inMin) SetValue(inMin);
}

void LControl::SetMaxValue(SInt32 inMax) {
    mMaxValue = inMax;
    // With limits 1 and 5 and value 4, a new maximum of 2 brings the value to 2 and broadcasts it;
    // a value already within the limit sends nothing.
    if (mValue > inMax) SetValue(inMax);
}

StringPtr LControl::GetDescriptor(Str255 outDescriptor) const {
    PString::Assign(outDescriptor, mTitle);
    return outDescriptor;
}

void LControl::SetDescriptor(ConstStringPtr inDescriptor) {
    mTitle = FromPString(inDescriptor);
    Refresh();
}

void LControl::BroadcastValueMessage() {
    if (mValueMessage != msg_Nothing) {
        // Listeners get the address of a local copy: it is valid only during the call, and writing
        // to it leaves mValue alone.
        SInt32 value = mValue;
        BroadcastMessage(mValueMessage, &value);
    }
}

// The plain control reports its value without changing it, as a push button needs.
void LControl::HotSpotResult(SInt16) { BroadcastValueMessage(); }

// Draws at once instead of waiting for an update event, so a press shows while the mouse is still
// being tracked.
void LControl::DrawNow() {
    if (FocusDraw()) {
        DrawSelf();
    }
}

// Shows the control pressed for the given ticks, then acts as a real click would. The result comes
// last, when the control already looks released.
void LControl::SimulateHotSpotClick(SInt16 inHotSpot, UInt32 inTicks) {
    mPressed = true;
    DrawNow();
    UEventPump::PauseFor(UEventPump::TicksToMs(inTicks));
    mPressed = false;
    DrawNow();
    HotSpotResult(inHotSpot);
}

void LControl::ClickSelf(const SMouseDownEvent& inMouseDown) {
    // Pressed while the mouse stays inside; acts when it is let go inside.
    Point local = inMouseDown.whereLocal;
    Rect frame;
    CalcLocalFrameRect(frame);
    mPressed = true;
    DrawNow();
    while (StillDown()) {
        // Focus is set again on each pass because GetMouse answers in the coordinates of the
        // current port.
        FocusDraw();
        GetMouse(&local);
        const bool inside = PtInRect(local, &frame);
        // Redraws only when the mouse crosses the edge, not on each pass.
        if (inside != mPressed) {
            mPressed = inside;
            DrawNow();
        }
    }
    // Released and redrawn before the action, so the control does not look stuck while listeners
    // work.
    mPressed = false;
    DrawNow();
    // Tests the last position sampled; if the loop never ran, that is the press itself. Letting go
    // outside cancels the click.
    if (PtInRect(local, &frame)) {
        HotSpotResult(1);
    }
}

// ---- Push button and check box ----------------------------------------------------

LPushButton::LPushButton(const SPaneInfo& inPaneInfo, MessageT inValueMessage, ConstStringPtr inTitle)
    : LControl(inPaneInfo, inValueMessage) {
    mTitle = FromPString(inTitle);
}

LPushButton::LPushButton(LStream* inStream) : LControl(inStream) { mTitle = ReadTitle(inStream); }

void LPushButton::SetDefaultButton(bool inDefault) {
    // Redraws only on a real change.
    if (inDefault != mIsDefault) {
        mIsDefault = inDefault;
        Refresh();
    }
}

void LPushButton::DrawSelf() {
    DrawButtonInStyle(*this, QStyle::CE_PushButton, QStyle::State_None, mIsDefault, mTitle);
}

LCheckBox::LCheckBox(const SPaneInfo& inPaneInfo, MessageT inValueMessage, SInt32 inValue, ConstStringPtr inTitle)
    : LControl(inPaneInfo, inValueMessage, inValue, 0, 1) {
    mTitle = FromPString(inTitle);
}

LCheckBox::LCheckBox(LStream* inStream) : LControl(inStream) {
    mTitle = ReadTitle(inStream);
    // A check box is 0 or 1 whatever limits the stream carried.
    mMinValue = 0;
    mMaxValue = 1;
}

// SetValue sends the message, so the base method is not called as well. Any value other than 0
// turns to 0.
void LCheckBox::HotSpotResult(SInt16) { SetValue(mValue == 0 ? 1 : 0); }

void LCheckBox::DrawSelf() {
    DrawButtonInStyle(*this, QStyle::CE_CheckBox, mValue != 0 ? QStyle::State_On : QStyle::State_Off, false, mTitle);
}

// ---- Radio and bevel buttons --------------------------------------------------------

LRadioButton::LRadioButton(LStream* inStream) : LControl(inStream) {
    mTitle = ReadTitle(inStream);
    mMinValue = 0;
    mMaxValue = 1;
}

// A click can only switch it on. On a button already chosen SetValue sees no change and sends
// nothing; clearing the others is left to code outside the button.
void LRadioButton::HotSpotResult(SInt16) { SetValue(1); }

void LRadioButton::DrawSelf() {
    DrawButtonInStyle(*this, QStyle::CE_RadioButton, mValue != 0 ? QStyle::State_On : QStyle::State_Off, false, mTitle);
}

// The picture number follows the title, which the radio button's constructor has already read.
LPictureButton::LPictureButton(LStream* inStream) : LRadioButton(inStream) { *inStream >> mPictureID; }

// Its listeners may have left what it stands for without its value changing (a view that starts with another
// tool than the palette shows): choosing it again must reach them although its value stays.
void LPictureButton::HotSpotResult(SInt16 inHotSpot) {
    if (mValue != 0) {
        BroadcastValueMessage();
    } else {
        LRadioButton::HotSpotResult(inHotSpot);
    }
}

void LPictureButton::DrawSelf() {
    StQtPortPainter painter;
    QStyle* style = Style();
    if (!painter.IsActive() || style == nullptr) return;
    Rect frame;
    CalcLocalFrameRect(frame);
    QStyleOptionToolButton option;
    option.rect = StQtPortPainter::ToQRect(frame);
    option.state = StateOf(*this) | QStyle::State_AutoRaise;
    // A chosen button is drawn pushed in even when the mouse is not on it.
    if (mValue != 0) option.state |= QStyle::State_On | QStyle::State_Sunken;
    option.palette = StQtPortPainter::PaletteFor(IsEnabled());
    painter->fillRect(option.rect, option.palette.button());
    style->drawPrimitive(QStyle::PE_PanelButtonTool, &option, &*painter);
    if (mValue != 0) {
        // The chosen tool is marked in the theme's selection colour, plain to see from across a room.
        painter->setPen(QPen(option.palette.highlight(), 2));
        painter->drawRoundedRect(QRectF(option.rect).adjusted(1, 1, -1, -1), 3, 3);
    }
    Handle picture = ::GetResource(FourCC("svg "), mPictureID);
    if (picture == nullptr) return;
    // QByteArray copies the bytes, so the resource can be released before the picture is rendered.
    QSvgRenderer renderer(QByteArray(*picture, ::GetHandleSize(picture)));
    ::ReleaseResource(picture);
    renderer.setAspectRatioMode(Qt::KeepAspectRatio);
    // A margin of a sixth of the shorter side, at least 4: a 32 by 24 button gets 4, a 60 by 60
    // one gets 10.
    const int inset = std::max(4, std::min(option.rect.width(), option.rect.height()) / 6);
    // Set after the panel is drawn, so only the picture fades.
    if (!IsEnabled()) painter->setOpacity(0.35);
    renderer.render(&*painter, QRectF(option.rect.adjusted(inset, inset, -inset, -inset)));
}

LBevelButton::LBevelButton(LStream* inStream) : LControl(inStream) {
    mTitle = ReadTitle(inStream);
    *inStream >> mTextOffset;
}

void LBevelButton::SetContentIcon(const std::string& inIconName) {
    // From here on DrawSelf paints the icon and no longer the title.
    mContentType = kControlContentIconRef;
    mIconName = inIconName;
    Refresh();
}

void LBevelButton::DrawSelf() {
    StQtPortPainter painter;
    QStyle* style = Style();
    if (!painter.IsActive() || style == nullptr) return;
    Rect frame;
    CalcLocalFrameRect(frame);
    if (mContentType == kControlContentIconRef) {
        QStyleOptionToolButton option;
        option.rect = StQtPortPainter::ToQRect(frame);
        option.state = StateOf(*this) | QStyle::State_Raised;
        if (mPressed) option.state |= QStyle::State_Sunken;
        option.palette = StQtPortPainter::PaletteFor(IsEnabled());
        style->drawPrimitive(QStyle::PE_PanelButtonBevel, &option, &*painter);
        // Used when the icon theme has no icon of that name.
        const QIcon fallback = style->standardIcon(QStyle::SP_DialogHelpButton);
        const QIcon icon = QIcon::fromTheme(QString::fromStdString(mIconName), fallback);
        // Leaves 3 units on each side of the shorter dimension but does not go below 8: a 30 by 20
        // button gets an icon of 14.
        const int side = std::max(8, std::min(option.rect.width(), option.rect.height()) - 6);
        // The 1 is added because QRect's centre rounds down for even sizes. At the origin, 30 wide
        // with an icon of 14 gives 14 - 7 + 1 = 8, which leaves 8 on both sides.
        const QRect place(option.rect.center().x() - side / 2 + 1, option.rect.center().y() - side / 2 + 1, side, side);
        icon.paint(&*painter, place, Qt::AlignCenter, IsEnabled() ? QIcon::Normal : QIcon::Disabled);
        return;
    }
    QStyleOptionHeader option;
    option.rect = StQtPortPainter::ToQRect(frame);
    option.state = StateOf(*this);
    option.palette = StQtPortPainter::PaletteFor(IsEnabled());
    style->drawControl(QStyle::CE_HeaderSection, &option, &*painter);
    // Moved only after the background is drawn, so the offset indents the title and not the header
    // itself.
    option.rect.adjust(mTextOffset, 0, 0, 0);
    option.text = ToQString(mTitle);
    option.textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    style->drawControl(QStyle::CE_HeaderLabel, &option, &*painter);
}

// ---- Popup button -----------------------------------------------------------------

LPopupButton::LPopupButton(const SPaneInfo& inPaneInfo, MessageT inValueMessage, ConstStringPtr inTitle)
    : LControl(inPaneInfo, inValueMessage, 0, 0, 0) {
    mTitle = FromPString(inTitle);
}

LPopupButton::LPopupButton(LStream* inStream) : LControl(inStream) {
    mTitle = ReadTitle(inStream);
    SInt16 count = 0;
    *inStream >> count;
    for (SInt16 i = 0; i < count; ++i) {
        mItems.push_back(ReadTitle(inStream));
    }
    // Items are numbered from 1, and 0 means none, so the limits from the stream give way to the
    // item count.
    mMaxValue = SInt32(mItems.size());
    mMinValue = mItems.empty() ? 0 : 1;
    // A stored value of 0 with three items becomes 1, and 7 becomes 3; without items it is 0.
    // Nothing is broadcast during construction.
    mValue = std::clamp(mValue, mMinValue, mMaxValue);
}

void LPopupButton::AppendItem(ConstStringPtr inText) {
    mItems.push_back(FromPString(inText));
    mMinValue = 1;
    mMaxValue = SInt32(mItems.size());
    // The first item added becomes the chosen one, set directly and so without a message.
    if (mValue < 1) mValue = 1;
}

StringPtr LPopupButton::GetMenuItemText(SInt32 inItem, Str255 outText) const {
    // A number outside the list gives an empty text.
    const std::string text = inItem >= 1 && inItem <= CountItems() ? mItems[std::size_t(inItem - 1)] : std::string();
    PString::Assign(outText, text);
    return outText;
}

void LPopupButton::DeleteAllItems() {
    mItems.clear();
    // Back to the empty state without a broadcast; listeners are not told that the choice is gone.
    mMinValue = mMaxValue = mValue = 0;
    Refresh();
}

void LPopupButton::DrawSelf() {
    StQtPortPainter painter;
    QStyle* style = Style();
    if (!painter.IsActive() || style == nullptr) {
        return;
    }
    Rect frame;
    CalcLocalFrameRect(frame);
    QStyleOptionComboBox option;
    // Complex controls lay their parts out from (0, 0).
    painter->translate(frame.left, frame.top);
    option.rect = QRect(0, 0, frame.right - frame.left, frame.bottom - frame.top);
    option.state = StateOf(*this);
    option.palette = StQtPortPainter::PaletteFor(IsEnabled());
    // An empty list has value 0 and shows a blank label.
    option.currentText = mValue >= 1 && mValue <= CountItems() ? ToQString(mItems[std::size_t(mValue - 1)]) : QString();
    style->drawComplexControl(QStyle::CC_ComboBox, &option, &*painter);
    style->drawControl(QStyle::CE_ComboBoxLabel, &option, &*painter);
}

// Replaces the base class's press tracking, since the menu follows the mouse itself.
void LPopupButton::ClickSelf(const SMouseDownEvent& inMouseDown) {
    if (mItems.empty() || qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        return;
    }
    QMenu menu;
    for (std::size_t i = 0; i < mItems.size(); ++i) {
        // A "-" item is a separator line; it keeps its place in the numbering.
        if (mItems[i] == "-") {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(ToQString(mItems[i]));
        // Each action carries its item number, so separators do not shift the result: in "A", "-",
        // "B", choosing B gives 3.
        action->setData(int(i + 1));
        action->setCheckable(true);
        action->setChecked(SInt32(i + 1) == mValue);
    }
    // The event's position is in global coordinates, as QMenu::exec expects, so the menu opens at
    // the click.
    Point global = inMouseDown.macEvent.where;
    // A nested Qt loop: framework events queue up meanwhile and are dispatched afterwards.
    QAction* chosen = menu.exec(QPoint(global.h, global.v));
    // Null when the menu was dismissed; the value then stays. Choosing the item already ticked
    // also sends nothing, because SetValue sees no change.
    if (chosen != nullptr) {
        SetValue(chosen->data().toInt());
    }
}

// The qualified call runs the pane's own Refresh even when the control overrides it.
void LControlImp::RefreshControlPane(LControl& inControl) { inControl.LPane::Refresh(); }
