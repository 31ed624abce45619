// The program in this process on a desktop of the test's own (Xvfb with
// openbox, see XSession), with one display the size of its screen and the real
// clock, and another program to put in front of it. A fixture names the X
// tools its tests drive the desktop with; without them its tests are skipped.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "AppTestSupport.h"
#include "DisplayList.h"
#include "XSession.h"

namespace ProgramTest {

class AppOnDesktop : public AppTest::AppFixture {
protected:
    explicit AppOnDesktop(std::vector<std::string> inTools) : mTools(std::move(inTools)) {}

    void SetUp() override {
        if (!HavePrograms(mTools)) GTEST_SKIP() << "tools/setup-debian installs the X tools";
        mSession = std::make_unique<XSession>();
        ASSERT_TRUE(mSession->Ready()) << "no X server with a window manager";
        setenv("DISPLAY", mSession->Display().c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        mUseFakeClock = false;
        mDisplays.emplace();
        mScreen = mDisplays->AddDisplay(Rect{0, 0, XSession::kScreenHeight, XSession::kScreenWidth}, true);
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
    // empty when it did not show.
    std::string OpenOtherProgram(const std::string& inGeometry) {
        mClient =
            mSession->Output("xlogo -geometry " + inGeometry + " -title 'Other program' >/dev/null 2>&1 & echo $!");
        while (!mClient.empty() && mClient.back() == '\n') mClient.pop_back();
        return mSession->WaitForWindow("Other program", std::chrono::seconds(10));
    }

    std::unique_ptr<XSession> mSession;
    std::optional<FakeDisplayList> mDisplays;
    GDHandle mScreen = nullptr;
    std::string mClient;  // the other program's process

private:
    std::vector<std::string> mTools;
};

}  // namespace ProgramTest
