// The program in this process on an X server of its own, one of the screen
// size the fixture names for the whole run (made before the program's Qt and
// gone after it), with one display of that size, the real clock, the program
// taken to be in front, and a probe that reads the X pointer.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "AppTestSupport.h"
#include "CCarbonXSerialPort.h"
#include "CalibrationTestSupport.h"
#include "DisplayList.h"
#include "UFrontProcess.h"
#include "XPointerProbe.h"
#include "XvfbServer.h"

template <int Width, int Height>
class CalibrationOnXServer : public AppTest::AppFixture {
protected:
    static XvfbServer& Server() {
        static XvfbServer server(std::to_string(Width) + "x" + std::to_string(Height));
        return server;
    }
    static void SetUpTestSuite() {
        setenv("DISPLAY", Server().Display().c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("XDG_SESSION_TYPE");
        AppTest::Qt();
    }
    void SetUp() override {
        mUseFakeClock = false;
        mDisplays.emplace();
        mScreen = mDisplays->AddDisplay(Rect{0, 0, Height, Width}, true);
        UFrontProcess::SetOracle([] { return true; });
        AppFixture::SetUp();
        mProbe = std::make_unique<XPointerProbe>();
        ASSERT_TRUE(mProbe->IsOpen());
    }
    void TearDown() override {
        AppFixture::TearDown();
        CCarbonXSerialPort::SetExtraPortPaths({});
        UFrontProcess::SetOracle(nullptr);
        mProbe.reset();
        mDisplays.reset();
        CalibrationTest::sOpenDialog = nullptr;
    }

    std::optional<FakeDisplayList> mDisplays;
    GDHandle mScreen = nullptr;
    std::unique_ptr<XPointerProbe> mProbe;
};
