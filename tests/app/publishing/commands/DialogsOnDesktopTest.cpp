// Dialogs on a large desktop with a window manager (openbox): each opens
// centred on the window it serves, a dialog over a dialog on that dialog, and
// the save dialog says which document it saves.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QRect>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "AppOnDesktop.h"
#include "CCorvaneDoc.h"
#include "CFtpLoginDialog.h"
#include "CStdProgress.h"
#include "CWindow.h"
#include "DocumentMessages.h"
#include "FrameworkMessages.h"
#include "LControl.h"
#include "LPeriodical.h"
#include "LWindow.h"

namespace {

using namespace std::chrono_literals;

// A window as the X server shows it: its place and size, once it is mapped.
std::optional<QRect> ShownGeometry(const ProgramTest::XSession& inSession, WId inWindow) {
    const std::string info = inSession.Output("xwininfo -id " + std::to_string(inWindow));
    if (info.find("Map State: IsViewable") == std::string::npos) return std::nullopt;
    const auto field = [&](const char* name) {
        const size_t at = info.find(name);
        int value = 0;
        return at != std::string::npos && std::sscanf(info.c_str() + at + std::string(name).size(), "%d", &value) == 1
                   ? std::optional<int>(value)
                   : std::nullopt;
    };
    const auto x = field("Absolute upper-left X:"), y = field("Absolute upper-left Y:");
    const auto width = field("Width:"), height = field("Height:");
    if (!x || !y || !width || !height) return std::nullopt;
    return QRect(*x, *y, *width, *height);
}

LWindow* WindowWith(const char (&inPane)[5]) {
    for (LWindow* window : LWindow::GetWindowList())
        if (window->IsVisible() && window->FindPaneByID(FourCC(inPane)) != nullptr) return window;
    return nullptr;
}

void Press(LWindow& inWindow, const char (&inButton)[5]) {
    dynamic_cast<LControl*>(inWindow.FindPaneByID(FourCC(inButton)))->SimulateHotSpotClick(1, 0);
}

// The user at the desktop, from inside the dialog loops: each step is tried once a pass until it answers
// that it is done. Past the limit every dialog still open is cancelled, so a test never hangs in one.
class DesktopUser : public LPeriodical {
public:
    explicit DesktopUser(std::vector<std::function<bool()>> inSteps)
        : mSteps(std::move(inSteps)), mDeadline(std::chrono::steady_clock::now() + 30s) {
        StartRepeating();
    }
    void SpendTime(const EventRecord&) override {
        if (std::chrono::steady_clock::now() > mDeadline) {
            timedOut = true;
            if (LWindow* dialog = WindowWith("Cncl")) Press(*dialog, "Cncl");
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* chooser = qobject_cast<QFileDialog*>(widget); chooser != nullptr && chooser->isVisible())
                    chooser->reject();
            return;
        }
        if (mNext < mSteps.size() && mSteps[mNext]()) ++mNext;
    }
    bool Finished() const { return mNext == mSteps.size(); }
    bool timedOut = false;

private:
    std::vector<std::function<bool()>> mSteps;
    size_t mNext = 0;
    std::chrono::steady_clock::time_point mDeadline;
};

class DialogsOnDesktop : public ProgramTest::AppOnDesktop {
protected:
    DialogsOnDesktop() : AppOnDesktop({"Xvfb", "openbox", "xwininfo"}, 1920, 1080) {}

