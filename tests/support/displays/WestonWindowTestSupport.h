// Windows of the program shown by a compositor of the test's own (weston):
// the compositor and the Qt application for the whole test program, panes
// of one colour to find in its screenshots, and a fixture that runs the
// program's event loop until the compositor has shown what is wanted.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <QWindow>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>

#include "LApplication.h"
#include "LWindow.h"
#include "QtDisplayList.h"
#include "QuickDraw.h"
#include "WestonSession.h"

// A pane of one colour over the whole window, that counts the clicks it gets.
struct Swatch : LPane {
    Swatch(LView* inWindow, RGBColor inColor) : LPane(Info(inWindow)), mColor(inColor) {}
    static SPaneInfo Info(LView* inWindow) {
        SDimension16 size;
        inWindow->GetFrameSize(size);
        SPaneInfo info;
        info.width = size.width;
        info.height = size.height;
        info.bindings = SBooleanRect{true, true, true, true};
        info.superView = inWindow;
        return info;
    }
    void DrawSelf() override {
        Rect r;
        CalcLocalFrameRect(r);
        RGBForeColor(&mColor);
        PaintRect(&r);
    }
    void ClickSelf(const SMouseDownEvent&) override { ++mClicks; }
    RGBColor mColor;
    int mClicks = 0;
};

// Places read in a failure message.
inline void PrintTo(const QRect& inRect, std::ostream* outStream) {
    *outStream << inRect.width() << "x" << inRect.height() << " at " << inRect.x() << "," << inRect.y();
}

constexpr RGBColor kBlack{0, 0, 0}, kRed{0xFFFF, 0, 0}, kGreen{0, 0xFFFF, 0}, kBlue{0, 0, 0xFFFF};

inline QRgb Rgb(const RGBColor& inColor) { return qRgb(inColor.red >> 8, inColor.green >> 8, inColor.blue >> 8); }

struct SBox {
    int count = 0;
    QRect bounds;
};

// The output's pixels may keep fewer bits a channel than the window's.
inline bool Near(QRgb inA, QRgb inB) {
    return std::abs(qRed(inA) - qRed(inB)) <= 8 && std::abs(qGreen(inA) - qGreen(inB)) <= 8 &&
           std::abs(qBlue(inA) - qBlue(inB)) <= 8;
}

// Where a colour shows in a screenshot, and how much of it.
inline SBox Find(const QImage& inShot, const RGBColor& inColor) {
    SBox box;
    const QRgb wanted = Rgb(inColor);
    for (int y = 0; y < inShot.height(); ++y) {
        for (int x = 0; x < inShot.width(); ++x) {
            if (!Near(inShot.pixel(x, y), wanted)) continue;
            ++box.count;
            box.bounds |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// The compositor, and the Qt application that shows its windows there on the platforms named as
// QT_QPA_PLATFORM takes them, for the whole test program.
class WestonDesktop : public ::testing::Environment {
public:
    WestonDesktop(int inWidth, int inHeight, WestonSession::EXServer inXServer, const char* inPlatforms)
        : mWidth(inWidth), mHeight(inHeight), mXServer(inXServer), mPlatforms(inPlatforms) {}
    void SetUp() override {
        sSession = new WestonSession(mWidth, mHeight, mXServer);
        if (!sSession->Ready()) return;
        if (mXServer == WestonSession::EXServer::XWayland) {
            sSession->UseXWaylandInThisProcess();
        } else {
            sSession->UseInThisProcess();
        }
        setenv("QT_QPA_PLATFORM", mPlatforms, 1);
        static int argc = 1;
        static char name[] = "weston_window_tests";
        static char* argv[] = {name, nullptr};
        sApp = new QApplication(argc, argv);
    }
    void TearDown() override {
        delete sApp;
        delete sSession;
    }
    static inline WestonSession* sSession = nullptr;
    static inline QApplication* sApp = nullptr;

private:
    int mWidth;
    int mHeight;
    WestonSession::EXServer mXServer;
    const char* mPlatforms;
};

// The program's windows on the compositor's outputs; skipped where the compositor or Qt's platform inPlatform
// is missing.
class WestonWindowTest : public ::testing::Test {
protected:
    explicit WestonWindowTest(const char* inPlatform) : mPlatform(inPlatform) {}
    void SetUp() override {
        if (!Session().Ready()) GTEST_SKIP() << Session().WhyNot();
        if (QGuiApplication::platformName() != mPlatform) GTEST_SKIP() << "no Qt platform " << mPlatform;
        mApp.SetSleepTime(0);
        mDisplays.emplace();
        mPreviousDisplays = SetDisplayList(&*mDisplays);
    }
    void TearDown() override {
        if (mDisplays) SetDisplayList(mPreviousDisplays);
    }
    static WestonSession& Session() { return *WestonDesktop::sSession; }

    // Runs the program's event loop until inDone says so, or for a while: long enough for a busy machine.
    bool RunUntil(const std::function<bool()>& inDone, std::chrono::milliseconds inLimit = std::chrono::seconds(20)) {
        const auto deadline = std::chrono::steady_clock::now() + inLimit;
        while (std::chrono::steady_clock::now() < deadline) {
            mApp.ProcessNextEvent();
            if (inDone && inDone()) return true;
        }
        return false;
    }
    void RunFor(std::chrono::milliseconds inTime) { RunUntil(nullptr, inTime); }
    static bool Shown(LWindow& inWindow) {
        QWindow* handle = inWindow.GetWidget()->windowHandle();
        return handle != nullptr && handle->isExposed();
    }
    // What the output shows, taken while the program runs.
    QImage Shot() {
        const std::filesystem::path shot =
            Session().ScreenshotWhile([&](const std::function<bool()>& inTaken) { RunUntil(inTaken); });
        return QImage(QString::fromStdString(shot.string()));
    }
    // Screenshots until one shows what is wanted, or the last one after a while: the compositor shows a
    // window once it has drawn it, which on a busy machine takes seconds.
    QImage ShotShowing(const std::function<bool(const QImage&)>& inWanted) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        QImage shot = Shot();
        while (!inWanted(shot) && std::chrono::steady_clock::now() < deadline) shot = Shot();
        return shot;
    }

    const char* mPlatform;
    LApplication mApp;
    std::optional<QtDisplayList> mDisplays;  // the compositor's outputs
    DisplayList* mPreviousDisplays = nullptr;
};
