/*
 * Turns alert requests into Qt message boxes and waits for each to close before returning. The
 * constructor installs the sink and remembers the one it replaced, which the destructor puts back,
 * so nested sinks must be destroyed in reverse order. ShowAlert gets its box from MakeBox and
 * pumps events until the box is finished or gone.
 */
#include "QtAlertSink.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <exception>

#include "EventPump.h"
#include "MacRoman.h"
#include "UDesktop.h"

namespace {

constexpr ResIDT kErrorAlert = 400;
constexpr ResIDT kErrorAlertWithAction = 401;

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

}  // namespace

QtAlertSink::QtAlertSink() : mPrevious(SetAlertSink(this)) {}

QtAlertSink::~QtAlertSink() { SetAlertSink(mPrevious); }

QMessageBox* QtAlertSink::MakeBox(const AlertRequest& inRequest) {
    const std::string* p = inRequest.params;
    auto* box = new QMessageBox;
    box->setIcon(IconOf(inRequest.kind));
    box->setWindowTitle(QApplication::applicationDisplayName());
    QString number = Text(p[2]);
    // The two parts are joined by a space only when both have text, so "12" and "" give "12"
    // without a trailing blank.
    if (!p[3].empty()) number += (number.isEmpty() ? "" : " ") + Text(p[3]);
    if (inRequest.alertID == kErrorAlertWithAction) {
        // What failed first, then why.
        box->setText(Text(p[0]));
        box->setInformativeText(number.isEmpty() ? Text(p[1]) : Text(p[1]) + "\n" + number);
    } else if (inRequest.alertID == kErrorAlert) {
        box->setText(Text(p[1]));
        box->setInformativeText(number);
    } else {
        // The first text that is not empty becomes the main text, and the rest follow one to a
        // line.
        QStringList texts;
        for (int i = 0; i < 4; ++i) {
            if (!p[i].empty()) texts << Text(p[i]);
        }
        box->setText(texts.isEmpty() ? QString() : texts.takeFirst());
        box->setInformativeText(texts.join("\n"));
    }
    box->setStandardButtons(QMessageBox::Ok);
    return box;
}

SInt16 QtAlertSink::ShowAlert(const AlertRequest& inRequest) {
    if (QApplication::instance() == nullptr) return 1;
    StDesktopDeactivator deactivator;
    // The box deletes itself on closing, possibly inside the pump, so the guarded pointer lets the
    // loop notice that it has gone.
    QPointer<QMessageBox> box = MakeBox(inRequest);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::ApplicationModal);
    bool done = false;
    QObject::connect(box, &QMessageBox::finished, [&done](int) { done = true; });
    box->open();
    std::exception_ptr later;
    while (!done && !box.isNull()) {
        try {
            UEventPump::PumpQt(16);
        } catch (...) {
            // An error from elsewhere while the alert is up waits for the next framework step.
            if (!later) later = std::current_exception();
        }
    }
    // Only the first error is kept, and it is rethrown inside the guard, so the caller still gets
    // its answer of 1.
    if (later) UEventPump::RunGuarded([later] { std::rethrow_exception(later); });
    return 1;
}
