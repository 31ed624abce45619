/*
 * Shows an alert as a message box and waits in the event pump until a button, a close or a general
 * stop ends the wait. MakeBox builds the box from a template or from the raw parameters and stores
 * an item number on each button as a property; ShowAlert reads that property back as its answer.
 * Alerts can nest, so the box being shown and its text are saved before each wait and put back
 * after it. SetShownPostscript works on the innermost box only.
 */
#include "QtAlertSink.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include "AlertSink.h"
#include "EventPump.h"
#include "LApplication.h"
#include "LWindow.h"
#include "MacRoman.h"
#include "ResourceStore.h"
#include "UDesktop.h"

namespace {

// Each button carries the item number the alert answers when it is chosen.
constexpr char kItemProperty[] = "alertItem";

QString Text(const std::string& inMacRoman) { return QString::fromStdString(MacRoman::ToUtf8(inMacRoman)); }

QMessageBox::Icon IconOf(AlertKind inKind) {
    switch (inKind) {
        case AlertKind::Stop:
            return QMessageBox::Critical;
        case AlertKind::Caution:
            return QMessageBox::Warning;
        case AlertKind::Note:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

// A "Cancel" button first, else one that declines ("Don't ..."), else the last.
std::size_t EscapeIndex(const std::vector<std::string>& inButtons) {
    // Two full passes, so "Cancel" wins wherever it stands: Save, Don't Save, Cancel gives index
    // 2, while Save, Don't Save gives 1.
    for (std::size_t i = 0; i < inButtons.size(); ++i) {
        if (inButtons[i] == "Cancel") return i;
    }
    for (std::size_t i = 0; i < inButtons.size(); ++i) {
        const QString name = Text(inButtons[i]);
        // The resource text may carry a straight or a curly apostrophe.
        if (name.startsWith(QStringLiteral("Don't")) || name.startsWith(QString::fromUtf8("Don\u2019t"))) return i;
    }
    return inButtons.size() - 1;
}

void UseTemplate(QMessageBox& ioBox, const SAlertTemplate& inAlert, const AlertRequest& inRequest) {
    ioBox.setText(Text(ReplaceAlertParams(inAlert.text, inRequest)));
    ioBox.setInformativeText(Text(ReplaceAlertParams(inAlert.informative, inRequest)));
    const std::size_t escape = EscapeIndex(inAlert.buttons);
    for (std::size_t i = 0; i < inAlert.buttons.size(); ++i) {
        QMessageBox::ButtonRole role = QMessageBox::ActionRole;
        // The first button keeps the accept role even when it is also the escape button, as with a
        // single button; setEscapeButton below still marks it.
        if (i == 0) {
            role = QMessageBox::AcceptRole;
        } else if (i == escape) {
            role = QMessageBox::RejectRole;
        }
        QPushButton* button = ioBox.addButton(Text(inAlert.buttons[i]), role);
        // Item numbers count from 1, so index 0 answers 1.
        button->setProperty(kItemProperty, int(i + 1));
        if (SInt16(i + 1) == inAlert.defaultItem) ioBox.setDefaultButton(button);
        if (i == escape) ioBox.setEscapeButton(button);
    }
}

}  // namespace

// SetAlertSink returns the sink it replaces, which the destructor puts back; nested sinks must
// therefore be destroyed in reverse order of their creation.
QtAlertSink::QtAlertSink() : mPrevious(SetAlertSink(this)) {}

QtAlertSink::~QtAlertSink() { SetAlertSink(mPrevious); }

QMessageBox* QtAlertSink::MakeBox(const AlertRequest& inRequest) {
    const std::string* p = inRequest.params;
    // Above the front window and placed by it; modal to the whole program all the same.
    const LWindow* owner = LWindow::FetchFrontOwner();
    auto* box = new QMessageBox(owner != nullptr ? owner->GetWidget() : nullptr);
    box->setIcon(IconOf(inRequest.kind));
    box->setWindowTitle(QApplication::applicationDisplayName());
    SAlertTemplate alert;
    if (ResourceStore::GetAlertTemplate(inRequest.alertID, alert)) {
        UseTemplate(*box, alert, inRequest);
        return box;
    }
    // The number and the fourth parameter share one line, with a space only when both are there.
    QString number = Text(p[2]);
    if (!p[3].empty()) number += (number.isEmpty() ? "" : " ") + Text(p[3]);
    if (inRequest.alertID == kErrorAlertWithAction) {
        // What failed first, then why.
        box->setText(Text(p[0]));
        box->setInformativeText(number.isEmpty() ? Text(p[1]) : Text(p[1]) + "\n" + number);
    } else if (inRequest.alertID == kErrorAlertNoAction) {
        box->setText(Text(p[1]));
        box->setInformativeText(number);
    } else {
        QStringList texts;
        for (int i = 0; i < 4; ++i) {
            if (!p[i].empty()) texts << Text(p[i]);
        }
        box->setText(texts.isEmpty() ? QString() : texts.takeFirst());
        box->setInformativeText(texts.join("\n"));
    }
    box->setStandardButtons(QMessageBox::Ok);
    // The OK button needs the property too, as ShowAlert reads the answer from it.
    box->button(QMessageBox::Ok)->setProperty(kItemProperty, 1);
    return box;
}

SInt16 QtAlertSink::ShowAlert(const AlertRequest& inRequest) {
    // Without a Qt application nothing can be shown, so the first item is answered at once.
    if (QApplication::instance() == nullptr) return 1;
    StDesktopDeactivator deactivator;
    // The box deletes itself on closing, and the QPointer then turns null instead of dangling.
    QPointer<QMessageBox> box = MakeBox(inRequest);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::ApplicationModal);
    bool done = false;
    // Closed without a button (by the window manager), the alert answers as Escape would.
    SInt16 answer = 1;
    if (QAbstractButton* escape = box->escapeButton()) answer = SInt16(escape->property(kItemProperty).toInt());
    // The handlers write to locals of this call, so the box must be closed before the function
    // returns.
    QObject::connect(box, &QMessageBox::buttonClicked,
                     [&answer](QAbstractButton* button) { answer = SInt16(button->property(kItemProperty).toInt()); });
    QObject::connect(box, &QMessageBox::finished, [&done](int) { done = true; });
    // An alert raised during the wait replaces these, and its own call restores them, so a later
    // postscript goes to the right box.
    const QPointer<QMessageBox> outer = mShown;
    const QString outerInformative = mShownInformative;
    mShown = box;
    mShownInformative = box->informativeText();
    box->open();
    {
        const LApplication::StWaitForAnswer waiting;
        // A general stop of answers ends the wait with the box still open; it is closed below and
        // the answer set so far is returned.
        UEventPump::PumpWhile([&] { return !done && !box.isNull() && !LApplication::AreAnswersStopped(); });
    }
    if (!box.isNull() && !done) box->close();
    mShown = outer;
    mShownInformative = outerInformative;
    return answer;
}

void QtAlertSink::SetShownPostscript(const std::string& inPostscript) {
    if (mShown.isNull()) return;
    const QString postscript = Text(inPostscript);
    // Built from the stored text each time, so a second postscript replaces the first instead of
    // piling up.
    mShown->setInformativeText(mShownInformative.isEmpty() ? postscript : mShownInformative + "\n\n" + postscript);
}
