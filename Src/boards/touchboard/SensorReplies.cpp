/*
 * Turns the sensing board's replies, one of hexadecimal text and one of raw bytes, into arrays
 * indexed by sensor.
 */
#include "SensorReplies.h"

namespace SensorReplies {

namespace {

int HexValue(unsigned char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The word at digit offset, or -1 when one of its four digits is not hexadecimal.
SInt32 HexWord(const unsigned char* digits) {
    SInt32 word = 0;
    for (int i = 0; i < 4; ++i) {
        const int v = HexValue(digits[i]);
        // A word is 0 to 65535, so -1 cannot be mistaken for one.
        if (v < 0) return -1;
        word = word * 16 + v;
    }
    return word;
}

}  // namespace

bool ReadPositions(const unsigned char* data, int length, SPosition (&out)[kNumSensors]) {
    // Sensor 21's digits end at index 175, inside the 256-digit minimum; later digits are counted
    // but not examined.
    if (data == nullptr || length < kMinPositionDigits || length > kMaxPositionDigits) return false;
    SPosition read[kNumSensors];
    for (int i = 0; i < kNumSensors; ++i) {
        read[i].x = HexWord(data + 8 * i);
        read[i].y = HexWord(data + 8 * i + 4);
        if (read[i].x < 0 || read[i].y < 0) return false;
    }
    // Copied only now, since a bad digit may turn up as late as the last sensor.
    for (int i = 0; i < kNumSensors; ++i) out[i] = read[i];
    return true;
}

bool ReadLevels(const unsigned char* data, int length, SInt32 (&out)[kNumSensors]) {
    if (data == nullptr || length != kReadingBytes) return false;
    for (int i = 0; i < kNumSensors; ++i) out[i] = SInt32(data[2 * i]) << 8 | data[2 * i + 1];
    return true;
}

}  // namespace SensorReplies
