// Windows on a real Wayland compositor (weston): fixed-size windows under a
// maximise, the platform's full screen, owners that keep palettes and
// dialogs above them, and clicks that reach the window they happened in.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>

#include "CFullScreen.h"
#include "CWindowPlace.h"
#include "LApplication.h"
#include "LHandleStream.h"
#include "LWindowWidget.h"
#include "QtDisplayList.h"
#include "QuickDraw.h"
#include "WestonWindowTestSupport.h"
#include "WindowTestSupport.h"

namespace {

constexpr int kOutputWidth = 1024;
constexpr int kOutputHeight = 768;

// Without the platform plugin (qt6-wayland) Qt falls back to offscreen, and the tests skip.
const auto* const kDesktop = ::testing::AddGlobalTestEnvironment(
    new WestonDesktop(kOutputWidth, kOutputHeight, WestonSession::EXServer::None, "wayland;offscreen"));

class WaylandWindows : public WestonWindowTest {
protected:
    WaylandWindows() : WestonWindowTest("wayland") {}

    static bool FullScreenOnPlatform(LWindow& inWindow) {
        return Shown(inWindow) && static_cast<LWindowWidget*>(inWindow.GetWidget())->IsSizedByPlatform();
    }
    // The black full-screen window shows over nearly all of the output, the panel's place included.
    static bool BlackOverTheOutput(const QImage& inShot) {
        return Find(inShot, kBlack).count > kOutputWidth * kOutputHeight * 99 / 100;
    }
    // The pointer clicks at a place of the output; the program takes the click. What the tests look at next is
    // what a click must not do (reach a blocked window, bring a window over a palette), which no event tells:
    // the program runs on for a bounded while.
    void ClickAt(QPoint inWhere) {
        Session().Click(inWhere.x(), inWhere.y());
        RunFor(std::chrono::milliseconds(400));
    }
};

TEST_F(WaylandWindows, FixedSizeWindowsLiveThroughAMaximiseAndKeepTheirSize) {
    struct SCase {
        const char* name;
        UInt32 attributes;
    } cases[] = {
        {"a document-like window", windAttr_Regular | windAttr_CloseBox | windAttr_Targetable},
        {"a dialog", windAttr_Modal | windAttr_CloseBox | windAttr_Targetable},
        {"a palette", windAttr_Floating},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto window = std::make_unique<LWindow>(&mApp, Rect{100, 100, 300, 400}, Title("Fixed"), c.attributes);
        auto* swatch = new Swatch(window.get(), kGreen);
        window->Show();
        ASSERT_TRUE(RunUntil([&] { return Shown(*window); })) << Session().ReadLog();
        EXPECT_FALSE(window->GetWidget()->windowFlags() & Qt::WindowMaximizeButtonHint);
        // What the decoration's maximise button does; then the window draws and asks for its own size, as the
        // next click on it would make it do.
        window->GetWidget()->windowHandle()->showMaximized();
        for (int i = 0; i < 20; ++i) {
            swatch->Refresh();
            window->DoSetBounds(Rect{100, 100, 300, 400});
            RunFor(std::chrono::milliseconds(30));
        }
        EXPECT_FALSE(window->GetWidget()->isMaximized());
        EXPECT_EQ(window->GetWidget()->size(), QSize(300, 200));
        SDimension16 frame;
        window->GetFrameSize(frame);
        EXPECT_EQ(frame.width, 300);
        EXPECT_EQ(frame.height, 200);
    }
}

TEST_F(WaylandWindows, AFullScreenWindowCoversTheWholeOutputAndComesBackBelowThePanel) {
    CFullScreen screen(&mApp, Rect{100, 100, 400, 500}, Title(""), windAttr_Regular | windAttr_Targetable);
    new Swatch(&screen, kBlack);
    screen.ShowFullScreen();
    ASSERT_TRUE(RunUntil([&] { return FullScreenOnPlatform(screen); })) << Session().ReadLog();
    SDimension16 frame;
    screen.GetFrameSize(frame);
    EXPECT_EQ(frame.width, kOutputWidth) << "laid out in the size the compositor gave";
    EXPECT_EQ(frame.height, kOutputHeight);
    Session().Click(kOutputWidth / 2, kOutputHeight / 2);  // the pointer away from the corners
    ASSERT_TRUE(RunUntil([&] { return screen.GetWidget()->isActiveWindow(); })) << Session().ReadLog();
    const QPoint corners[] = {QPoint(0, 0), QPoint(kOutputWidth - 1, 0), QPoint(0, kOutputHeight - 1),
                              QPoint(kOutputWidth - 1, kOutputHeight - 1)};
    const auto covered = [&](const QImage& inShot) {
        return inShot.size() == QSize(kOutputWidth, kOutputHeight) &&
               std::all_of(std::begin(corners), std::end(corners),
                           [&](QPoint inCorner) { return Near(inShot.pixel(inCorner), Rgb(kBlack)); }) &&
               BlackOverTheOutput(inShot);
    };
    const QImage shot = ShotShowing(covered);
    ASSERT_EQ(shot.size(), QSize(kOutputWidth, kOutputHeight));
    for (QPoint corner : corners) {
        EXPECT_TRUE(Near(shot.pixel(corner), Rgb(kBlack)))
            << "no panel or desktop at " << corner.x() << "," << corner.y();
    }
    EXPECT_TRUE(BlackOverTheOutput(shot)) << Find(shot, kBlack).count << " black pixels";

    screen.DeactivateFullScreen();
    ASSERT_TRUE(
        RunUntil([&] { return !screen.GetWidget()->isFullScreen() && screen.GetWidget()->height() < kOutputHeight; }));
    EXPECT_TRUE(screen.IsVisible());
    EXPECT_FALSE(screen.IsPlatformFullScreen());
}

TEST_F(WaylandWindows, APaletteStaysAboveTheFullScreenWindowItWasShownOver) {
    CFullScreen screen(&mApp, Rect{100, 100, 400, 500}, Title(""), windAttr_Regular | windAttr_Targetable);
    new Swatch(&screen, kBlack);
    screen.ShowFullScreen();
    ASSERT_TRUE(RunUntil([&] { return FullScreenOnPlatform(screen); }));
    // Weston puts a full-screen window back over all others, its own palettes included, each time the window
    // takes a new size or state; so the palette comes once the board shows full screen.
    ASSERT_TRUE(BlackOverTheOutput(ShotShowing(BlackOverTheOutput)));
    LWindow palette(&mApp, Rect{40, 40, 100, 300}, Title("Tools"), windAttr_Floating);
    new Swatch(&palette, kRed);
    palette.Show();
    ASSERT_TRUE(RunUntil([&] { return Shown(palette); }));
    constexpr int kMostOfThePalette = 250 * 50;
    // The desktop's panel, its clock at the right, stays below the board while the palette shows above it.
    const auto panelCovered = [](const QImage& inShot) {
        return inShot.size() == QSize(kOutputWidth, kOutputHeight) &&
               Find(inShot.copy(kOutputWidth / 2, 0, kOutputWidth / 2, 32), kBlack).count == kOutputWidth / 2 * 32;
    };
    const auto paletteShows = [&](const QImage& inShot) {
        return Find(inShot, kRed).count >= kMostOfThePalette && panelCovered(inShot);
    };
    // Clicks on the board away from the palette, where it shows, and from where the desktop's panel would be.
    const QImage first = ShotShowing(paletteShows);
    const SBox shown = Find(first, kRed);
    ASSERT_GE(shown.count, kMostOfThePalette) << "the palette is not shown over the board";
    EXPECT_TRUE(panelCovered(first)) << "the palette took the board below the panel";
    const QPoint away = shown.bounds.center().y() > kOutputHeight / 2 ? QPoint(60, 80) : QPoint(60, kOutputHeight - 60);
    ClickAt(away);
    ClickAt(away);
    const QImage afterClicks = ShotShowing(paletteShows);
    const SBox after = Find(afterClicks, kRed);
    EXPECT_GE(after.count, kMostOfThePalette) << "the palette fell behind";
    EXPECT_TRUE(panelCovered(afterClicks)) << "the board fell below the panel";
    EXPECT_FALSE(after.bounds.contains(away));
}

TEST_F(WaylandWindows, AModalDialogStaysAboveItsWindowWhichTakesNoClicks) {
    LWindow main(&mApp, Rect{60, 20, 740, 1000}, Title("Main"),
                 windAttr_Regular | windAttr_CloseBox | windAttr_Resizable | windAttr_Targetable);
    auto* mainSwatch = new Swatch(&main, kGreen);
    main.Show();
    main.Select();
    ASSERT_TRUE(RunUntil([&] { return Shown(main); }));
    LWindow dialog(&mApp, Rect{200, 300, 400, 600}, Title("Alert"), windAttr_Modal | windAttr_Targetable);
    new Swatch(&dialog, kBlue);
    dialog.Show();
    dialog.Select();
    ASSERT_TRUE(RunUntil([&] { return Shown(dialog); }));
    // Once the compositor shows the whole dialog over its window.
    const QImage first = ShotShowing(
        [](const QImage& inShot) { return Find(inShot, kBlue).count == 300 * 200 && Find(inShot, kGreen).count > 0; });
    const SBox blue = Find(first, kBlue);
    const SBox green = Find(first, kGreen);
    ASSERT_GT(blue.count, 0);
    ASSERT_GT(green.count, 0);
    // Where the main window shows outside the dialog.
    QPoint onMain = green.bounds.topLeft() + QPoint(10, 10);
    if (blue.bounds.contains(onMain)) onMain = green.bounds.bottomRight() - QPoint(10, 10);
    ASSERT_FALSE(blue.bounds.contains(onMain));
    ClickAt(onMain);
    ClickAt(onMain);
    // Once the compositor has settled what the clicks did.
    const QImage after = ShotShowing([&](const QImage& inShot) { return Find(inShot, kBlue).count == blue.count; });
    EXPECT_EQ(Find(after, kBlue).count, blue.count) << "the main window came over its modal dialog";
    EXPECT_EQ(mainSwatch->mClicks, 0) << "the blocked window took a click";
}

TEST_F(WaylandWindows, AClickReachesTheWindowItHappenedInWhereverTheWindowsWereAskedToBe) {
    // Both ask for the same place; the compositor puts them where it likes and tells no one.
    LWindow back(&mApp, Rect{100, 100, 500, 700}, Title("Back"),
                 windAttr_Regular | windAttr_CloseBox | windAttr_Resizable | windAttr_Targetable);
    auto* backSwatch = new Swatch(&back, kGreen);
    LWindow front(&mApp, Rect{100, 100, 200, 250}, Title("Front"),
                  windAttr_Regular | windAttr_CloseBox | windAttr_Targetable);
    auto* frontSwatch = new Swatch(&front, kBlue);
    back.Show();
    front.Show();
    front.Select();
    ASSERT_TRUE(RunUntil([&] { return Shown(back) && Shown(front); }));
    const QImage shot = ShotShowing([](const QImage& inShot) { return Find(inShot, kBlue).count > 0; });
    const SBox green = Find(shot, kGreen);
    const SBox blue = Find(shot, kBlue);
    ASSERT_GT(green.count, 0);
    QPoint onBack = green.bounds.topLeft() + QPoint(10, 10);
    if (blue.bounds.contains(onBack)) onBack = green.bounds.bottomRight() - QPoint(10, 10);
    ClickAt(onBack);  // brings it to the front
    ClickAt(onBack);
    EXPECT_GE(backSwatch->mClicks, 1);
    EXPECT_EQ(frontSwatch->mClicks, 0) << "the click went to the window asked to stand at that place";
}

TEST_F(WaylandWindows, APlaceKeepsTheSizeAndTheDisplayButNoPositionTheCompositorNeverTold) {
    LWindow window(&mApp, Rect{150, 200, 350, 500}, Title("Placed"),
                   windAttr_Regular | windAttr_CloseBox | windAttr_Resizable | windAttr_Targetable);
    window.Show();
    ASSERT_TRUE(RunUntil([&] { return Shown(window); }));
    LHandleStream record;
    CWindowPlace::Save(window, &record);
    record.SetMarker(0, streamFrom_Start);
    const Rect saved = CWindowPlace::Read(record);
    EXPECT_EQ(saved.top, 0) << "the requested place is no place the window had";
    EXPECT_EQ(saved.left, 0);
    EXPECT_EQ(saved.bottom - saved.top, 200);
    EXPECT_EQ(saved.right - saved.left, 300);

    LWindow again(&mApp, Rect{40, 40, 140, 140}, Title("Placed again"),
                  windAttr_Regular | windAttr_CloseBox | windAttr_Resizable | windAttr_Targetable);
    record.SetMarker(0, streamFrom_Start);
    CWindowPlace::Restore(again, &record);
    again.Show();
    ASSERT_TRUE(RunUntil([&] { return Shown(again); }));
    RunFor(std::chrono::milliseconds(200));  // no size from the compositor comes to change the saved one
    SDimension16 frame;
    again.GetFrameSize(frame);
    EXPECT_EQ(frame.width, 300);
    EXPECT_EQ(frame.height, 200);
    EXPECT_EQ(again.GetWidget()->screen(), QGuiApplication::primaryScreen());
}

}  // namespace
