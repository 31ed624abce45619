// The on-screen keyboard as a presenter opens it from the dashboard, on a
// desktop whose window manager puts each new window under the pointer: it
// opens at the bottom of the screen, centred, clear of the dashboard, whose
// Keyboard button then closes it, at the smallest screen and larger ones,
// with the dashboard at the top or at the bottom.
#include <gtest/gtest.h>

#include <QApplication>
#include <QRect>
#include <QWidget>
#include <QWindow>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "AppCommands.h"
#include "AppOnDesktop.h"
#include "AppTestSupport.h"
#include "CCorvanePrefs.h"
#include "CDashboard.h"
#include "CProjectorLink.h"
#include "ProjectorFakes.h"
#include "ProjectorTestSupport.h"
#include "UFrontProcess.h"

namespace {

using namespace std::chrono_literals;

// Opens the on-screen keyboard with real pointer clicks on an X desktop, once for each screen size
// and dashboard corner. The test brings Corvane to the front, turns projector mode on, waits for
// the dashboard's frame and clicks its Keyboard button. It then polls until the keyboard's frame
// meets the placement rules, and clicks again without moving the pointer. Window manager and
// program act on their own time, so results are awaited for up to ten seconds rather than read at
// once.
struct SDesktopCase {
    int width, height;
    SInt32 dashboardCorner;  // 2: top right, 3: bottom left, 4: bottom right
};

class KeyboardOnDesktop : public ProgramTest::AppOnDesktop, public ::testing::WithParamInterface<SDesktopCase> {
protected:
    // GetParam is static and already set when the fixture is constructed, so it can be used here
    // even though the parameter base is initialized after AppOnDesktop.
    KeyboardOnDesktop()
        : AppOnDesktop({"Xvfb", "openbox", "xdotool", "xprop", "xwininfo"}, GetParam().width, GetParam().height,
                       CORVANE_TEST_DATA "/desktop/openbox-under-mouse.xml") {}
    void TearDown() override {
        AppOnDesktop::TearDown();
        // Clears the static front-process oracle, which would otherwise outlast this test.
        UFrontProcess::SetOracle(nullptr);
    }

    // Returns null while no visible top-level window has the title, so a caller can poll it until
    // the keyboard shows.
    static QWidget* KeyboardWidget() {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible() && widget->windowTitle() == "Keyboard") return widget;
        }
        return nullptr;
    }
    // Clicks the dashboard's button with the X server's pointer, which stays there.
    void ClickOnDashboard(CDashboard& inDashboard, const char (&inButton)[5]) {
        // The frame is taken in global coordinates because xdotool moves the pointer over the
        // whole screen.
        const Point middle = Middle(GlobalFrame(inDashboard, FourCC(inButton)));
        mSession->Output("xdotool mousemove --sync " + std::to_string(middle.h) + " " + std::to_string(middle.v) +
                         " click 1");
    }

    std::vector<SPosted> mPosted;
    std::mutex mMutex;
};

