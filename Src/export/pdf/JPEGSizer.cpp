#include "JPEGSizer.h"

#include <cstring>

namespace {

constexpr unsigned char kMarkerAPP14 = 0xEE;

unsigned long Read16(const unsigned char* at) { return (unsigned long)at[0] << 8 | at[1]; }

// An APP14 segment whose body begins "Adobe": its writer stored CMYK inverted.
bool IsAdobeSegment(const unsigned char* bytes, unsigned long at, unsigned long length) {
    if (bytes[at + 1] != kMarkerAPP14 || Read16(bytes + at + 2) < 2 + 5) return false;
    return length - at >= 4 + 5 && std::memcmp(bytes + at + 4, "Adobe", 5) == 0;
}

}  // namespace

int JPEGReadFrameInfo(const char* data, unsigned long length, JPEGFrameInfo& info) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    if (length < 2 || bytes[0] != 0xFF || bytes[1] != 0xD8) return -1;
    bool adobe = false;
    unsigned long at = 2;
    for (;;) {
        // The marker and the two bytes after it.
        if (length - at < 4) return -2;
        if (bytes[at] == 0xFF && (bytes[at + 1] == 0xC0 || bytes[at + 1] == 0xC2)) break;
        adobe = adobe || IsAdobeSegment(bytes, at, length);
        // Every other segment, other frame types too, is passed over by its
        // length; the scan does not check that a marker begins with FF.
        at += 2 + Read16(bytes + at + 2);
        if (at >= length) return -2;
    }
    if (at + 9 > length) return -2;
    info.height = Read16(bytes + at + 5);
    info.width = Read16(bytes + at + 7);
    info.components = at + 9 < length ? bytes[at + 9] : 0;
    info.adobeMarked = adobe;
    return 0;
}

int JPEGSizer(const char* data, unsigned long length, unsigned long* width, unsigned long* height) {
    JPEGFrameInfo info;
    const int result = JPEGReadFrameInfo(data, length, info);
    if (result != 0) return result;
    *width = info.width;
    *height = info.height;
    return 0;
}
