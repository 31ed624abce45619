/*
 * Keeps an edit field's text as Mac OS Roman bytes in mText and lets a Qt line edit work on it
 * while the field is the target. BeTarget opens the line edit with the stored text, limit and
 * selection; a user's edit is filtered back into mText and broadcast; DontBeTarget takes the text,
 * then gives the line edit up. The mLineEdit pointer doubles as the editing flag: SetDescriptor,
 * SetMaxChars and SetPasswordEntry store their value first and pass it on only when it is not
 * null.
 */
#include "LEditText.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>

#include "LStream.h"
#include "LView.h"
#include "LWindow.h"
#include "LWindowWidget.h"
#include "MacRoman.h"
#include "StQtPortPainter.h"
#include "TextUtils.h"
#include "UTextTraits.h"

namespace {

QString ToQString(const std::string& inBytes) { return QString::fromStdString(MacRoman::ToUtf8(inBytes)); }

// Hands the keys that belong to the framework back to the window.
class KeyForwarder : public QObject {
public:
    explicit KeyForwarder(QWidget* inWindowWidget) : mWindowWidget(inWindowWidget) {}
    // The window gets a copy of the listed keys, and returning true keeps the original from the
    // line edit. Returning false leaves other keys and events to the line edit as usual.
    bool eventFilter(QObject*, QEvent* inEvent) override {
        if (inEvent->type() != QEvent::KeyPress && inEvent->type() != QEvent::KeyRelease) {
            return false;
        }
        auto* key = static_cast<QKeyEvent*>(inEvent);
        switch (key->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Escape:
            case Qt::Key_Tab:
            case Qt::Key_Backtab: {
                QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat());
                QCoreApplication::sendEvent(mWindowWidget, &copy);
                return true;
            }
            default:
                return false;
        }
    }

private:
    QWidget* mWindowWidget;
};

// The climb starts at the superview, so a pane without one gives null, as does a topmost view that
// is no LWindow. Callers have to test the result.
LWindow* WindowOf(const LPane* inPane) {
    LView* top = inPane->GetSuperView();
    while (top != nullptr && top->GetSuperView() != nullptr) top = top->GetSuperView();
    return dynamic_cast<LWindow*>(top);
}

}  // namespace

LEditText::LEditText(const SPaneInfo& inPaneInfo, ConstStringPtr inText, SInt16 inMaxChars, ResIDT inTraits,
                     MessageT inValueMessage)
    : LPane(inPaneInfo),
      mText(inText != nullptr ? PString::ToString(inText) : std::string()),
      mMaxChars(inMaxChars),
      mTextTraitsID(inTraits),
      mValueMessage(inValueMessage) {}

LEditText::LEditText(LStream* inStream) : LPane(inStream) {
    Str255 text;
    inStream->ReadPString(text);
    mText = PString::ToString(text);
    *inStream >> mMaxChars >> mTextTraitsID >> mValueMessage;
}

// This body runs before the members are destroyed, so the key forwarder still exists while the
// line edit goes.
LEditText::~LEditText() { delete mLineEdit; }

const std::string& LEditText::GetText() const {
    TakeTextFromEditor();
    return mText;
}

// Works from const getters because mText is mutable. Without an open line edit mText is already
// the current text and stays as it is.
void LEditText::TakeTextFromEditor() const {
    if (mLineEdit != nullptr) {
        mText = MacRoman::FromUtf8(mLineEdit->text().toStdString());
    }
}

StringPtr LEditText::GetDescriptor(Str255 outDescriptor) const {
    PString::Assign(outDescriptor, GetText());
    return outDescriptor;
}

void LEditText::SetDescriptor(ConstStringPtr inDescriptor) {
    // One byte is one character here, so cutting bytes cuts characters: with a limit of 5,
    // "Settings" becomes "Setti". A negative limit counts as 0 and empties the text.
    mText = PString::ToString(inDescriptor).substr(0, std::size_t(std::max<SInt16>(0, mMaxChars)));
    if (mLineEdit != nullptr) {
        // A text set by code does not emit textEdited, so neither the key filter nor the value
        // message comes into play.
        mLineEdit->setText(ToQString(mText));
    }
    Refresh();
}

void LEditText::SetMaxChars(SInt16 inMaxChars) {
    mMaxChars = inMaxChars;
    if (mLineEdit != nullptr) mLineEdit->setMaxLength(inMaxChars);
}

void LEditText::SelectAll() {
    // SelectAll and SetSelection each cancel the other's waiting request, so the last call decides
    // what is selected when editing starts.
    mSelectionStart = -1;
    if (mLineEdit != nullptr)
        mLineEdit->selectAll();
    else
        mSelectAllOnEdit = true;
}

void LEditText::SetSelection(SInt16 inStart, SInt16 inEnd) {
    mSelectAllOnEdit = false;
    mSelectionStart = std::max<SInt16>(inStart, 0);
    // An end before the start is raised to it: 5 and 2 become 5 and 5, a selection of length 0.
    mSelectionEnd = std::max(inEnd, mSelectionStart);
    if (mLineEdit != nullptr) {
        mLineEdit->setSelection(mSelectionStart, mSelectionEnd - mSelectionStart);
        // Already applied, so it must not be applied again by the next BeTarget.
        mSelectionStart = -1;
    }
}

void LEditText::SetPasswordEntry(bool inPassword) {
    mPasswordEntry = inPassword;
    if (mLineEdit != nullptr) mLineEdit->setEchoMode(inPassword ? QLineEdit::Password : QLineEdit::Normal);
    Refresh();
}