TEST_P(KeyboardOnDesktop, OpensAtTheBottomCentredClearOfTheDashboardWhoseButtonClosesIt) {
    const SDesktopCase c = GetParam();
    Start().StartUp();
    Idle();
    mApp->InstallProjector();
    CProjector& projector = mApp->GetProjectorLink()->GetProjector();
    projector.SetCursorDeviceMaker(
        [this] { return std::make_unique<CCursorDeviceLike>(std::make_unique<CRecordingPoster>(mPosted, mMutex)); });
    AppTest::KeepWholeBoardCalibration(*mApp, mScreen);
    // Set before projector mode goes on, so that the dashboard opens in the corner under test.
    mApp->GetSettings().mProjector.mDashboardCorner = c.dashboardCorner;
    LWindow* document = LWindow::FetchTopRegular();
    ASSERT_NE(document, nullptr);
    mSession->Output("xdotool windowactivate --sync " + std::to_string(document->GetWidget()->winId()));
    // Activation goes through the window manager, so the program has to wait until it really is in
    // front.
    ASSERT_TRUE(RunUntil([] { return UFrontProcess::IsFront(); }, 10s)) << "Corvane never came to the front";
    ASSERT_TRUE(mApp->ProcessCommand(cmd_ToggleProjector));
    ASSERT_TRUE(projector.IsOn());
    auto* dashboard = dynamic_cast<CDashboard*>(projector.GetDashboard());
    ASSERT_NE(dashboard, nullptr);
    const unsigned long dashboardWindow = dashboard->GetWidget()->windowHandle()->winId();
    QRect dashboardFrame;
    // The lambda stores each reading, so dashboardFrame holds the first non-empty place when the
    // wait ends. The later checks compare against it.
    ASSERT_TRUE(RunUntil([&] { return !(dashboardFrame = FramedPlace(dashboardWindow)).isEmpty(); }, 10s))
        << "the dashboard never showed";
    const QRect screen(0, 0, c.width, c.height);
    EXPECT_TRUE(screen.contains(dashboardFrame)) << "a dashboard button is off the screen";

    ClickOnDashboard(*dashboard, "Keyb");
    QWidget* keyboard = nullptr;
    ASSERT_TRUE(RunUntil([&] { return (keyboard = KeyboardWidget()) != nullptr; }, 10s)) << "no keyboard opened";
    QRect frame;
    // QRect::bottom is the last row inside, 767 on a 768-high screen. The keyboard may end on that
    // row or on the row just above the dashboard, hence the plus one. The centre may be off by one
    // pixel, since QRect::center rounds to whole pixels: a 1024-wide screen gives 511. Each poll
    // refreshes frame, so the failure message reports the last place seen.
    const auto placed = [&] {
        frame = FramedPlace(keyboard->windowHandle()->winId());
        const bool atBottom = frame.bottom() == screen.bottom() || frame.bottom() + 1 == dashboardFrame.top();
        return !frame.isEmpty() && screen.contains(frame) && std::abs(frame.center().x() - screen.center().x()) <= 1 &&
               atBottom && !frame.intersects(dashboardFrame);
    };
    EXPECT_TRUE(RunUntil(placed, 10s)) << "the keyboard's frame is at " << frame.x() << "," << frame.y() << " "
                                       << frame.width() << "x" << frame.height() << ", the dashboard's at "
                                       << dashboardFrame.x() << "," << dashboardFrame.y() << " "
                                       << dashboardFrame.width() << "x" << dashboardFrame.height();
    // Avoiding an overlap by pushing the dashboard aside would pass the check above, so its place
    // is compared too.
    EXPECT_EQ(FramedPlace(dashboardWindow), dashboardFrame) << "the keyboard moved the dashboard";

    // The pointer is still on the Keyboard button, which the keyboard must leave clear.
    mSession->Output("xdotool click 1");
    // A keyboard covering the button would take this click itself and stay open.
    EXPECT_TRUE(RunUntil([&] { return !projector.IsKeyboardOpen(); }, 10s))
        << "the dashboard's Keyboard button did not close the keyboard";
}

// The smallest screen runs with the dashboard at the top and at the bottom, where the keyboard has
// the least room to avoid it.
INSTANTIATE_TEST_SUITE_P(Screens, KeyboardOnDesktop,
                         ::testing::Values(SDesktopCase{1024, 768, 2}, SDesktopCase{1024, 768, 4},
                                           SDesktopCase{1280, 800, 2}, SDesktopCase{1920, 1080, 3}),
                         [](const ::testing::TestParamInfo<SDesktopCase>& info) {
                             // Test names must be unique and free of punctuation. The corner tells
                             // the two 1024 by 768 cases apart, as in 1024x768Corner2.
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) +
                                    "Corner" + std::to_string(info.param.dashboardCorner);
                         });

}  // namespace
