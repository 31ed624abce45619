// One weston for a whole test program that runs Corvane in-process on it. It
// is made before the program's Qt, which takes its platform once, at its
// start; at the end the program's Qt goes first, or it takes the compositor's
// end for its own failure. With a bus of its own, the program's session bus is
// a private one, where a test puts the desktop services it fakes. AppOnWeston
// is the fixture of a test of the program there.
#pragma once

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QString>
#include <QWidget>
#include <QWindow>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "AppTestSupport.h"
#include "CCorvaneDoc.h"
#include "CCorvaneDocApp.h"
#include "CWindow.h"
#include "DisplayList.h"
#include "LWindow.h"
#include "PrivateBus.h"
#include "ProductIdentity.h"
#include "WestonSession.h"

namespace AppTest {

class WestonForTheProgram : public ::testing::Environment {
public:
    enum class EBus { Session, Private };

    // Registers the compositor with the test program; call it once, at namespace scope.
    static const ::testing::Environment* Register(int inWidth, int inHeight, EBus inBus = EBus::Session,
                                                  WestonSession::ELog inLog = WestonSession::ELog::Messages) {
        return ::testing::AddGlobalTestEnvironment(new WestonForTheProgram(inWidth, inHeight, inBus, inLog));
    }

    void SetUp() override {
        if (mBusKind == EBus::Private) sBus = std::make_unique<PrivateBus>();
        sSession = std::make_unique<WestonSession>(mWidth, mHeight, WestonSession::EXServer::None, mLog);
        if (!WhyNot().empty()) return;
        if (sBus != nullptr) setenv("DBUS_SESSION_BUS_ADDRESS", sBus->Address().toUtf8().constData(), 1);
        sSession->UseInThisProcess();
        setenv("QT_QPA_PLATFORM", "wayland", 1);
        Qt();
        // As main names the program to Qt, which ends window titles in that name.
        QGuiApplication::setApplicationDisplayName(QString::fromStdString(ProductIdentity::Get().mName));
        mMadeQt = true;
    }
    void TearDown() override {
        if (mMadeQt) delete &Qt();
        sSession.reset();
        sBus.reset();
    }

    static WestonSession& Desktop() { return *sSession; }
    // The private bus; nullptr where the program uses the session's.
    static PrivateBus* Bus() { return sBus.get(); }
    // Why the program's tests cannot run here; empty when they can.
    static std::string WhyNot() {
        if (!sSession->Ready()) return sSession->WhyNot();
        if (sBus != nullptr && sBus->Address().isEmpty()) return "dbus-daemon is not available";
        return {};
    }

private:
    WestonForTheProgram(int inWidth, int inHeight, EBus inBus, WestonSession::ELog inLog)
        : mWidth(inWidth), mHeight(inHeight), mBusKind(inBus), mLog(inLog) {}

    int mWidth, mHeight;
    EBus mBusKind;
    WestonSession::ELog mLog;
    bool mMadeQt = false;
    static inline std::unique_ptr<WestonSession> sSession;
    static inline std::unique_ptr<PrivateBus> sBus;
};

// The program on the weston of WestonForTheProgram, with one display the size of its output, on the real clock.
class AppOnWeston : public AppFixture {
protected:
    void SetUp() override {
        if (const std::string whyNot = WestonForTheProgram::WhyNot(); !whyNot.empty()) GTEST_SKIP() << whyNot;
        if (QGuiApplication::platformName() != QLatin1String("wayland")) GTEST_SKIP() << "no Qt Wayland platform";
        mUseFakeClock = false;
        mDisplays.emplace();
        const WestonSession& desktop = WestonForTheProgram::Desktop();
        mScreen = mDisplays->AddDisplay(Rect{0, 0, SInt16(desktop.Height()), SInt16(desktop.Width())}, true);
        AppFixture::SetUp();
    }
    void TearDown() override {
        AppFixture::TearDown();
        mDisplays.reset();
    }

    // Started as the run loop starts it, with its menu bar, which takes the Command keys; the new document once
    // the compositor has given its window the keyboard, else nullptr.
    CCorvaneDoc* StartWithFocusedDocument() {
        Make().MakeMenuBar();
        mApp->SetSleepTime(6);  // the loop wakes now and then, so that a deadline passes on a quiet program too
        if (!mApp->ReadyToRun()) return nullptr;
        mApp->Initialize();
        mApp->StartUp();
        Idle();
        CCorvaneDoc* doc = CCorvaneDoc::FindFrontDoc();
        if (doc == nullptr || !RunUntil([&] { return HasFocus(doc->GetDocWindow()); }, std::chrono::seconds(20)))
            return nullptr;
        return doc;
    }
    // What the output shows, taken while the program runs.
    QImage ShotWhileRunning() {
        const std::filesystem::path shot = WestonForTheProgram::Desktop().ScreenshotWhile(
            [&](const auto& inTaken) { RunUntil(inTaken, std::chrono::seconds(20)); });
        return QImage(QString::fromStdString(shot.string()));
    }
    static bool HasFocus(LWindow* inWindow) {
        return inWindow != nullptr && inWindow->GetWidget()->windowHandle() != nullptr &&
               QGuiApplication::focusWindow() == inWindow->GetWidget()->windowHandle();
    }

    std::optional<FakeDisplayList> mDisplays;
    GDHandle mScreen = nullptr;
};

}  // namespace AppTest
