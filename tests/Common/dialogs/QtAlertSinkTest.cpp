// Alerts as Qt message boxes: the error alerts' texts, the texts and buttons
// of alerts with templates, and real boxes shown and answered while the
// event pump keeps running.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "CErr.h"
#include "DocumentTestSupport.h"
#include "MainThreadCall.h"
#include "QtAlertSink.h"
#include "ResourceStore.h"

// Checks alerts at two depths. MakeBox turns an AlertRequest into a QMessageBox that is never
// shown, so texts, icon and buttons can be read directly. The other tests raise an alert through
// CErr or CautionAlert while a QtAlertSink lives; that call does not return until the box is
// answered. The answer therefore comes from a single-shot timer started beforehand, which fires
// inside the box's own event loop and finds the box as the active modal widget.
TEST(QtAlerts, ErrorAlertsPutTheActionFirstAndTheNumberLast) {
    TestQtApp();
    struct Case {
        ResIDT id;
        std::vector<std::string> params;
        QString text;
        QString informative;
    };
    // The four parameters are action, reason, number label and number. Label and number join on a
    // line of their own under the reason, and nothing is added when they are empty. With no action
    // given, as in the 400 case, the reason moves up to be the main text.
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
        // The box belongs to the caller, so it is deleted at the end of each round.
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
    // Posted before the alert and not run by the test itself: it can only be done by the time of
    // the check if the queue is served while the box waits.
    PostToMainThread([&] { drained = true; });
    // Has to be set before DisplayError, which blocks. The 50 ms give the box time to come up.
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

// What happens while an alert waits is added under its own texts, the latest word replacing the one before.
TEST(QtAlerts, APostscriptGoesUnderTheShownAlertsTextsAndReplacesTheOneBefore) {
    TestQtApp();
    QtAlertSink sink;
    QString shown;
    QTimer::singleShot(50, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        sink.SetShownPostscript("1 more");
        sink.SetShownPostscript("2 more, caf\x8E");
        // Read while the box is still up, as the click below ends it.
        shown = box->informativeText();
        box->button(QMessageBox::Ok)->click();
    });
    CErr(dskFulErr, 0x01920002).DisplayError();
    // A blank line sets the postscript off from the alert's own text, and the Mac OS Roman byte 8E
    // arrives as an accented e.
    EXPECT_TRUE(shown.endsWith(QString::fromUtf8("\n\n2 more, caf\u00e9"))) << shown.toStdString();
    EXPECT_FALSE(shown.contains("1 more")) << shown.toStdString();
    EXPECT_GT(shown.size(), QString::fromUtf8("\n\n2 more, caf\u00e9").size()) << "the alert's own text went";
    sink.SetShownPostscript("after");  // no alert waits: nothing to add to
}

namespace {

// The alert templates of the test resources, in place while it lives.
struct AlertTemplates {
    // The resource root is global, so the destructor takes it back when the test ends, also when
    // an ASSERT leaves early.
    AlertTemplates() { ResourceStore::SetRoot(CORVANE_TEST_DATA "/alerts"); }
    ~AlertTemplates() { ResourceStore::SetRoot(""); }
};

// MakeBox's buttons carry their item number as a Qt property. Items count from 1, so 0 stands for
// no button, or for a button without the property.
int ItemOf(const QAbstractButton* button) { return button == nullptr ? 0 : button->property("alertItem").toInt(); }

}  // namespace