void LEditText::DrawSelf() {
    Rect frame;
    CalcLocalFrameRect(frame);
    {
        // The block ends the painter's life before the text below is drawn through the port.
        StQtPortPainter painter;
        if (painter.IsActive() && qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
            QStyleOptionFrame option;
            option.rect = StQtPortPainter::ToQRect(frame);
            option.state = (IsEnabled() ? QStyle::State_Enabled : QStyle::State_None) | QStyle::State_Sunken;
            option.lineWidth = 1;
            option.palette = StQtPortPainter::PaletteFor(IsEnabled());
            QApplication::style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &*painter);
        }
    }
    Rect inner = frame;
    ::InsetRect(&inner, 4, 3);
    UTextTraits::SetPortTextTraits(mTextTraitsID);
    // 0xA5 is the bullet in Mac OS Roman.
    const std::string shown = mPasswordEntry ? std::string(mText.size(), char(0xA5)) : mText;
    UTextDrawing::DrawWithJustification(reinterpret_cast<const unsigned char*>(shown.data()), SInt32(shown.size()),
                                        inner, teFlushLeft);
}

void LEditText::ClickSelf(const SMouseDownEvent&) {
    if (!IsTarget()) {
        SwitchTarget(this);
    }
}

bool LEditText::ObeyCommand(CommandT inCommand, void* ioParam) {
    // The answer tells whether tabbing may stop at this field; the target is not switched here.
    if (inCommand == msg_TabSelect) {
        return IsEnabled() && IsVisible();
    }
    if (inCommand == cmd_SelectAll) {
        SelectAll();
        return true;
    }
    return LCommander::ObeyCommand(inCommand, ioParam);
}

void LEditText::PlaceEditor() {
    LWindow* window = WindowOf(this);
    if (window == nullptr || mLineEdit == nullptr) return;
    // The cast relies on the window's widget being an LWindowWidget.
    auto* widget = static_cast<LWindowWidget*>(window->GetWidget());
    Rect frame;
    CalcPortFrameRect(frame);
    // The frame is in port coordinates, while the line edit is placed in the widget, whose content
    // begins at ContentTop. With a frame top of 40 and a content top of 24, the line edit goes to
    // 64.
    mLineEdit->setGeometry(frame.left, frame.top + widget->ContentTop(), frame.right - frame.left,
                           frame.bottom - frame.top);
}

void LEditText::BeTarget() {
    LWindow* window = WindowOf(this);
    // An editor already open is kept. A line edit also needs a full QApplication, so without one
    // the field can be the target and still have no editor.
    if (window == nullptr || mLineEdit != nullptr ||
        qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        return;
    }
    QWidget* widget = window->GetWidget();
    mLineEdit = new QLineEdit(widget);
    mLineEdit->setMaxLength(mMaxChars);
    if (mPasswordEntry) mLineEdit->setEchoMode(QLineEdit::Password);
    mLineEdit->setText(ToQString(mText));
    mKeyForwarder = std::make_unique<KeyForwarder>(widget);
    mLineEdit->installEventFilter(mKeyForwarder.get());
    // The whole text is filtered again after an edit, not just the new character, so pasted text
    // passes the filter too.
    QObject::connect(mLineEdit, &QLineEdit::textEdited, [this](const QString& inText) {
        // Characters the filter refuses, or that Mac OS Roman cannot hold, are taken out again.
        std::string kept;
        for (UInt8 ch : MacRoman::FromUtf8(inText.toStdString())) {
            // A '?' byte is kept only if the edited text itself contains a '?'; otherwise it
            // stands for a character that Mac OS Roman lacks.
            if (ch != '?' || inText.contains(QLatin1Char('?'))) {
                if (!mKeyFilter || mKeyFilter(ch)) kept.push_back(char(ch));
            }
        }
        // Setting the text moves the cursor to the end, so it is done only when something was
        // removed.
        if (ToQString(kept) != inText) {
            mLineEdit->setText(ToQString(kept));
        }
        // Stored before the broadcast, so a listener finds the new text. The message carries this
        // field, not a pointer to a value.
        mText = kept;
        if (mValueMessage != 0) BroadcastMessage(mValueMessage, this);
    });
    PlaceEditor();
    mLineEdit->show();
    mLineEdit->setFocus();
    // Comes after setText, which would clear a selection. The request is used up here, so a later
    // editing session does not repeat it.
    if (mSelectAllOnEdit) {
        mLineEdit->selectAll();
        mSelectAllOnEdit = false;
    } else if (mSelectionStart >= 0) {
        mLineEdit->setSelection(mSelectionStart, mSelectionEnd - mSelectionStart);
        mSelectionStart = -1;
    }
}

void LEditText::DontBeTarget() {
    if (mLineEdit == nullptr) {
        return;
    }
    // Must come first, while mLineEdit still points to the editor.
    TakeTextFromEditor();
    mLineEdit->removeEventFilter(mKeyForwarder.get());
    mLineEdit->hide();
    // Deferred because this can run while the line edit is still handling an event, such as a
    // forwarded Tab.
    mLineEdit->deleteLater();
    mLineEdit = nullptr;
    mKeyForwarder.reset();
    if (LWindow* window = WindowOf(this)) window->GetWidget()->setFocus();
    Refresh();
}

void LEditText::EnableSelf() {
    if (mLineEdit != nullptr) mLineEdit->setEnabled(true);
    Refresh();
}

void LEditText::DisableSelf() {
    if (mLineEdit != nullptr) mLineEdit->setEnabled(false);
    Refresh();
}

void LEditText::HideSelf() {
    // Giving the target up to the super commander closes the editor, which would otherwise stay
    // visible over a hidden field.
    if (IsTarget()) {
        SwitchTarget(GetSuperCommander());
    }
}
