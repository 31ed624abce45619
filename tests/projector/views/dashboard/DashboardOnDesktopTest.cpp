// The dashboard as a presenter meets it on a desktop with a window manager
// (openbox): with another program in front it shows its pens, and a click on
// one leaves the focus where it was, as the on-screen keyboard does, and
// starts an annotation over that program's screen, grabbed without the
// dashboard, with the dashboard above the full-screen board.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <QWindow>
#include <chrono>
#include <string>

#include "AppCommands.h"
#include "AppOnDesktop.h"
#include "AppTestSupport.h"
#include "CCorvaneDoc.h"
#include "CDashboard.h"
#include "CFullBoardScreen.h"
#include "CProjectorLink.h"
#include "LPane.h"
#include "ProjectorFakes.h"
#include "ProjectorTestSupport.h"
#include "UFrontProcess.h"

namespace {

using namespace std::chrono_literals;

class DashboardOnDesktop : public ProgramTest::AppOnDesktop {
protected:
    DashboardOnDesktop() : AppOnDesktop({"Xvfb", "openbox", "xdotool", "xprop", "xlogo", "import"}) {}
    void TearDown() override {
        AppOnDesktop::TearDown();
        UFrontProcess::SetOracle(nullptr);
    }

    QImage Screen() const {
        const std::string file = (mHome / "screen.png").string();
        mSession->Output("import -window root " + file);
        return QImage(QString::fromStdString(file));
    }
    // The share of pixels within the rectangle that two pictures of the screen have alike.
    static double Alike(const QImage& a, const QImage& b, const Rect& r) {
        int same = 0;
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) same += a.pixel(x, y) == b.pixel(x, y);
        }
        return double(same) / ((r.bottom - r.top) * (r.right - r.left));
    }
    // Whether the screen shows the pane as its window draws it.
    bool ShownOnScreen(LWindow& window, PaneIDT id) const {
        Rect local{};
        window.FindPaneByID(id)->CalcPortFrameRect(local);
        const Rect global = GlobalFrame(window, id);
        const int width = local.right - local.left, height = local.bottom - local.top;
        const QImage drawn = window.GetWidget()->grab(QRect(local.left, local.top, width, height)).toImage();
        const QImage shown = Screen().copy(global.left, global.top, width, height);
        return drawn.size() == shown.size() && Alike(drawn, shown, Rect{0, 0, SInt16(height), SInt16(width)}) > 0.9;
    }
    // A program of its own in front of Corvane.
    std::string OpenOtherProgramInFront() {
        const std::string window = OpenOtherProgram("600x500+300+150");
        if (!window.empty()) {
            mSession->Output("xprop -id " + window + " -f _NET_WM_PID 32c -set _NET_WM_PID " + mClient);
            mSession->Output("xdotool windowactivate --sync " + window);
        }
        return window;
    }

    std::vector<SPosted> mPosted;
    std::mutex mMutex;
};

TEST_F(DashboardOnDesktop, APenClickedOverAnotherProgramStartsAnnotationWithoutTakingTheFocus) {
    Start().StartUp();
    Idle();
    mApp->InstallProjector();
    CProjectorLink& link = *mApp->GetProjectorLink();
    link.GetProjector().SetCursorDeviceMaker(
        [this] { return std::make_unique<CCursorDeviceLike>(std::make_unique<CRecordingPoster>(mPosted, mMutex)); });
    AppTest::KeepWholeBoardCalibration(*mApp, mScreen);
    LWindow* document = LWindow::FetchTopRegular();
    ASSERT_NE(document, nullptr);
    mSession->Output("xdotool windowactivate --sync " + std::to_string(document->GetWidget()->winId()));
    ASSERT_TRUE(RunUntil([] { return UFrontProcess::IsFront(); }, 10s)) << "Corvane never came to the front";
    ASSERT_TRUE(mApp->ProcessCommand(cmd_ToggleProjector));
    ASSERT_TRUE(link.GetProjector().IsOn());
    auto* dashboard = dynamic_cast<CDashboard*>(link.GetProjector().GetDashboard());
    ASSERT_NE(dashboard, nullptr);

    const std::string other = OpenOtherProgramInFront();
    ASSERT_FALSE(other.empty());
    ASSERT_TRUE(RunUntil([&] { return dashboard->AreAnnotationToolsEnabled(); }, 10s))
        << "behind another program the dashboard shows its pens";
    const unsigned long dashboardWindow = dashboard->GetWidget()->winId();
    ASSERT_TRUE(RunUntil(
        [&] { return StackedAbove(dashboardWindow, std::stoul(other)) && ShownOnScreen(*dashboard, FourCC("Corv")); },
        10s))
        << "the dashboard is not on the screen above the program";
    EXPECT_NE(mSession->Output("xprop -id " + std::to_string(dashboardWindow) + " WM_HINTS")
                  .find("accepts input or input focus: False"),
              std::string::npos)
        << "the dashboard's window asks for the focus";
    const Rect buttons = GlobalFrame(*dashboard, FourCC("Corv"));
    const QImage withDashboard = Screen();

    const Rect pen = GlobalFrame(*dashboard, FourCC("RedB"));
    mSession->Output("xdotool mousemove --sync " + std::to_string((pen.left + pen.right) / 2) + " " +
                     std::to_string((pen.top + pen.bottom) / 2) + " click 1");
    bool dashboardFocused = false;
    const bool annotating = RunUntil(
        [&] {
            dashboardFocused = dashboardFocused || ActiveWindow() == dashboardWindow;
            return link.GetProjector().IsAnnotating();
        },
        10s);
    EXPECT_FALSE(dashboardFocused) << "the click gave the dashboard the focus";
    ASSERT_TRUE(annotating) << "the pen did not start an annotation";
    CCorvaneDoc* doc = CCorvaneDoc::FindFrontDoc();
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(doc->IsFullBoardVisible());
    EXPECT_NE(doc->GetTemporaryPage(), nullptr) << "the annotation is over the grabbed screen";
    EXPECT_EQ(mApp->GetWhiteboard()->GetColor(), msg_RedPen);
    EXPECT_TRUE(dashboard->AreAnnotationToolsEnabled()) << "the pens stay while annotating";

    // The dashboard stands above the full-screen board, where the presenter needs its pens.
    const unsigned long board = doc->GetFullBoardScreen()->GetWidget()->winId();
    // Shown anew above the board, the dashboard is another platform window.
    const auto dashboardId = [&] { return dashboard->GetWidget()->windowHandle()->winId(); };
    std::vector<unsigned long> order;
    RunUntil(
        [&] {
            order = Stacking();
            return !order.empty() && order.back() == dashboardId() &&
                   std::find(order.begin(), order.end(), board) != order.end();
        },
        5s);
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.back(), dashboardId()) << "the dashboard is not the topmost window";

    // The grabbed screen shown on the board has no dashboard in it.
    dashboard->Hide();
    EXPECT_TRUE(RunUntil([&] { return Alike(Screen(), withDashboard, buttons) < 0.5; }, 10s))
        << "the dashboard is in the grabbed screen";
    dashboard->Show();

    EXPECT_TRUE(link.GetProjector().ReturnFromAnnotation(true));
}

}  // namespace
