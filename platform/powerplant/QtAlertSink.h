// Alerts shown as Qt message boxes. The error alerts 400 (a message, and
// the number of an error without a text of its own) and 401 (the same with
// the action that failed) are stop alerts; others show their texts in order.
// The box is modal to the application, but the wait pumps Qt through the
// event pump, so drawing and main-thread calls go on; windows are
// deactivated around it. Installed while it lives.
#pragma once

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

    // The box for a request, not yet shown (what ShowAlert opens).
    static QMessageBox* MakeBox(const AlertRequest& inRequest);

private:
    AlertSink* mPrevious;
};
