// The attached displays, in the system's order, behind a replaceable list:
// the window layer installs the list of the real screens, tests a fake one.
// Bounds are global, with the main display's top-left at (0, 0).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ToolboxTypes.h"

struct GDevice {
    Rect gdRect;
    bool isMain = false;
    bool isActive = true;
    bool isScreen = true;
    SInt16 pixelDepth = 32;
};
using GDHandle = GDevice*;

class DisplayList {
public:
    virtual ~DisplayList() = default;
    // Stable during a run; nullptr entries are not allowed.
    virtual std::vector<GDHandle> Devices() = 0;
};

// nullptr removes the list (no displays); answers the list it replaces.
DisplayList* SetDisplayList(DisplayList* list);

GDHandle GetDeviceList();
GDHandle GetNextDevice(GDHandle device);
GDHandle GetMainDevice();
bool IsActiveScreenDevice(GDHandle device);
SInt16 CountActiveScreens();

// Displays made by a test; installed while it lives.
class FakeDisplayList : public DisplayList {
public:
    FakeDisplayList();
    ~FakeDisplayList() override;
    FakeDisplayList(const FakeDisplayList&) = delete;
    FakeDisplayList& operator=(const FakeDisplayList&) = delete;

    GDHandle AddDisplay(const Rect& bounds, bool isMain);
    std::vector<GDHandle> Devices() override;

private:
    std::vector<std::unique_ptr<GDevice>> mDevices;
    DisplayList* mPrevious;
};
