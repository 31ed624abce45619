// Corvane started by the README's run command on a Wayland desktop (weston):
// the script picks the Wayland platform itself, the document window comes
// up, and Ctrl+F fills the whole output, the desktop's panel included.
#include <gtest/gtest.h>

#include <QImage>
#include <chrono>
#include <thread>

#include "ProgramRun.h"
#include "TempFolder.h"
#include "WestonSession.h"

namespace {

using namespace ProgramTest;

constexpr int kWidth = 1024, kHeight = 768, kPanelHeight = 32;
constexpr char kDocumentTitle[] = "Untitled \u2014 Corvane";

// How many pixels of a strip across the output are as the empty desktop showed them.
int SameAsDesktop(const QImage& inShot, const QImage& inDesktop, int inTop, int inHeight) {
    int same = 0;
    for (int y = inTop; y < inTop + inHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) same += inShot.pixel(x, y) == inDesktop.pixel(x, y);
    }
    return same;
}

QImage Shot(const WestonSession& inSession) { return QImage(QString::fromStdString(inSession.Screenshot().string())); }

TEST(WaylandDesktopRun, TheRunScriptStartsCorvaneOnWaylandAndFullScreenFillsTheOutput) {
    WestonSession session(kWidth, kHeight, WestonSession::EXServer::None, WestonSession::ELog::MessagesAndProtocol);
    if (!session.Ready()) GTEST_SKIP() << session.WhyNot();
    const QImage desktop = Shot(session);
    ASSERT_EQ(desktop.size(), QSize(kWidth, kHeight));
    TempFolder folder("corvane-wayland-run-test");
    std::filesystem::create_directories(folder.Path() / "home" / "config");
    std::map<std::string, std::string> environment = session.QtEnvironment();
    environment["QT_QPA_PLATFORM"] = "";  // the script's to choose
    environment["HOME"] = (folder.Path() / "home").string();
    environment["XDG_CONFIG_HOME"] = (folder.Path() / "home" / "config").string();
    environment["DBUS_SESSION_BUS_ADDRESS"] = "";
    RunningProgram corvane({CORVANE_RUN_SCRIPT, "--no-build", "--no-sim", "--build-dir", CORVANE_BUILD_DIR},
                           EnvironmentWith(environment), folder.Path());
    ASSERT_TRUE(corvane.Started());

    // The document window shows in the middle part of the desktop.
    bool shown = false;
    for (int i = 0; i < 100 && !shown && !corvane.Exited(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        shown = SameAsDesktop(Shot(session), desktop, kPanelHeight, kHeight - kPanelHeight) <
                (kHeight - kPanelHeight) * kWidth * 97 / 100;
    }
    ASSERT_TRUE(shown) << "no window on the Wayland desktop: " << corvane.ErrorSoFar();
    // The presenter waits for the document window, after the splash, and types into it.
    bool focused = false;
    for (int i = 0; i < 100 && !focused && !corvane.Exited(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        focused = session.KeyboardGivenAfterTitle(kDocumentTitle);
    }
    ASSERT_TRUE(focused) << "the document window did not get the keyboard: " << corvane.ErrorSoFar();

    session.Key("ctrl+f");
    // A little may match by chance (the same colour in the same place), not the panel or the desktop's edge.
    constexpr int kByChance = kWidth * kPanelHeight / 20;
    int panelLeft = kWidth * kPanelHeight;
    int bottomLeft = kWidth * kPanelHeight;
    for (int i = 0; i < 50 && (panelLeft >= kByChance || bottomLeft >= kByChance) && !corvane.Exited(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const QImage shot = Shot(session);
        panelLeft = SameAsDesktop(shot, desktop, 0, kPanelHeight);
        bottomLeft = SameAsDesktop(shot, desktop, kHeight - kPanelHeight, kPanelHeight);
    }
    EXPECT_LT(panelLeft, kByChance) << "the panel still shows over the full-screen board";
    EXPECT_LT(bottomLeft, kByChance) << "the bottom of the output is not covered";
    EXPECT_FALSE(corvane.Exited()) << corvane.ErrorSoFar();
}

}  // namespace
