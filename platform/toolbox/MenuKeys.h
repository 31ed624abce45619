// What a menu item's key equivalent may add to its character, as the
// extended menu resource ('xmnu') gives it per item: Shift beside the
// Command key, and a function key (pressed alone) by its virtual key code.
// Shared by the resource compiler and the menu bar that reads it.
#pragma once

#include <string>

#include "ToolboxTypes.h"

namespace MenuKeys {

// The modifier bit of an extended item.
constexpr UInt8 kShiftModifier = 1;

// The character code every function key sends; its virtual key says which.
constexpr UInt8 kFunctionKeyCharCode = 0x10;

// Virtual key codes of F1 to F12, the system's numbering.
constexpr UInt8 kFunctionKeys[12] = {0x7A, 0x78, 0x63, 0x76, 0x60, 0x61, 0x62, 0x64, 0x65, 0x6D, 0x67, 0x6F};

// The virtual key of "F1" to "F12"; 0 for any other name.
inline UInt8 FunctionKeyOf(const std::string& inName) {
    for (int n = 1; n <= 12; ++n) {
        if (inName == "F" + std::to_string(n)) return kFunctionKeys[n - 1];
    }
    return 0;
}

// "F11" for a function key's virtual key; empty for any other.
inline std::string FunctionKeyName(UInt8 inVirtualKey) {
    for (int n = 1; n <= 12; ++n) {
        if (kFunctionKeys[n - 1] == inVirtualKey) return "F" + std::to_string(n);
    }
    return "";
}

}  // namespace MenuKeys
