// Alerts shown as Qt message boxes. An alert with a template in the
// resources shows its texts (^0 to ^3 filled in) and its buttons, and
// answers the number of the button chosen; Return picks the first, Escape
// a "Cancel" or "Don't ..." button, else the last. Without a template, the
// error alerts 400 (a message, and the number of an error without a text
// of its own) and 401 (the same with the action that failed) are stop
// alerts, others show their texts in order, with one OK button.
// The box is modal to the application, but the wait pumps Qt through the
// event pump, so drawing and main-thread calls go on; windows are
// deactivated around it. Installed while it lives.
#pragma once

#include <QPointer>
#include <QString>

#include "AlertSink.h"

class QMessageBox;

class QtAlertSink : public AlertSink {
public:
    QtAlertSink();
    ~QtAlertSink() override;
    QtAlertSink(const QtAlertSink&) = delete;
    QtAlertSink& operator=(const QtAlertSink&) = delete;

    SInt16 ShowAlert(const AlertRequest& inRequest) override;
    void SetShownPostscript(const std::string& inPostscript) override;

    // The box for a request, not yet shown (what ShowAlert opens).
    static QMessageBox* MakeBox(const AlertRequest& inRequest);

private:
    AlertSink* mPrevious;
    // The innermost box that waits for its click, and its informative text without a postscript.
    QPointer<QMessageBox> mShown;
    QString mShownInformative;
};
