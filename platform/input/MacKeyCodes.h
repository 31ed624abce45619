// Mac virtual key codes, as stored in preferences and key layouts, and the keys
// they stand for on Linux: an X keysym and an evdev key code. Command is the
// left Control key, Option the left Alt key and Control the left Super key, as
// everywhere else in the program.
#pragma once

#include "ToolboxTypes.h"

struct SMacKey {
    unsigned long keysym = 0;  // 0: no key
    UInt16 evdevCode = 0;
};

namespace MacKeyCodes {
SMacKey Find(UInt8 macKeyCode);
}