TEST(QtAlerts, ATemplateGivesItsTextsAndItsButtonsInOrderWithReturnAndEscapeChosenByName) {
    TestQtApp();
    AlertTemplates templates;
    struct Case {
        ResIDT id;
        QString text;
        QString informative;
        QStringList buttons;  // by the item each answers, from 1
        int escape;
        // Return answers the first item unless the template's button names lead to another choice,
        // as in the Remove All case.
        int defaultItem = 1;
    };
    // In the first case a caret before a percent sign, or before a 4, stays as it is, as the
    // parameters run from 0 to 3. Escape goes to Cancel where there is one, else to the button
    // that declines, such as Don't Keep or Stop; a lone button takes both Return and Escape. For
    // Remove All the default moves to Cancel, item 2.
    const std::vector<Case> cases = {
        {1000,
         QString::fromUtf8("Save \u201cNotes\u201d before it is saved for you?"),
         "Autosave needs a file for Notes; 50^% done ^4.",
         {QString::fromUtf8("Save\u2026"), "Turn Off Autosave"},
         2},
        {1008, "Replace the page?", "", {"Replace", QString::fromUtf8("Don\u2019t Replace"), "Cancel"}, 3},
        {1009, "Keep the changes?", "", {"Keep", "Don't Keep"}, 2},
        {1011, "Three", "", {"Retry", "Skip", "Stop"}, 3},
        {1010, "One button of its own", "", {"OK"}, 1},
        {1012, "Remove them all?", "", {"Remove All", "Cancel"}, 2, 2},
    };
    for (const Case& c : cases) {
        AlertRequest request;
        request.kind = AlertKind::Note;
        request.alertID = c.id;
        request.params[0] = "Notes";
        std::unique_ptr<QMessageBox> box(QtAlertSink::MakeBox(request));
        EXPECT_EQ(box->icon(), QMessageBox::Information) << c.id;
        EXPECT_EQ(box->text(), c.text) << c.id;
        EXPECT_EQ(box->informativeText(), c.informative) << c.id;
        // Qt lists a box's buttons in an order of its own, so each text is put at the place its
        // item number gives before the comparison.
        QStringList byItem(box->buttons().size());
        for (QAbstractButton* button : box->buttons()) {
            const int item = ItemOf(button);
            // Guards the index below: an item of 0 or one past the number of buttons stops the
            // test.
            ASSERT_TRUE(item >= 1 && item <= byItem.size()) << c.id;
            byItem[item - 1] = button->text();
        }
        EXPECT_EQ(byItem, c.buttons) << c.id;
        EXPECT_EQ(ItemOf(box->defaultButton()), c.defaultItem) << c.id;
        EXPECT_EQ(ItemOf(box->escapeButton()), c.escape) << c.id;
    }
}

TEST(QtAlerts, AShownTemplateAnswersTheButtonChosenByClickReturnOrEscape) {
    TestQtApp();
    AlertTemplates templates;
    QtAlertSink sink;
    struct Case {
        const char* how;
        std::function<void(QMessageBox&)> choose;
        SInt16 answer;
    };
    // Makes an action that sends the key to the box itself, so the box's own handling of Return
    // and Escape makes the choice.
    auto key = [](int k) {
        return [k](QMessageBox& box) {
            QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
            QApplication::sendEvent(&box, &press);
        };
    };
    // Finds the button by its item number and not by its text or its place in the row.
    auto click = [](int item) {
        return [item](QMessageBox& box) {
            for (QAbstractButton* button : box.buttons()) {
                if (ItemOf(button) == item) button->click();
            }
        };
    };
    // All answers are for template 1008: Replace is 1, Don't Replace 2 and Cancel 3. Closing the
    // window counts as Escape and so gives 3.
    const Case cases[] = {
        {"second button", click(2), 2},
        {"third button", click(3), 3},
        {"Return", key(Qt::Key_Return), 1},
        {"Escape", key(Qt::Key_Escape), 3},
        {"closed", [](QMessageBox& box) { box.close(); }, 3},
    };
    // Each way of answering gets a fresh box, and its timer is set before CautionAlert blocks.
    for (const Case& c : cases) {
        bool shown = false;
        QTimer::singleShot(20, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            shown = true;
            c.choose(*box);
        });
        EXPECT_EQ(CautionAlert(1008), c.answer) << c.how;
        // Without this, an answer given with no box on the screen could pass for the right one.
        EXPECT_TRUE(shown) << c.how;
    }
}
