#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <thread>

#include "EventPump.h"
#include "LApplication.h"
#include "LControl.h"
#include "LDialogBox.h"
#include "LPeriodical.h"
#include "MainThreadCall.h"
#include "StDialogHandler.h"
#include "Ticks.h"
#include "UReanimator.h"

namespace {

QApplication& DialogApp() {
    static int argc = 1;
    static char name[] = "powerplant_reader_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = QApplication::instance() != nullptr ? qApp : new QApplication(argc, argv);
    return *app;
}

struct DialogFixture : ::testing::Test {
    DialogFixture() {
        DialogApp();
        URegistrar::RegisterFrameworkClasses();
        UViewResources::SetFolder(READER_VIEWS);
    }
    MessageT RunUntilMessage(StDialogHandler& handler, int passes = 200) {
        for (int i = 0; i < passes; ++i) {
            if (MessageT m = handler.DoDialog()) return m;
        }
        return msg_Nothing;
    }
    void Key(LWindow* w, int key, const QString& text, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QKeyEvent e(QEvent::KeyPress, key, mods, text);
        QCoreApplication::sendEvent(w->GetWidget(), &e);
    }
    LApplication app;
};

struct Counter : LPeriodical {
    void SpendTime(const EventRecord&) override { ++count; }
    int count = 0;
};

struct ClickPane : LPane {
    using LPane::LPane;
    void ClickSelf(const SMouseDownEvent&) override { ++clicks; }
    int clicks = 0;
};

void Click(LWindow* w, int x, int y) {
    QWidget* widget = w->GetWidget();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, QPointF(x, y), widget->mapToGlobal(QPointF(x, y)), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &e);
    }
}

}  // namespace

TEST_F(DialogFixture, ReturnEscapeAndTheCloseBoxEndThePass) {
    StDialogHandler handler(110, &app);
    auto* dialog = dynamic_cast<LDialogBox*>(handler.GetDialog());
    ASSERT_NE(dialog, nullptr);
    // Keys reach the target, and the buttons take no press while hidden: without these the
    // passes below would only time out.
    ASSERT_TRUE(dialog->IsVisible());
    ASSERT_TRUE(dialog->IsActive());
    ASSERT_EQ(LCommander::GetTarget(), static_cast<LCommander*>(dialog));
    EXPECT_TRUE(dynamic_cast<LPushButton*>(dialog->FindPaneByID('OK  '))->IsDefaultButton());
    EXPECT_EQ(handler.DoDialog(), msg_Nothing);

    Key(dialog, Qt::Key_Return, "\r");
    EXPECT_EQ(RunUntilMessage(handler), msg_OK);
    Key(dialog, Qt::Key_Escape, QString(QChar(27)));
    EXPECT_EQ(RunUntilMessage(handler), msg_Cancel);
    Key(dialog, Qt::Key_Period, ".", Qt::ControlModifier);
    EXPECT_EQ(RunUntilMessage(handler), msg_Cancel);
    dialog->GetWidget()->close();
    EXPECT_EQ(RunUntilMessage(handler), msg_Cancel);
    EXPECT_FALSE(dialog->IsVisible());
}

TEST_F(DialogFixture, AMessageHeardBetweenPassesEndsTheNextPass) {
    // A caller polling the modifiers between passes pumps Qt and runs the main-thread calls:
    // a button pressed from there must not be lost to the next pass.
    StDialogHandler handler(110, &app);
    handler.SetSleepTime(0);
    auto* ok = dynamic_cast<LControl*>(handler.GetDialog()->FindPaneByID('OK  '));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(handler.DoDialog(), msg_Nothing);
    PostToMainThread([ok] { ok->SimulateHotSpotClick(1, 0); });
    GetCurrentKeyModifiers();
    EXPECT_EQ(handler.DoDialog(), msg_OK);
    EXPECT_EQ(handler.DoDialog(), msg_Nothing);  // answered once
}

