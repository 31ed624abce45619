/*
 * Answers questions about the displays by asking the installed list anew on each call. Without a
 * list there are no devices, so lookups give nullptr and the count is 0. The fake list installs
 * itself when built and puts the earlier one back when destroyed.
 */
#include "DisplayList.h"

#include <algorithm>

namespace {

// Not owned: whoever installs a list must keep it alive until it is replaced.
DisplayList* gList = nullptr;

std::vector<GDHandle> AllDevices() { return gList == nullptr ? std::vector<GDHandle>() : gList->Devices(); }

}  // namespace

DisplayList* SetDisplayList(DisplayList* list) {
    DisplayList* previous = gList;
    gList = list;
    return previous;
}

GDHandle GetDeviceList() {
    std::vector<GDHandle> devices = AllDevices();
    return devices.empty() ? nullptr : devices.front();
}

GDHandle GetNextDevice(GDHandle device) {
    std::vector<GDHandle> devices = AllDevices();
    auto it = std::find(devices.begin(), devices.end(), device);
    // The end of the list and a device that is not in it both give nullptr, which ends a walk
    // begun with GetDeviceList.
    if (it == devices.end() || ++it == devices.end()) return nullptr;
    return *it;
}

GDHandle GetMainDevice() {
    for (GDHandle device : AllDevices()) {
        if (device->isMain) return device;
    }
    return nullptr;
}

bool IsActiveScreenDevice(GDHandle device) { return device != nullptr && device->isScreen && device->isActive; }

SInt16 CountActiveScreens() {
    std::vector<GDHandle> devices = AllDevices();
    return SInt16(std::count_if(devices.begin(), devices.end(), IsActiveScreenDevice));
}

FakeDisplayList::FakeDisplayList() : mPrevious(SetDisplayList(this)) {}

// Fakes that nest must be destroyed in reverse order of creation, or a list that is already gone
// could be installed again.
FakeDisplayList::~FakeDisplayList() { SetDisplayList(mPrevious); }

GDHandle FakeDisplayList::AddDisplay(const Rect& bounds, bool isMain) {
    auto device = std::make_unique<GDevice>();
    device->gdRect = bounds;
    device->isMain = isMain;
    mDevices.push_back(std::move(device));
    // The device is held by its own unique_ptr, so this handle stays valid when the vector grows.
    return mDevices.back().get();
}

std::vector<GDHandle> FakeDisplayList::Devices() {
    std::vector<GDHandle> out;
    for (const auto& device : mDevices) out.push_back(device.get());
    return out;
}
