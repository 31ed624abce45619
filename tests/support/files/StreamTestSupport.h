// Helpers for tests that compare stream bytes.
#pragma once

#include <string>
#include <vector>

#include "LHandleStream.h"

inline std::vector<UInt8> StreamBytes(const LHandleStream& stream) {
    Handle h = stream.GetDataHandle();
    if (h == nullptr || *h == nullptr) return {};
    return std::vector<UInt8>(reinterpret_cast<UInt8*>(*h), reinterpret_cast<UInt8*>(*h) + GetHandleSize(h));
}

// A stream positioned at the start of the given bytes.
inline void LoadStream(LHandleStream& stream, const std::vector<UInt8>& bytes) {
    stream.SetLength(0);
    if (!bytes.empty()) stream.WriteBlock(bytes.data(), SInt32(bytes.size()));
    stream.SetMarker(0, streamFrom_Start);
}
