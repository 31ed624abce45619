// Windows of an X program on a Wayland desktop (weston's XWayland and its
// window manager): a window hidden and shown again, as the document window
// is around the full-screen board, comes back where it was, also after the
// user moved it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <chrono>
#include <cstdlib>
#include <string>

#include "CFullScreen.h"
#include "RunCommand.h"
#include "WestonWindowTestSupport.h"
#include "WindowTestSupport.h"

namespace {

constexpr int kOutputWidth = 1024;
constexpr int kOutputHeight = 768;

const auto* const kDesktop = ::testing::AddGlobalTestEnvironment(
    new WestonDesktop(kOutputWidth, kOutputHeight, WestonSession::EXServer::XWayland, "xcb;offscreen"));

class XWaylandWindows : public WestonWindowTest {
protected:
    XWaylandWindows() : WestonWindowTest("xcb") {}

    // Where the output shows the colour, once the window manager has placed the window and it stays: one
    // rectangle, the same in three shots in a row. After a window is mapped again the compositor can show its
    // old surface beside its new one for a while, two places of the colour whose bounds hold far more than
    // it; the pointer over the window leaves only a little of it out.
    QRect SettledPlaceOf(const RGBColor& inColor) {
        QRect last;
        int same = 0;
        for (int i = 0; i < 40; ++i) {
            const SBox box = Find(Shot(), inColor);
            const bool whole = box.count > 0 && box.count >= box.bounds.width() * box.bounds.height() * 95 / 100;
            const QRect place = whole ? box.bounds : QRect();
            same = !place.isEmpty() && place == last ? same + 1 : 0;
            if (same == 2) return place;
            last = place;
        }
        return last;
    }
    // Whether the window manager has taken the window as hidden (its WM_STATE withdrawn), which it does once it
    // has handled the unmap.
    static bool Withdrawn(LWindow& inWindow) {
        const TestSupport::CommandResult state =
            TestSupport::Run({"xprop", "-id", std::to_string(inWindow.GetWidget()->winId()), "WM_STATE"});
        return state.status == 0 && state.output.find("Withdrawn") != std::string::npos;
    }
};

TEST_F(XWaylandWindows, AWindowComesBackFromFullScreenWhereItWasAndWhereTheUserMovedIt) {
    LWindow main(&mApp, Rect{200, 240, 500, 640}, Title("Main"),
                 windAttr_Regular | windAttr_CloseBox | windAttr_Resizable | windAttr_Targetable);
    new Swatch(&main, kGreen);
    main.Show();
    main.Select();
    ASSERT_TRUE(RunUntil([&] { return Shown(main); })) << Session().ReadLog();
    const QRect first = SettledPlaceOf(kGreen);
    ASSERT_EQ(first.size(), QSize(400, 300)) << "the window is not shown whole";

    // As the document does it: the board comes full screen, the window goes; then back the other way.
    CFullScreen board(&mApp, Rect{0, 0, 300, 400}, Title(""), windAttr_Regular | windAttr_Targetable);
    new Swatch(&board, kBlack);
    const auto roundTrip = [&] {
        board.ShowFullScreen();
        main.Hide();
        ASSERT_TRUE(RunUntil([&] { return Shown(board) && Withdrawn(main); }));
        main.Show();
        board.HideFullScreen();
        main.Select();
        ASSERT_TRUE(RunUntil([&] { return Shown(main); }));
    };
    for (int trip = 1; trip <= 2; ++trip) {
        SCOPED_TRACE(trip);
        roundTrip();
        EXPECT_EQ(SettledPlaceOf(kGreen), first);
    }

    // The user takes the window by its title bar; the window manager never tells the program of the move.
    constexpr int kByX = 120, kByY = 80;
    Session().Drag(first.center().x(), first.top() - 10, first.center().x() + kByX, first.top() - 10 + kByY);
    const QRect moved = SettledPlaceOf(kGreen);
    ASSERT_EQ(moved, first.translated(kByX, kByY)) << "the drag did not move the window";
    roundTrip();
    EXPECT_EQ(SettledPlaceOf(kGreen), moved);
}

TEST_F(XWaylandWindows, AWindowShownAgainGoesWhereTheProgramAskedMeanwhile) {
    LWindow window(&mApp, Rect{100, 100, 300, 400}, Title("Asked"),
                   windAttr_Regular | windAttr_CloseBox | windAttr_Resizable | windAttr_Targetable);
    new Swatch(&window, kBlue);
    window.Show();
    ASSERT_TRUE(RunUntil([&] { return Shown(window); }));
    const QRect first = SettledPlaceOf(kBlue);
    ASSERT_FALSE(first.isEmpty());
    window.Hide();
    ASSERT_TRUE(RunUntil([&] { return Withdrawn(window); }));
    window.DoSetBounds(Rect{250, 400, 450, 700});
    window.Show();
    ASSERT_TRUE(RunUntil([&] { return Shown(window); }));
    EXPECT_EQ(SettledPlaceOf(kBlue), first.translated(300, 150));
}

}  // namespace
