// The X poster on a private Xvfb: posted moves and clicks move the server's
// real pointer, and posted keys reach a Qt window that has the focus, also
// through the on-screen keyboard.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <chrono>
#include <memory>
#include <vector>

#include "AOnscreenKeyboard.h"
#include "CCursorDeviceLike.h"
#include "COnscreenKeyboardWindow.h"
#include "EventPoster.h"
#include "XPointerProbe.h"
#include "XvfbServer.h"

namespace {

class KeyWindow : public QWidget {
public:
    std::string typed;
    std::vector<QPoint> presses;

protected:
    void keyPressEvent(QKeyEvent* event) override { typed += event->text().toStdString(); }
    void mousePressEvent(QMouseEvent* event) override { presses.push_back(event->globalPosition().toPoint()); }
};

class EventPosterOnXvfb : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        sServer = new XvfbServer("1024x768");
        setenv("DISPLAY", sServer->Display().c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        static int argc = 1;
        static char name[] = "platform_input_tests";
        static char* argv[] = {name, nullptr};
        sQt = new QApplication(argc, argv);
    }
    static void TearDownTestSuite() {
        delete sQt;
        delete sServer;
    }
    void SetUp() override {
        mProbe = std::make_unique<XPointerProbe>();
        ASSERT_TRUE(mProbe->IsOpen());
        std::string whyNot;
        mPoster = EventPosting::OpenSystemPoster(Point{0, 0}, whyNot);
        ASSERT_NE(mPoster, nullptr) << whyNot;
    }
    Point Pointer(unsigned* outButtons = nullptr) { return mProbe->Pointer(outButtons); }
    bool IsServersCapsLockOn() {
        unsigned mask = 0;
        Pointer(&mask);
        return (mask & XPointerProbe::kLock) != 0;
    }
    void ShowFocused(KeyWindow& window) {
        window.setGeometry(0, 0, 300, 200);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(PumpUntil([&] { return window.isActiveWindow() || window.isVisible(); }));
        mPoster->MoveTo(150, 100);  // without a window manager the focus follows the pointer
        mProbe->Focus(window.winId());
    }
    template <class Done>
    static bool PumpUntil(Done done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return true;
    }

    static XvfbServer* sServer;
    static QApplication* sQt;
    std::unique_ptr<XPointerProbe> mProbe;
    std::unique_ptr<AEventPoster> mPoster;
};

XvfbServer* EventPosterOnXvfb::sServer = nullptr;
QApplication* EventPosterOnXvfb::sQt = nullptr;

TEST_F(EventPosterOnXvfb, MovesAndClicksMoveTheServersPointer) {
    CCursorDeviceLike device(std::move(mPoster));
    device.DoMoveTo(321, 234);
    // A move is only sent: the poster's own query comes after it, and another client's after that.
    EXPECT_EQ(device.GetGlobalMouse(), (Point{234, 321}));
    EXPECT_EQ(Pointer(), (Point{234, 321}));
    device.DoMouseUpDown(true);
    unsigned mask = 0;
    Pointer(&mask);
    EXPECT_NE(mask & XPointerProbe::kButton1, 0u);
    device.DoMoveToWithMouseButtons(10, 20, false, true);
    EXPECT_EQ(Pointer(&mask), (Point{20, 10}));
    EXPECT_EQ(mask & XPointerProbe::kButton1, 0u);
    EXPECT_NE(mask & XPointerProbe::kButton3, 0u);
    device.DoMoveToWithMouseButtons(10, 20, false, false);
    Pointer(&mask);
    EXPECT_EQ(mask & (XPointerProbe::kButton1 | XPointerProbe::kButton3), 0u);
}

TEST_F(EventPosterOnXvfb, TheMainDisplaysOriginShiftsEveryPosition) {
    std::string whyNot;
    auto shifted = EventPosting::OpenSystemPoster(Point{100, 200}, whyNot);
    ASSERT_NE(shifted, nullptr);
    shifted->MoveTo(5, 6);
    EXPECT_EQ(shifted->GetMouse(), (Point{6, 5}));
    EXPECT_EQ(Pointer(), (Point{106, 205}));
}

// Moves are not waited for: a press posted right after a run of them must still land at the last one.
TEST_F(EventPosterOnXvfb, APressLandsWhereTheMovesBeforeItLeftThePointer) {
    KeyWindow window;
    window.setGeometry(0, 0, 400, 300);
    window.show();
    ASSERT_TRUE(PumpUntil([&] { return window.isVisible(); }));
    const QPoint ends[] = {{40, 30}, {350, 260}, {200, 120}};
    for (const QPoint& end : ends) {
        for (int step = 1; step <= 10; ++step) mPoster->MoveTo(end.x() * step / 10, end.y() * step / 10);
        mPoster->SetButton(1, true);
        mPoster->SetButton(1, false);
    }
    ASSERT_TRUE(PumpUntil([&] { return window.presses.size() >= 3; }));
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(window.presses[i], ends[i]) << i;
}

