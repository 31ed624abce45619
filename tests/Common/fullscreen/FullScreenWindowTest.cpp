/*
 * Checks a window that can cover a whole display, the area left between its panels, and how other
 * windows and dialogs are placed in that area. The tests start from two fake displays and a hidden
 * full screen window on the main one, change its state or display, and then compare global bounds.
 * The displays have to be added before the window is made, because the window takes its display at
 * that moment.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CFullScreen.h"
#include "Diagnostics.h"
#include "DisplayList.h"
#include "WindowTestSupport.h"

namespace {

// The left edge keeps the value SPaneInfo starts with, so a test that depends on the horizontal
// position sets it afterwards, as the dialog test does.
SPaneInfo Panel(LView* inWindow, PaneIDT inID, SInt32 inTop, SInt16 inHeight, bool inVisible) {
    SPaneInfo info;
    info.paneID = inID;
    info.top = inTop;
    info.height = inHeight;
    info.width = 100;
    info.visible = inVisible;
    info.superView = inWindow;
    return info;
}

Rect Bounds(const LWindow& inWindow) {
    Rect r;
    inWindow.GetGlobalBounds(r);
    return r;
}

// Follows the field order of Rect: top, left, bottom, right. The expected strings in the tests
// read the same way.
std::string Text(const Rect& r) {
    return std::to_string(r.top) + "," + std::to_string(r.left) + "," + std::to_string(r.bottom) + "," +
           std::to_string(r.right);
}

class FullScreenWindow : public ::testing::Test {
protected:
    void SetUp() override {
        TestApp();
        mMain = mDisplays.AddDisplay(Rect{0, 0, 768, 1024}, true);
        // Touches the right edge of the main display and is 800 wide and 600 high, so a left edge
        // of 1024 shows that a window is on this one.
        mSecond = mDisplays.AddDisplay(Rect{0, 1024, 600, 1824}, false);
        mScreen = std::make_unique<CFullScreen>(nullptr, Rect{100, 100, 300, 400}, Title(""),
                                                windAttr_Regular | windAttr_Targetable);
    }
    FakeDisplayList mDisplays;
    GDHandle mMain = nullptr;
    GDHandle mSecond = nullptr;
    // Declared last and so destroyed first, while the fake displays still exist.
    std::unique_ptr<CFullScreen> mScreen;
};

TEST_F(FullScreenWindow, ShowingCoversTheDisplayInThePlatformsFullScreenStateAndHidingLeavesIt) {
    EXPECT_EQ(mScreen->GetDevice(), mMain) << "made on the main display";
    EXPECT_FALSE(mScreen->IsVisible());
    mScreen->ShowFullScreen();
    EXPECT_TRUE(mScreen->IsVisible());
    EXPECT_TRUE(mScreen->IsPlatformFullScreen());
    const Rect covered = Bounds(*mScreen);
    EXPECT_TRUE(EqualRect(&covered, &mMain->gdRect)) << Text(covered);
    mScreen->HideFullScreen();
    EXPECT_FALSE(mScreen->IsVisible());
    EXPECT_FALSE(mScreen->IsPlatformFullScreen());
    // Hiding also changes the bounds: the top goes from 0 to 5 while the bottom stays at 768,
    // which leaves a height of 763.
    const Rect below = Bounds(*mScreen);
    EXPECT_EQ(below.top, 5) << "a gap below the menu bar: " << Text(below);
    EXPECT_EQ(below.bottom, 768);
}

TEST_F(FullScreenWindow, DeactivatingAShownWindowShrinksItBelowTheMenuBarEvenOnAnotherDisplay) {
    mScreen->DeactivateFullScreen();
    EXPECT_FALSE(mScreen->IsVisible()) << "a hidden window is left alone";
    // On a hidden window this only changes the display that the next ShowFullScreen covers.
    mScreen->SpecifyGDevice(mSecond);
    EXPECT_FALSE(mScreen->IsVisible()) << "the display changes, the window stays hidden";
    mScreen->ShowFullScreen();
    EXPECT_EQ(Text(Bounds(*mScreen)), Text(mSecond->gdRect));
    mScreen->DeactivateFullScreen();
    EXPECT_TRUE(mScreen->IsVisible());
    EXPECT_FALSE(mScreen->IsPlatformFullScreen());
    const Rect shrunk = Bounds(*mScreen);
    // Only the top differs from the second display's rectangle, 5 instead of 0; the other three
    // edges still match.
    EXPECT_EQ(Text(shrunk), "5,1024,600,1824");
    mScreen->ActivateFullScreen();
    EXPECT_TRUE(mScreen->IsPlatformFullScreen());
    EXPECT_EQ(Text(Bounds(*mScreen)), Text(mSecond->gdRect));
}

TEST_F(FullScreenWindow, MovingAShownWindowToAnotherDisplayShowsItThere) {
    mScreen->ShowFullScreen();
    mScreen->SpecifyGDevice(mSecond);
    EXPECT_TRUE(mScreen->IsVisible());
    EXPECT_EQ(mScreen->GetDevice(), mSecond);
    EXPECT_EQ(Text(Bounds(*mScreen)), Text(mSecond->gdRect));
}

TEST_F(FullScreenWindow, TheFullAreaLiesBetweenTheTopPanelAndAVisibleBottomPanel) {
    mScreen->ShowFullScreen();
    // The top panel counts although it is made invisible, so its height of 40 moves the top edge
    // to 40. The bottom panel counts only when visible: it then ends the area at its own top, 718,
    // which is 768 - 50.
    struct SCase {
        bool top;
        bool bottomVisible;
        const char* full;
    } cases[] = {{false, false, "0,0,768,1024"}, {true, false, "40,0,768,1024"}, {true, true, "40,0,718,1024"}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.full);
        LPane* top = c.top ? new LPane(Panel(mScreen.get(), FourCC("TopP"), 0, 40, false)) : nullptr;
        auto* bottom = new LPane(Panel(mScreen.get(), FourCC("BotP"), 718, 50, c.bottomVisible));
        EXPECT_EQ(Text(mScreen->GetFullGlobalBounds()), c.full);
        // Both panels go before the next case, which makes new ones with the same IDs. Deleting a
        // null top does nothing.
        delete top;
        delete bottom;
    }
}

TEST_F(FullScreenWindow, WindowsArePlacedInTheFullAreaWithHalfPixelsDroppedTowardZero) {
    mScreen->ShowFullScreen();
    LWindow window(nullptr, Rect{0, 0, 101, 301}, Title("Placed"));
    mScreen->MoveToCenterPosition(&window);
    // (768 - 101) / 2 is 333.5 and (1024 - 301) / 2 is 361.5; both lose the half. The size is
    // kept, so the bottom is 333 + 101 = 434.
    EXPECT_EQ(Text(Bounds(window)), "333,361,434,662");
    mScreen->MoveToAlertPosition(&window);
    // 667 free pixels divided by three give 222; the horizontal place is the same as for centring.
    EXPECT_EQ(Text(Bounds(window)), "222,361,323,662") << "a third of the free height above";
}

TEST_F(FullScreenWindow, AFullScreenDialogFillsTheFullAreaWithItsItemsCentred) {
    mScreen->ShowFullScreen();
    CFullScreenDialog dialog(nullptr, Rect{0, 0, 201, 301}, Title("Calibrate"));
    SPaneInfo info = Panel(&dialog, 'item', 10, 20, true);
    info.left = 30;
    auto* item = new LPane(info);
    dialog.FillScreen(mScreen.get());
    EXPECT_EQ(Text(Bounds(dialog)), Text(mMain->gdRect));
    SPoint32 at;
    item->GetFrameLocation(at);
    // The item keeps its offset within the old 301 by 201 area, and that area is centred as a
    // block: 30 + 361 = 391 across and 10 + 283 = 293 down.
    EXPECT_EQ(at.h, 30 + (1024 - 301) / 2);
    EXPECT_EQ(at.v, 10 + (768 - 201) / 2);
}

TEST_F(FullScreenWindow, AFullScreenDialogWithNoScreenToFillStaysWhereItIs) {
    std::string logged;
    const DiagnosticSink previous = SetDiagnosticSink([&](const std::string& line) { logged += line; });
    CFullScreenDialog dialog(nullptr, Rect{50, 60, 150, 260}, Title("Calibrate"));
    dialog.FillScreen(nullptr);
    // Put back straight after the call, because the test's sink refers to the local string.
    SetDiagnosticSink(previous);
    EXPECT_EQ(Text(Bounds(dialog)), "50,60,150,260");
    EXPECT_NE(logged.find("No Full Screen Set"), std::string::npos) << logged;
}

}  // namespace
