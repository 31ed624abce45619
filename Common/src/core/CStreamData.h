// What a body routine of a streamable object is told: the stream, the
// direction and the version (read from the stream, or the one being written).
#pragma once

#include "ToolboxTypes.h"

class LStream;

struct CStreamData {
    LStream* mStream = nullptr;
    bool mIsReading = false;
    bool mIsWriting = false;
    SInt32 mVersion = 0;
};