    CCorvaneDoc& StartWithItsWindowShown() {
        Start().StartUp();
        Idle();
        CCorvaneDoc* doc = CCorvaneDocApp::FindFrontDoc();
        EXPECT_NE(doc, nullptr);
        RunUntil([&] { return Shown(*doc->GetDocWindow()).has_value(); }, 20s);
        return *doc;
    }
    std::optional<QRect> Shown(const LWindow& inWindow) const {
        return ShownGeometry(*mSession, inWindow.GetWidget()->winId());
    }
    // A step that waits for the window holding inPane to show and notes where it shows.
    std::function<bool()> NoteWhere(const char (&inPane)[5], std::optional<QRect>& outPlace) {
        return [this, &inPane, &outPlace] {
            LWindow* window = WindowWith(inPane);
            if (window != nullptr) outPlace = Shown(*window);
            return outPlace.has_value();
        };
    }
    static std::function<bool()> PressIn(const char (&inPane)[5], const char (&inButton)[5]) {
        return [&inPane, &inButton] {
            LWindow* window = WindowWith(inPane);
            if (window != nullptr) Press(*window, inButton);
            return window != nullptr;
        };
    }
};

// Middles apart by at most a pixel each way: the halves of an odd size round.
void ExpectCentredOn(const std::optional<QRect>& inWindow, const std::optional<QRect>& inOn, const char* inWhat) {
    ASSERT_TRUE(inWindow && inOn) << inWhat << " did not show";
    EXPECT_LE(std::abs(inWindow->center().x() - inOn->center().x()), 1) << inWhat << " across";
    EXPECT_LE(std::abs(inWindow->center().y() - inOn->center().y()), 1) << inWhat << " down";
}

TEST_F(DialogsOnDesktop, PublishAndItsServerDialogOpenCentredOnTheWindowTheyServe) {
    CCorvaneDoc& doc = StartWithItsWindowShown();
    const std::optional<QRect> main = Shown(*doc.GetDocWindow());
    std::optional<QRect> publish, server;
    DesktopUser user({NoteWhere("HorP", publish), PressIn("HorP", "Corv"), PressIn("HorP", "Choo"),
                      NoteWhere("SerN", server), PressIn("SerN", "Cncl"), PressIn("HorP", "Cncl")});
    doc.ProcessCommand(cmd_Publish);
    EXPECT_FALSE(user.timedOut);
    ExpectCentredOn(publish, main, "Publish");
    ExpectCentredOn(server, publish, "FTP Server");
}

TEST_F(DialogsOnDesktop, MailLoginAndProgressOpenCentredOnTheDocumentWindow) {
    CCorvaneDoc& doc = StartWithItsWindowShown();
    const std::optional<QRect> main = Shown(*doc.GetDocWindow());

    std::optional<QRect> mail, login;
    DesktopUser mailUser({NoteWhere("pMai", mail), PressIn("pMai", "Cncl")});
    doc.ProcessCommand(cmd_Mail);
    EXPECT_FALSE(mailUser.timedOut);
    ExpectCentredOn(mail, main, "Mail Pages");

    DesktopUser loginUser({NoteWhere("Pswd", login), PressIn("Pswd", "Cncl")});
    std::string userName, password;
    CFtpLoginDialog::AskForLogin(&doc, "host.example", APublishHost::ELogin::kNeeded, userName, password);
    EXPECT_FALSE(loginUser.timedOut);
    ExpectCentredOn(login, main, "FTP Login");

    CStdProgress progress(10.0, "Publishing");
    std::optional<QRect> shown;
    ASSERT_TRUE(RunUntil(
        [&] {
            progress.Increment(0);
            if (progress.IsShown()) shown = Shown(*progress.GetWindow());
            return shown.has_value();
        },
        20s));
    ExpectCentredOn(shown, main, "the progress window");
}

TEST_F(DialogsOnDesktop, TheSaveDialogIsTitledAfterTheDocument) {
    CCorvaneDoc& doc = StartWithItsWindowShown();
    QString title;
    DesktopUser user({[&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* chooser = qobject_cast<QFileDialog*>(widget);
            if (chooser == nullptr || !chooser->isVisible()) continue;
            title = chooser->windowTitle();
            chooser->reject();
            return true;
        }
        return false;
    }});
    doc.ProcessCommand(cmd_SaveAs);
    EXPECT_FALSE(user.timedOut);
    EXPECT_EQ(title.toStdString(), "Save \u201cUntitled\u201d");
}

}  // namespace
