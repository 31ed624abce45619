// Error alerts as Qt message boxes: their texts, and a real box shown and
// dismissed while the event pump keeps running.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>

#include "../documents/DocumentTestSupport.h"
#include "CErr.h"
#include "MainThreadCall.h"
#include "QtAlertSink.h"

TEST(QtAlerts, ErrorAlertsPutTheActionFirstAndTheNumberLast) {
    TestQtApp();
    struct Case {
        ResIDT id;
        std::vector<std::string> params;
        QString text;
        QString informative;
    };
    const std::vector<Case> cases = {
        {401,
         {"The document could not be saved.", "The disk is full.", "", ""},
         "The document could not be saved.",
         "The disk is full."},
        {401,
         {"The document could not be saved.", "An error occurred.", "Error number:", "-5000"},
         "The document could not be saved.",
         "An error occurred.\nError number: -5000"},
        {400, {"", "bad pane id: 'Prog' (1349676903)", "", ""}, "bad pane id: 'Prog' (1349676903)", ""},
        {401, {"Caf\x8E", "x", "", ""}, QString::fromUtf8("Caf\u00e9"), "x"},  // Mac OS Roman becomes UTF-8
    };
    for (const Case& c : cases) {
        AlertRequest request;
        request.kind = AlertKind::Stop;
        request.alertID = c.id;
        for (int i = 0; i < 4; ++i) request.params[i] = c.params[size_t(i)];
        std::unique_ptr<QMessageBox> box(QtAlertSink::MakeBox(request));
        EXPECT_EQ(box->icon(), QMessageBox::Critical);
        EXPECT_EQ(box->text(), c.text);
        EXPECT_EQ(box->informativeText(), c.informative);
    }
}

TEST(QtAlerts, AnErrorReportShowsABoxUntilItIsDismissedAndTheQueueKeepsDraining) {
    TestQtApp();
    QtAlertSink sink;
    QString shown;
    bool drained = false;
    PostToMainThread([&] { drained = true; });
    QTimer::singleShot(50, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shown = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    CErr(dskFulErr, 0x01920002).DisplayError();
    EXPECT_EQ(shown, "The document could not be saved.");
    EXPECT_TRUE(drained);
}