TEST_F(DialogFixture, OnlyTheDialogAndFloatingWindowsTakeClicksWhileRepeatersRun) {
    auto* document = new LWindow(&app, Rect{300, 40, 400, 240},
                                 reinterpret_cast<const unsigned char*>("\x03"
                                                                        "Doc"));
    auto* palette = new LWindow(&app, Rect{300, 300, 400, 400},
                                reinterpret_cast<const unsigned char*>("\x03"
                                                                       "Pal"),
                                windAttr_Floating);
    // A utility window takes clicks only through the attachment a program puts on the loop.
    auto* utility = new LWindow(&app, Rect{420, 300, 520, 400},
                                reinterpret_cast<const unsigned char*>("\x03"
                                                                       "Utl"),
                                windAttr_Utility);
    SPaneInfo whole;
    whole.width = 100;
    whole.height = 100;
    whole.superView = document;
    auto* docPane = new ClickPane(whole);
    whole.superView = palette;
    auto* palettePane = new ClickPane(whole);
    whole.superView = utility;
    auto* utilityPane = new ClickPane(whole);
    document->Show();
    palette->Show();
    utility->Show();
    {
        StDialogHandler handler(110, &app);
        handler.SetSleepTime(0);
        Counter repeater;
        repeater.StartRepeating();
        Click(document, 10, 10);
        Click(palette, 10, 10);
        Click(utility, 10, 10);
        for (int i = 0; i < 5; ++i) handler.DoDialog();
        EXPECT_EQ(docPane->clicks, 0);
        EXPECT_EQ(palettePane->clicks, 1);
        EXPECT_EQ(utilityPane->clicks, 0);
        EXPECT_EQ(repeater.count, 5);
    }
    delete document;
    delete palette;
    delete utility;
}

namespace {

// An idler that needs time only at a deadline of its own.
struct Deadline : Counter {
    explicit Deadline(UInt32 inTicks) : ticks(inTicks) {}
    UInt32 TicksUntilWanted() override { return ticks; }
    UInt32 ticks;
};

// Passes of a dialog with nothing to do, until inDone; a pass may also end for whatever Qt
// delivers meanwhile, so the passes are counted, not timed.
template <class Done>
int PassesUntil(StDialogHandler& handler, Done inDone) {
    int passes = 0;
    while (!inDone() && passes < 1000) {
        handler.DoDialog();
        ++passes;
    }
    return passes;
}

}  // namespace

// At rest a pass sleeps as the application's step does, until work comes: no naps of a few ticks.
TEST_F(DialogFixture, AtRestAPassSleepsUntilACallFromAnotherThread) {
    StDialogHandler handler(110, &app);
    app.SetSleepTime(0);
    for (int i = 0; i < 3; ++i) handler.DoDialog();  // whatever showing the dialog left queued
    app.SetSleepTime(UEventPump::kSleepForever);
    Deadline resting(LPeriodical::kNoDeadline);
    resting.StartIdling();

    std::atomic<bool> ran{false};
    std::thread poster([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        PostToMainThread([&] { ran = true; });
    });
    const int passes = PassesUntil(handler, [&] { return ran.load(); });
    poster.join();
    EXPECT_TRUE(ran);
    EXPECT_LE(passes, 3) << "the dialog loop woke without cause while it waited";
}

// A periodical's deadline, or the loop's own, ends the sleep in time, though the handler and the
// application would let it sleep ten seconds.
TEST_F(DialogFixture, APassEndsByTheSoonestDeadline) {
    struct Case {
        const char* name;
        bool periodical;
    };
    for (const Case c : {Case{"a periodical's", true}, Case{"the loop's own", false}}) {
        SCOPED_TRACE(c.name);
        StDialogHandler handler(110, &app);
        app.SetSleepTime(0);
        for (int i = 0; i < 3; ++i) handler.DoDialog();
        app.SetSleepTime(600);
        handler.SetSleepTime(600);
        constexpr UInt32 kDue = 30;
        Deadline soon(kDue);
        if (c.periodical) soon.StartIdling();
        const UInt32 due = TickCount() + kDue;
        QElapsedTimer timer;
        timer.start();
        const int passes = PassesUntil(handler, [&] {
            if (!c.periodical) handler.WakeBy(due);
            return SInt32(TickCount() - due) >= 0;
        });
        EXPECT_LT(timer.elapsed(), 5000) << "the pass slept past the deadline";
        EXPECT_LE(passes, 3) << "the dialog loop woke before the deadline without cause";
        if (c.periodical) {
            EXPECT_GE(soon.count, 1);
        }
    }
}
