#include "JPEGSizer.h"

namespace {

unsigned long Read16(const unsigned char* at) { return (unsigned long)at[0] << 8 | at[1]; }

}  // namespace

int JPEGSizer(const char* data, unsigned long length, unsigned long* width, unsigned long* height) {
    return JPEGSizer(data, length, width, height, nullptr);
}

int JPEGSizer(const char* data, unsigned long length, unsigned long* width, unsigned long* height,
              unsigned* components) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    if (length < 2 || bytes[0] != 0xFF || bytes[1] != 0xD8) return -1;
    unsigned long at = 2;
    for (;;) {
        // The marker and the two bytes after it.
        if (length - at < 4) return -2;
        if (bytes[at] == 0xFF && (bytes[at + 1] == 0xC0 || bytes[at + 1] == 0xC2)) break;
        // Every other segment, other frame types too, is passed over by its
        // length; the scan does not check that a marker begins with FF.
        at += 2 + Read16(bytes + at + 2);
        if (at >= length) return -2;
    }
    if (at + 9 > length) return -2;
    *height = Read16(bytes + at + 5);
    *width = Read16(bytes + at + 7);
    if (components) *components = at + 9 < length ? bytes[at + 9] : 0;
    return 0;
}
