// The light-sensing board's two data replies: the sensors' board positions
// (after "GX6") and one reading of every sensor (after "RO"). Both are checked
// whole before anything is taken from them.
#pragma once

#include "SensorSearch.h"

namespace SensorReplies {

constexpr int kMinPositionDigits = 256;
constexpr int kMaxPositionDigits = 263;
constexpr int kReadingBytes = 2 * kNumSensors;

struct SPosition {
    SInt32 x = 0;
    SInt32 y = 0;
};

// 256 to 263 hexadecimal digits: 64 big-endian words, of which words 2i and
// 2i + 1 are sensor i's x and y. False (and nothing written) otherwise.
bool ReadPositions(const unsigned char* data, int length, SPosition (&out)[kNumSensors]);

// 44 raw bytes: 22 big-endian unsigned words, sensor 0 first.
bool ReadLevels(const unsigned char* data, int length, SInt32 (&out)[kNumSensors]);

}  // namespace SensorReplies
