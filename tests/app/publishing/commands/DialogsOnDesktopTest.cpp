// Dialogs on a large desktop with a window manager (openbox): each opens
// centred on the window it serves, a dialog over a dialog on that dialog, the
// save dialog says which document it saves, and a small dialog's title bar
// shows its whole title.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QRect>
#include <QTimer>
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
#include "ImageWriterSettings.h"
#include "LControl.h"
#include "LPeriodical.h"
#include "LWindow.h"
#include "QtImageSettingsDialog.h"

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
        CCorvaneDoc* doc = CCorvaneDoc::FindFrontDoc();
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

// The width of the title's text in a window's title bar as the window manager drew it on the screen: the light
// pixels of the active title between the window's icon and its buttons.
int TitleTextWidth(const ProgramTest::XSession& inSession, const std::string& inFile, WId inWindow) {
    const std::optional<QRect> client = ShownGeometry(inSession, inWindow);
    const std::string extents = inSession.Output("xprop -id " + std::to_string(inWindow) + " _NET_FRAME_EXTENTS");
    int left = 0, right = 0, top = 0, bottom = 0;
    const size_t at = extents.find('=');
    if (!client || at == std::string::npos ||
        std::sscanf(extents.c_str() + at + 1, "%d, %d, %d, %d", &left, &right, &top, &bottom) != 4)
        return -1;
    inSession.Output("import -window root '" + inFile + "'");
    const QImage shot(QString::fromStdString(inFile));
    constexpr int kIcon = 24, kButtons = 66;  // the title bar's layout: icon, label, three buttons
    int first = -1, last = -1;
    for (int x = client->left() + kIcon; x < client->right() - kButtons; ++x)
        for (int y = client->top() - top; y < client->top(); ++y) {
            const QRgb pixel = shot.pixel(x, y);
            if (qRed(pixel) < 230 || qGreen(pixel) < 230 || qBlue(pixel) < 230) continue;
            if (first < 0) first = x;
            last = x;
        }
    return first < 0 ? 0 : last - first + 1;
}

TEST_F(DialogsOnDesktop, TheImageOptionsDialogShowsItsWholeTitle) {
    StartWithItsWindowShown();
    // As the program names itself: the desktop's title bars show the name after each window's title.
    QGuiApplication::setApplicationDisplayName("Corvane");
    const std::string file = (mHome / "screen.png").string();
    // The same title on a window wide enough for any title bar.
    QWidget wide;
    wide.setWindowTitle("JPEG Options");
    wide.setGeometry(0, 600, 900, 100);
    wide.show();
    int whole = -1;
    ASSERT_TRUE(RunUntil(
        [&] {
            if (!ShownGeometry(*mSession, wide.winId())) return false;
            // The active title's text is the light one measured.
            if (!wide.isActiveWindow()) {
                mSession->Output("xdotool windowactivate " + std::to_string(wide.winId()));
                return false;
            }
            whole = TitleTextWidth(*mSession, file, wide.winId());
            return whole > 0;
        },
        20s));
    wide.hide();
    ASSERT_GT(whole, 40) << "the wide window's title is not where it is looked for";

    int drawn = -1;
    QTimer user;
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    QObject::connect(&user, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QDialog*>(widget);
            if (dialog == nullptr || !dialog->isVisible()) continue;
            // A dialog that never comes up active is given up, so the test never hangs in it.
            if (std::chrono::steady_clock::now() > deadline) dialog->reject();
            if (!ShownGeometry(*mSession, dialog->winId())) return;
            if (!dialog->isActiveWindow()) {
                mSession->Output("xdotool windowactivate " + std::to_string(dialog->winId()));
                return;
            }
            drawn = TitleTextWidth(*mSession, file, dialog->winId());
            dialog->reject();
        }
    });
    user.start(300);
    const QtImageSettingsDialog dialogs;  // as the desktop session installs it
    ImageWriterSettings settings;
    RequestImageSettings("JPEG", {true, true}, settings);
    EXPECT_LE(std::abs(drawn - whole), 2) << "the title shows " << drawn << " of its " << whole << " pixels";
}

}  // namespace
