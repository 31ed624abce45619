// What the light-sensor search and the window it has painted say to each
// other: the callback's codes, the rectangle it paints, and the records of the
// sensors it found. The alignment window's owner supplies the callback.
#pragma once

#include "ToolboxTypes.h"

struct CSearchRect {
    SInt32 left = 0;
    SInt32 top = 0;
    SInt32 right = 0;
    SInt32 bottom = 0;
};

using SensorSearchCallback = void (*)(void* context, int code, void* data);

enum ESensorSearchCode : int {
    kSensorSearchFailed = 1,          // nil: the search is over without a result
    kSensorSearchDone = 2,            // SSensorSearchResult*: the search is over
    kSensorSearchPaintAllBlack = 3,   // nil
    kSensorSearchPaintAllWhite = 4,   // nil
    kSensorSearchPaintRectWhite = 5,  // CSearchRect*
    kSensorSearchPaintRectBlack = 6,  // CSearchRect*
    kSensorSearchMarkSensor = 7,      // SInt32[4]: x, y, half size, colour 0xRRGGBB
    kSensorSearchGetWindowSize = 8,   // SInt32[2], written with the width and height
};

constexpr int kNumSensors = 22;

// One found sensor: where the window showed it, and where it sits on the
// board in raw coordinates.
struct SSensorSearchRecord {
    SInt32 x = 0;
    SInt32 y = 0;
    SInt32 boardX = 0;
    SInt32 boardY = 0;
};

struct SSensorSearchResult {
    SInt32 count = 0;
    SSensorSearchRecord records[kNumSensors];
};
