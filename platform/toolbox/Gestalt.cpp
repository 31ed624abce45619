/*
 * Answers system-fact queries from one map that every entry point locks, so a lookup never meets a
 * half-finished change or reset.
 */
#include "Gestalt.h"

#include <map>
#include <mutex>

namespace {

std::map<OSType, SInt32> DefaultTable() {
    return {
        {gestaltSystemVersion, 0x1049},
        {gestaltWindowMgrAttr, 1 << 0},   // the window manager's newer calls
        {gestaltDragMgrAttr, 1 << 3},     // drag images
        {gestaltAppearanceAttr, 1 << 0},  // Appearance present
    };
}

std::mutex gMutex;
std::map<OSType, SInt32> gTable = DefaultTable();

}  // namespace

OSErr Gestalt(OSType selector, SInt32* response) {
    std::lock_guard lock(gMutex);
    auto it = gTable.find(selector);
    // *response is left unwritten for an unknown selector.
    if (it == gTable.end()) return gestaltUndefSelectorErr;
    *response = it->second;
    return noErr;
}

SInt32 SetGestaltValue(OSType selector, SInt32 value) {
    std::lock_guard lock(gMutex);
    // operator[] inserts 0 for a new selector, which then becomes the previous value returned.
    SInt32& entry = gTable[selector];
    SInt32 previous = entry;
    entry = value;
    return previous;
}

void ResetGestaltTable() {
    std::lock_guard lock(gMutex);
    gTable = DefaultTable();
}
