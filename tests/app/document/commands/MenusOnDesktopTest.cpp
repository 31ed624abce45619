// The menus from the keyboard, in the running program on a desktop with a
// window manager (Xvfb with openbox): Alt with a title's underlined letter
// opens that menu, and F10 the first one, as in the desktop's other programs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <chrono>
#include <string>

#include "AppOnDesktop.h"
#include "CCorvaneDoc.h"
#include "CWindow.h"

namespace {

using namespace std::chrono_literals;

class MenusOnDesktop : public ProgramTest::AppOnDesktop {
protected:
    MenusOnDesktop() : AppOnDesktop({"Xvfb", "openbox", "xdotool"}) {}

    // The title of the menu that is open (its mnemonic mark taken out), empty when none is.
    static QString OpenMenu() {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return menu == nullptr ? QString() : menu->title().remove(QChar(u'&'));
    }
};

TEST_F(MenusOnDesktop, AltWithATitlesLetterOrF10OpensTheMenu) {
    // As the run loop does: the menu bar first, then the first window, which installs it as it is made.
    Start().MakeMenuBar();
    mApp->StartUp();
    Idle();
    CCorvaneDoc* doc = CCorvaneDoc::FindFrontDoc();
    ASSERT_NE(doc, nullptr);
    QWidget* widget = doc->GetDocWindow()->GetWidget();
    ASSERT_TRUE(RunUntil([&] { return widget->isVisible(); }, 20s));
    const std::string window = std::to_string(widget->winId());
    struct Case {
        const char* keys;
        const char* menu;
    };
    for (const Case& c : {Case{"alt+f", "File"}, Case{"alt+e", "Edit"}, Case{"alt+b", "Board"}, Case{"alt+v", "View"},
                          Case{"F10", "Corvane"}}) {
        SCOPED_TRACE(c.keys);
        mSession->Output("xdotool windowactivate --sync " + window + " key --clearmodifiers " + c.keys);
        EXPECT_TRUE(RunUntil([&] { return OpenMenu() == c.menu; }, 10s)) << OpenMenu().toStdString();
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        ASSERT_TRUE(RunUntil([] { return QApplication::activePopupWidget() == nullptr; }, 10s));
    }
}

}  // namespace
