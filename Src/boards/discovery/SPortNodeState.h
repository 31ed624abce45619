// A port node's state as the board selection shows it: the board's status
// (7 while a firmware download runs), the probe step, the download's progress
// in tenths, whether the firmware was verified, and whether kinds are left to
// probe.
#pragma once

#include "ToolboxTypes.h"

// The status a node reports while a firmware download runs on its port.
constexpr SInt32 kPortNodeDownloading = 7;

struct SPortNodeState {
    SInt32 mStatus = 0;
    SInt32 mStep = 0;
    SInt32 mProgress = 0;
    UInt8 mVerified = 0;
    UInt8 mKindsLeft = 0;

    friend bool operator==(const SPortNodeState&, const SPortNodeState&) = default;
};
