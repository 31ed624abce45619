// A window that covers one whole display, in the platform's full-screen
// state, hiding the main display's menu bar meanwhile; and a dialog that
// lays itself over such a window. The area between the optional top panel
// 'TopP' and bottom panel 'BotP' is where other windows are placed.
#pragma once

#include "CDialog.h"
#include "CWindow.h"
#include "DisplayList.h"

class CFullScreen : public CWindow {
public:
    static constexpr ClassIDT class_ID = FourCC("FulS");

    // Hidden, on the main display.
    explicit CFullScreen(LStream* inStream);
    CFullScreen(LCommander* inSuper, const Rect& inBounds, ConstStringPtr inTitle, UInt32 inAttributes);
    // Leaves full screen first, so the menu bar is back.
    ~CFullScreen() override;

    // Covers the whole display and shows the window.
    virtual void ShowFullScreen();
    // Hides the window and puts it back below the menu bar.
    virtual void HideFullScreen();
    // A shown window covers its display again, or shrinks below the menu bar while the program is behind others.
    virtual void ActivateFullScreen();
    virtual void DeactivateFullScreen();

    // Moves the window to the display: hidden meanwhile, shown again only if it was.
    void SpecifyGDevice(GDHandle inDevice);
    GDHandle GetDevice() const { return mGDevice; }

    // The full area, between the panels, in global coordinates.
    Rect GetFullGlobalBounds();
    void MoveToCenterPosition(LWindow* inWindow);
    // Centred across, a third of the free height above it.
    void MoveToAlertPosition(LWindow* inWindow);
    // Makes the window cover the full area; with inCenterItems its contents keep to the middle.
    void FillScreen(LWindow* inWindow, bool inCenterItems);

    // Nothing here sets it: the fallback of CFullScreenDialog::FillScreen.
    static CFullScreen* sFullScreen;

protected:
    void SetMenuBarVisible(bool inMenuBarVisible, bool inShowWindow);
    void MoveInFullArea(LWindow* inWindow, SInt32 inShare);

    SInt16 mMenuBarHeight = 0;
    GDHandle mGDevice = nullptr;
};

class CFullScreenDialog : public CDialog {
public:
    static constexpr ClassIDT class_ID = FourCC("FlsD");

    using CDialog::CDialog;

    // Covers the full area of inScreen (nullptr: CFullScreen::sFullScreen) from alert position.
    void FillScreen(CFullScreen* inScreen);
    virtual bool DoCenterItems() { return true; }
    virtual bool IsValid() { return true; }
};
