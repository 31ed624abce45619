// The program in this process on a desktop of the test's own (Xvfb with
// openbox, see XSession), with one display the size of its screen and the real
// clock, and another program to put in front of it. A fixture names the X
// tools its tests drive the desktop with (without them its tests are
// skipped), and may name a settings file for the window manager.
#pragma once

#include <gtest/gtest.h>

#include <QMargins>
#include <QRect>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "AppTestSupport.h"
#include "DisplayList.h"
#include "EventPump.h"
#include "LPane.h"
#include "LWindow.h"
#include "XSession.h"

namespace ProgramTest {

class AppOnDesktop : public AppTest::AppFixture {
protected:
    explicit AppOnDesktop(std::vector<std::string> inTools, int inWidth = XSession::kScreenWidth,
                          int inHeight = XSession::kScreenHeight, std::string inManagerConfig = {})
        : mTools(std::move(inTools)), mWidth(inWidth), mHeight(inHeight), mManagerConfig(std::move(inManagerConfig)) {}

    void SetUp() override {
        if (!HavePrograms(mTools)) GTEST_SKIP() << "tools/setup-debian installs the X tools";
        mSession = std::make_unique<XSession>(mWidth, mHeight, mManagerConfig);
        ASSERT_TRUE(mSession->Ready()) << "no X server with a window manager";
        setenv("DISPLAY", mSession->Display().c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        mUseFakeClock = false;
        mDisplays.emplace();
        mScreen = mDisplays->AddDisplay(Rect{0, 0, SInt16(mHeight), SInt16(mWidth)}, true);
        AppFixture::SetUp();
    }
    void TearDown() override {
        if (!mSession) return;
        AppFixture::TearDown();
        if (!mClient.empty()) mSession->Output("kill " + mClient);
        mDisplays.reset();
        mSession.reset();
    }

    // Another program's window ("Other program", at an X geometry such as "300x200+20+560"); its window id,
    // empty when it did not show. On a loaded machine a client now and then never maps its window: a second one
    // is started then.
    std::string OpenOtherProgram(const std::string& inGeometry) {
        for (int attempt = 0; attempt < 2; ++attempt) {
            mClient =
                mSession->Output("xlogo -geometry " + inGeometry + " -title 'Other program' >/dev/null 2>&1 & echo $!");
            while (!mClient.empty() && mClient.back() == '\n') mClient.pop_back();
            const std::string window = mSession->WaitForWindow("Other program", std::chrono::seconds(10));
            if (!window.empty()) return window;
            if (!mClient.empty()) mSession->Output("kill " + mClient);
        }
        return {};
    }

    // The window the manager names active (0: none).
    unsigned long ActiveWindow() const {
        const std::string line = mSession->Output("xprop -root _NET_ACTIVE_WINDOW");
        const size_t at = line.find("0x");
        return at == std::string::npos ? 0 : std::stoul(line.substr(at), nullptr, 16);
    }
    // The managed windows, bottom first.
    std::vector<unsigned long> Stacking() const {
        const std::string line = mSession->Output("xprop -root _NET_CLIENT_LIST_STACKING");
        std::vector<unsigned long> ids;
        for (size_t at = line.find("0x"); at != std::string::npos; at = line.find("0x", at + 2))
            ids.push_back(std::stoul(line.substr(at), nullptr, 16));
        return ids;
    }
    // Whether the manager stacks window a above window b (false when either is not managed).
    bool StackedAbove(unsigned long a, unsigned long b) const {
        const std::vector<unsigned long> order = Stacking();
        const auto above = std::find(order.begin(), order.end(), a), below = std::find(order.begin(), order.end(), b);
        return above != order.end() && below != order.end() && above > below;
    }
    // A window with the manager's frame around it, as the X server shows it; empty while it is not shown.
    QRect FramedPlace(unsigned long inWindow) const {
        const std::string id = std::to_string(inWindow);
        const std::string info = mSession->Output("xwininfo -id " + id);
        const std::string extents = mSession->Output("xprop -id " + id + " _NET_FRAME_EXTENTS");
        const auto number = [&](const char* label) {
            const size_t at = info.find(label);
            int value = -1;
            if (at != std::string::npos) std::sscanf(info.c_str() + at + std::string(label).size(), "%d", &value);
            return value;
        };
        int left = 0, right = 0, top = 0, bottom = 0;
        const size_t equals = extents.find('=');
        if (info.find("Map State: IsViewable") == std::string::npos || equals == std::string::npos ||
            std::sscanf(extents.c_str() + equals + 1, "%d, %d, %d, %d", &left, &right, &top, &bottom) != 4)
            return {};
        return QRect(number("Absolute upper-left X:"), number("Absolute upper-left Y:"), number("Width:"),
                     number("Height:"))
            .marginsAdded(QMargins(left, top, right, bottom));
    }
    // A pane's frame on the desktop.
    static Rect GlobalFrame(LWindow& window, PaneIDT id) {
        Rect frame{};
        if (LPane* pane = window.FindPaneByID(id)) pane->CalcPortFrameRect(frame);
        Point topLeft{frame.top, frame.left};
        window.PortToGlobalPoint(topLeft);
        ::OffsetRect(&frame, SInt16(topLeft.h - frame.left), SInt16(topLeft.v - frame.top));
        return frame;
    }
    // Once the pointer's button is up and the program past the release, waiting for it.
    bool Released() {
        return RunUntil(
            [] {
                EventRecord up;
                return !UEventPump::IsButtonDown() && !UEventPump::TakeEvent(mUpMask, up, false);
            },
            std::chrono::seconds(10));
    }
    static Point Middle(const Rect& r) { return Point{SInt16((r.top + r.bottom) / 2), SInt16((r.left + r.right) / 2)}; }

    std::unique_ptr<XSession> mSession;
    std::optional<FakeDisplayList> mDisplays;
    GDHandle mScreen = nullptr;
    std::string mClient;  // the other program's process

private:
    std::vector<std::string> mTools;
    int mWidth, mHeight;
    std::string mManagerConfig;
};

}  // namespace ProgramTest
