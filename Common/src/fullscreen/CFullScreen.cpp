/*
 * Switches a window between filling its display and standing below the menu bar, and places other
 * windows in the area it leaves free between its panels. The four show and hide methods differ
 * only in the two flags they pass to SetMenuBarVisible, which does all the work. CFullScreenDialog
 * uses the screen it is given or the shared sFullScreen to place itself.
 */
#include "CFullScreen.h"

#include "Diagnostics.h"
#include "QtDisplayList.h"

namespace {

constexpr PaneIDT kTopPanelID = FourCC("TopP");
constexpr PaneIDT kBottomPanelID = FourCC("BotP");
// The gap left below the menu bar by a window that is no longer full screen.
constexpr SInt16 kBelowMenuBarGap = 5;

}  // namespace

CFullScreen* CFullScreen::sFullScreen = nullptr;

CFullScreen::CFullScreen(LStream* inStream)
    : CWindow(inStream), mMenuBarHeight(GetMBarHeight()), mGDevice(GetMainDevice()) {}

CFullScreen::CFullScreen(LCommander* inSuper, const Rect& inBounds, ConstStringPtr inTitle, UInt32 inAttributes)
    : CWindow(inSuper, inBounds, inTitle, inAttributes), mMenuBarHeight(GetMBarHeight()), mGDevice(GetMainDevice()) {}

// Brings the menu bar back, so it doesn't stay hidden once the window is gone.
CFullScreen::~CFullScreen() { HideFullScreen(); }

void CFullScreen::ShowFullScreen() { SetMenuBarVisible(false, true); }

void CFullScreen::HideFullScreen() { SetMenuBarVisible(true, false); }

void CFullScreen::ActivateFullScreen() {
    // Activation must not bring up a window that is hidden.
    if (IsVisible()) SetMenuBarVisible(false, true);
}

void CFullScreen::DeactivateFullScreen() {
    if (IsVisible()) SetMenuBarVisible(true, true);
}

void CFullScreen::SpecifyGDevice(GDHandle inDevice) {
    const bool wasVisible = IsVisible();
    // Must come before the new device is stored: the menu bar is restored according to the display
    // the window is leaving.
    HideFullScreen();
    mGDevice = inDevice;
    if (wasVisible) ShowFullScreen();
}

void CFullScreen::SetMenuBarVisible(bool inMenuBarVisible, bool inShowWindow) {
    GDHandle device = mGDevice != nullptr ? mGDevice : GetMainDevice();
    if (device == nullptr) return;
    const bool onMain = TestDeviceAttribute(device, mainScreen);
    const Rect& display = device->gdRect;
    if (inShowWindow) {
        UpdatePort();
    } else {
        Hide();
    }
    // Only the main display carries the menu bar. With a bar 22 high and the display's top at 0,
    // the window starts at 0 + 22 + 5 = 27; on another display the gap of 5 remains.
    const SInt16 allowance = onMain ? mMenuBarHeight : 0;
    if (!inMenuBarVisible && onMain) HideMenuBar();
    if (inMenuBarVisible) {
        // Full screen ends before the smaller bounds are set, so that they apply to an ordinary
        // window.
        SetPlatformFullScreen(nullptr);
        DoSetBounds(
            Rect{SInt16(display.top + allowance + kBelowMenuBarGap), display.left, display.bottom, display.right});
        if (onMain) ShowMenuBar();
        if (inShowWindow && !IsVisible()) Show();
        return;
    }
    // Placed on the display first, so that the platform fills that one; a window that is shown the first
    // time may be placed anew, so the state comes last.
    DoSetBounds(display);
    if (inShowWindow && !IsVisible()) Show();
    SetPlatformFullScreen(device);
}

Rect CFullScreen::GetFullGlobalBounds() {
    Rect full{0, 0, mFrameSize.height, mFrameSize.width};
    Rect panel;
    if (LPane* top = FindPaneByID(kTopPanelID); top != nullptr && top->CalcPortFrameRect(panel))
        full.top = panel.bottom;
    // The bottom panel counts only while visible; otherwise the area runs down to the frame's
    // bottom edge.
    if (LPane* bottom = FindPaneByID(kBottomPanelID);
        bottom != nullptr && bottom->IsVisible() && bottom->CalcPortFrameRect(panel)) {
        full.bottom = panel.top;
    }
    Point topLeft{full.top, full.left};
    Point bottomRight{full.bottom, full.right};
    // The panels were measured in port coordinates, while windows are placed in global ones.
    PortToGlobalPoint(topLeft);
    PortToGlobalPoint(bottomRight);
    return Rect{topLeft.v, topLeft.h, bottomRight.v, bottomRight.h};
}

void CFullScreen::MoveToCenterPosition(LWindow* inWindow) { MoveInFullArea(inWindow, 2); }

void CFullScreen::MoveToAlertPosition(LWindow* inWindow) { MoveInFullArea(inWindow, 3); }

// Centred across; down the free height by its inShare-th part (2 centres, 3 is alert position).
void CFullScreen::MoveInFullArea(LWindow* inWindow, SInt32 inShare) {
    if (inWindow == nullptr) return;
    Rect bounds;
    inWindow->GetGlobalBounds(bounds);
    const Rect area = GetFullGlobalBounds();
    const SInt32 width = SInt32(bounds.right) - bounds.left;
    const SInt32 height = SInt32(bounds.bottom) - bounds.top;
    const SInt32 h = area.left + ((SInt32(area.right) - area.left) - width) / 2;
    // In an area from 60 to 768, a window 200 high has 508 to spare: share 2 puts its top at 60 +
    // 254 = 314, share 3 at 60 + 169 = 229.
    const SInt32 v = area.top + ((SInt32(area.bottom) - area.top) - height) / inShare;
    inWindow->MoveWindowTo(SInt16(h), SInt16(v));
}

void CFullScreen::FillScreen(LWindow* inWindow, bool inCenterItems) {
    if (inWindow == nullptr) return;
    SDimension16 before;
    // The old size must be taken before the resize, since the items move by half of the growth.
    inWindow->GetFrameSize(before);
    inWindow->DoSetBounds(GetFullGlobalBounds());
    if (!inCenterItems) return;
    SDimension16 after;
    inWindow->GetFrameSize(after);
    // Growing from 400 x 300 to 1024 x 700 moves the items by 312 and 200, so the group keeps its
    // layout and ends up centred.
    const SInt32 dx = (SInt32(after.width) - before.width) / 2;
    const SInt32 dy = (SInt32(after.height) - before.height) / 2;
    for (LPane* pane : inWindow->GetSubPanes()) pane->MoveBy(dx, dy, true);
}

void CFullScreenDialog::FillScreen(CFullScreen* inScreen) {
    // The screen passed in wins over the shared one; with neither, the dialog stays as it is.
    CFullScreen* screen = inScreen != nullptr ? inScreen : CFullScreen::sFullScreen;
    if (screen == nullptr) {
        DebugStr("No Full Screen Set");
        return;
    }
    screen->MoveToAlertPosition(this);
    screen->FillScreen(this, DoCenterItems());
}
