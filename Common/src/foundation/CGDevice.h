// A persistent description of a display (bounds, main or not, driver name)
// that finds the same display again among the attached ones at the next
// start, or describes none when it was removed, moved or resized.
#pragma once

#include <string>

#include "CStreamable.h"
#include "CString.h"
#include "DisplayList.h"
#include "StringListIDs.h"

class CGDevice : public CStreamable {
public:
    explicit CGDevice(GDHandle device = nullptr) : mDevice(device) {}
    CGDevice(const CGDevice& other) : CStreamable(other), mDevice(other.mDevice) {}
    CGDevice& operator=(const CGDevice& other) = default;

    GDHandle GetDevice() const { return mDevice; }
    void SetDevice(GDHandle device) { mDevice = device; }

    using CStreamable::StreamInSelf;
    using CStreamable::StreamOutSelf;
    void StreamInSelf(const CStreamData& data) override;
    void StreamOutSelf(const CStreamData& data) override;
    void InitializeSelf() override { mDevice = nullptr; }

    // "1024 x 768"; empty without a display.
    virtual std::string GetSize() const;
    // The display's kind from string list 1000 (main, other, none).
    virtual std::string GetType() const;
    // Size, two spaces and kind; the blank-screen name without a display.
    virtual std::string GetName() const;

    CString GetGDDriverName() const { return CString(); }
    std::string GetBlankScreenName() const;
    bool SameDevice(GDHandle other) const;

private:
    GDHandle mDevice;
};

bool MatchDevice(GDHandle device, const Rect& bounds, bool isMain, const CString& driverName);
