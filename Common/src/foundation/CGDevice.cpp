/*
 * Stores a display as its bounds, main flag and driver name, not as its device handle, and finds
 * it again by walking the device list for the first display that agrees in all three. StreamInSelf
 * must read in the order StreamOutSelf writes. A null mDevice stands for no display, and the text
 * methods answer for that case too.
 */
#include "CGDevice.h"

#include "LStream.h"
#include "ResourceStore.h"
#include "StringListIDs.h"

namespace {

constexpr SInt16 kMainDisplayItem = 2;
constexpr SInt16 kOtherDisplayItem = 3;
constexpr SInt16 kNoDisplayItem = 4;

}  // namespace

void CGDevice::StreamOutSelf(const CStreamData& data) {
    LStream& stream = *data.mStream;
    // Without a display an empty rectangle is still written, so the stream has the same layout
    // either way.
    Rect bounds = mDevice == nullptr ? Rect{} : mDevice->gdRect;
    stream << bounds;
    stream << bool(mDevice != nullptr && mDevice->isMain);
    CString driverName = GetGDDriverName();
    driverName.StreamOut(stream, false);
}

void CGDevice::StreamInSelf(const CStreamData& data) {
    LStream& stream = *data.mStream;
    Rect bounds;
    bool isMain = false;
    stream >> bounds >> isMain;
    CString driverName;
    driverName.StreamIn(stream, false);
    // Cleared before the search, so that no match leaves no display instead of the earlier one.
    mDevice = nullptr;
    for (GDHandle device = GetDeviceList(); device != nullptr; device = GetNextDevice(device)) {
        if (MatchDevice(device, bounds, isMain, driverName)) {
            mDevice = device;
            break;
        }
    }
}

std::string CGDevice::GetSize() const {
    if (mDevice == nullptr) return {};
    const Rect& r = mDevice->gdRect;
    // Differences, not right and bottom alone: a display from left 1024 to right 2304, 720 high,
    // gives "1280 x 720".
    return std::to_string(r.right - r.left) + " x " + std::to_string(r.bottom - r.top);
}

std::string CGDevice::GetType() const {
    SInt16 item = mDevice == nullptr ? kNoDisplayItem : mDevice->isMain ? kMainDisplayItem : kOtherDisplayItem;
    return ResourceStore::GetIndString(STRx_CorvaneTexts, item);
}

std::string CGDevice::GetName() const {
    if (mDevice == nullptr) return GetBlankScreenName();
    return GetSize() + "  " + GetType();
}

std::string CGDevice::GetBlankScreenName() const {
    return ResourceStore::GetIndString(STRx_CorvaneTexts, kNoDisplayItem);
}

bool CGDevice::SameDevice(GDHandle other) const {
    if (mDevice == nullptr || other == nullptr) return false;
    // Compares attributes, not handles, so a different handle with the same bounds and main flag
    // matches, provided its screen is active.
    return MatchDevice(other, mDevice->gdRect, mDevice->isMain, GetGDDriverName());
}

bool MatchDevice(GDHandle device, const Rect& bounds, bool isMain, const CString& driverName) {
    // Displays have no driver name here, so a stored one must be empty too.
    return IsActiveScreenDevice(device) && device->gdRect == bounds && device->isMain == isMain &&
           driverName.GetString().empty();
}
