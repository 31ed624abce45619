// The display list of the real screens, from Qt: one device a screen in Qt's
// order, bounds in global coordinates with the main display's top-left at
// (0, 0). The application installs it at start (SetDisplayList); it is read
// again only when Refresh is called, so handles stay valid between changes.
#pragma once

#include <memory>
#include <vector>

#include "DisplayList.h"

class QtDisplayList : public DisplayList {
public:
    QtDisplayList();
    std::vector<GDHandle> Devices() override;
    // Reads the screens again (one came or went); earlier handles become invalid.
    void Refresh();

private:
    std::vector<std::unique_ptr<GDevice>> mDevices;
};

class QImage;

// The pixels now shown on a display (X11; elsewhere the platform may refuse),
// 32 bits a pixel, the display's size. False when they cannot be had, or the
// platform gave a picture with nothing in it.
bool GrabDisplay(GDHandle device, QImage& out);

// Device attributes for TestDeviceAttribute.
enum : SInt16 { mainScreen = 11, screenDevice = 13, screenActive = 15 };

GDHandle DMGetFirstScreenDevice(bool activeOnly);
GDHandle DMGetNextScreenDevice(GDHandle device, bool activeOnly);
bool TestDeviceAttribute(GDHandle device, SInt16 attribute);
// The main display's reserved top strip (0 offscreen).
SInt16 GetMBarHeight();
// The menu bar belongs to the window here: hiding and showing it change nothing.
void HideMenuBar();
void ShowMenuBar();
