// The application's own texts in the menus it is started with, and the About box it shows.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <functional>
#include <utility>
#include <vector>

#include "AppTestSupport.h"
#include "CCorvaneDoc.h"
#include "CPenList.h"
#include "CSplashHandler.h"
#include "CWhiteboard.h"
#include "FrameworkMessages.h"
#include "LMenuBar.h"
#include "MacRoman.h"

namespace {

// Checks the About item's text after start-up, then opens the About box in a running application
// and dismisses it in four different ways. The box is found through the window list, and the
// events are sent straight to its widget, so no real mouse or keyboard is needed. After each way
// the box must be gone, the live page still without pens and a document still in front.
class AboutItem : public AppTest::AppFixture {};

TEST_F(AboutItem, TakesItsTextFromTheApplicationsStringsAtStartUp) {
    Make();
    ASSERT_TRUE(mApp->ReadyToRun());
    mApp->MakeMenuBar();
    mApp->Initialize();
    LMenuBar* bar = LMenuBar::GetCurrentMenuBar();
    ASSERT_NE(bar, nullptr);
    std::vector<std::string> texts;
    for (const SMenu& menu : bar->GetMenus()) {
        for (const SMenuItem& item : menu.items) {
            if (item.command == cmd_About) texts.push_back(MacRoman::ToUtf8(item.text));
        }
    }
    EXPECT_EQ(texts, std::vector<std::string>{"About Corvane\u2026"});
}

// How a presenter dismisses the About box; none of them leaves ink on the board beneath it.
class AboutBox : public AppTest::AppFixture {
protected:
    // Walks the window list for a splash screen that is visible. A hidden one does not count, so a
    // nullptr answer means closed as the user sees it, even where the object still exists.
    static CSplashScreen* Shown() {
        for (LWindow* window : LWindow::GetWindowList()) {
            if (auto* splash = dynamic_cast<CSplashScreen*>(window); splash != nullptr && splash->IsVisible()) {
                return splash;
            }
        }
        return nullptr;
    }
    void Pump() { Passes(5); }
};

TEST_F(AboutBox, ClosesOnAClickReturnEscapeOrItsCloseBoxAndNoClickReachesTheBoard) {
    using Dismiss = std::function<void(QWidget&)>;
    // Makes a dismissal from a key and its text. The returned function keeps copies of both, since
    // it runs long after this call has ended. It sends the press without a release.
    auto key = [](int inKey, const char* inText) {
        return [=](QWidget& widget) {
            QKeyEvent press(QEvent::KeyPress, inKey, Qt::NoModifier, QString::fromLatin1(inText));
            QCoreApplication::sendEvent(&widget, &press);
        };
    };
    const std::vector<std::pair<const char*, Dismiss>> ways = {
        {"click",
         [](QWidget& widget) {
             const QPointF middle(widget.width() / 2.0, widget.height() / 2.0);
             for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                 // Qt reports the buttons still held after the event, so the release carries none
                 // while the press carries the left one.
                 const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
                 QMouseEvent event(type, middle, widget.mapToGlobal(middle), Qt::LeftButton, held, Qt::NoModifier);
                 QCoreApplication::sendEvent(&widget, &event);
             }
         }},
        {"Return", key(Qt::Key_Return, "\r")},
        {"Escape", key(Qt::Key_Escape, "\x1b")},
        {"close box", [](QWidget& widget) { widget.close(); }},
    };
    Start().StartUp();
    Idle();
    // One reference serves the whole loop, so ink left by an earlier way would also show in the
    // later ones.
    CPenList& live = mApp->GetWhiteboard()->GetLivePage();
    for (const auto& [name, dismiss] : ways) {
        ASSERT_TRUE(mApp->ProcessCommand(cmd_About));
        Pump();
        CSplashScreen* about = Shown();
        ASSERT_NE(about, nullptr) << name;
        dismiss(*about->GetWidget());
        Pump();
        // The window is looked up afresh, because the pointer from before may no longer be valid
        // once the box is dismissed.
        EXPECT_EQ(Shown(), nullptr) << name << " left the About box open";
        EXPECT_TRUE(live.GetPens().empty()) << name << " reached the board";
        // Dismissing the box must not close the document behind it as well.
        EXPECT_NE(CCorvaneDoc::FindFrontDoc(), nullptr);
    }
    QuitAndEnd();
}

}  // namespace
