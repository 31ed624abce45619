// One routine per record serves both stream directions: each body field is
// read or written through these, in the order the record stores them.
#pragma once

#include "CStreamData.h"
#include "LStream.h"
#include "ToolboxTypes.h"

namespace SettingsField {

template <class T>
void Stream(const CStreamData& data, T& value) {
    if (data.mIsReading) {
        *data.mStream >> value;
    } else {
        *data.mStream << value;
    }
}

// Red, green, blue as three 16-bit values.
inline void Stream(const CStreamData& data, RGBColor& color) {
    Stream(data, color.red);
    Stream(data, color.green);
    Stream(data, color.blue);
}

// Fields that only a later record version stores.
inline bool Holds(const CStreamData& data, SInt32 fromVersion) { return data.mVersion >= fromVersion; }

}  // namespace SettingsField