// A pen's press goes out with its move in one exchange: it lands there, held, and answers where the server has
// the pointer, in the same global frame as GetMouse; a second press while the button is held presses nothing.
TEST_F(EventPosterOnXvfb, AMoveAndPressInOneExchangeLandsThereAndAnswersThePointer) {
    KeyWindow window;
    window.setGeometry(0, 0, 400, 300);
    window.show();
    ASSERT_TRUE(PumpUntil([&] { return window.isVisible(); }));
    std::string whyNot;
    auto shifted = EventPosting::OpenSystemPoster(Point{10, 20}, whyNot);
    ASSERT_NE(shifted, nullptr) << whyNot;
    CCursorDeviceLike device(std::move(shifted));
    EXPECT_EQ(device.DoMoveToAndMouseDown(120, 80), (Point{80, 120}));
    unsigned mask = 0;
    EXPECT_EQ(Pointer(&mask), (Point{90, 140}));
    EXPECT_NE(mask & XPointerProbe::kButton1, 0u) << "the answer came after the press";
    EXPECT_EQ(device.DoMoveToAndMouseDown(150, 90), (Point{90, 150})) << "held: only moved";
    device.DoMouseUpDown(false);
    ASSERT_TRUE(PumpUntil([&] { return !window.presses.empty(); }));
    // The release is synced: a second press would have reached Qt's connection before it.
    QApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_EQ(window.presses.size(), 1u);
    EXPECT_EQ(window.presses[0], QPoint(140, 90));
}

TEST_F(EventPosterOnXvfb, PostedKeysReachTheFocusedWindow) {
    KeyWindow window;
    ShowFocused(window);
    // Shift, then "2": the on-screen keyboard's sequence for "@".
    mPoster->PostKey(56, true);
    mPoster->PostKey(19, true);
    mPoster->PostKey(19, false);
    mPoster->PostKey(56, false);
    mPoster->PostKey(0, true);
    mPoster->PostKey(0, false);
    EXPECT_TRUE(PumpUntil([&] { return window.typed.size() >= 2; })) << window.typed;
    EXPECT_EQ(window.typed, "@a");
}

// The system's Caps Lock is the server's, shared by every keyboard: the latch types capitals and leaves it as it
// found it, whether it was off or on.
TEST_F(EventPosterOnXvfb, TheOnScreenCapsLockTypesCapitalsAndLeavesTheServersLockAsItWas) {
    constexpr unsigned long kCapsLockKeysym = 0xFFE5;
    KeyWindow window;
    ShowFocused(window);
    for (const bool lockedBefore : {false, true}) {
        SCOPED_TRACE(lockedBefore ? "the server's lock on" : "the server's lock off");
        if (lockedBefore) {
            mProbe->Key(kCapsLockKeysym, true);
            mProbe->Key(kCapsLockKeysym, false);
        }
        ASSERT_EQ(IsServersCapsLockOn(), lockedBefore);
        window.typed.clear();
        {
            std::string whyNot;
            COnscreenKeyboardWindow keyboard(EventPosting::OpenSystemPoster(Point{0, 0}, whyNot));
            keyboard.HandleClickOnKey(AOnscreenKeyboard::kCapsLock);
            keyboard.HandleClickOnKey(74);  // A
            keyboard.HandleClickOnKey(75);  // S
            keyboard.HandleClickOnKey(76);  // D
            EXPECT_EQ(IsServersCapsLockOn(), lockedBefore) << "while latched";
            keyboard.HandleClickOnKey(AOnscreenKeyboard::kCapsLock);
            keyboard.HandleClickOnKey(77);  // F
        }
        mPoster->PostKey(3, true);  // F again, with the on-screen keyboard closed
        mPoster->PostKey(3, false);
        EXPECT_TRUE(PumpUntil([&] { return window.typed.size() >= 5; })) << window.typed;
        EXPECT_EQ(window.typed, lockedBefore ? "ASDFF" : "ASDff");
        EXPECT_EQ(IsServersCapsLockOn(), lockedBefore) << "after the latch";
        if (IsServersCapsLockOn()) {
            mProbe->Key(kCapsLockKeysym, true);
            mProbe->Key(kCapsLockKeysym, false);
        }
    }
}

}  // namespace
