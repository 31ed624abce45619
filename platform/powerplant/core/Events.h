// The event record the framework hands around, with the kinds and modifier
// bits its callers test by value. Pure C++: the Qt backend fills these in.
#pragma once

#include "ToolboxTypes.h"

using EventKind = UInt16;
using EventModifiers = UInt16;
using EventMask = UInt16;

struct EventRecord {
    EventKind what = 0;
    UInt32 message = 0;
    UInt32 when = 0;
    Point where{};  // global coordinates
    EventModifiers modifiers = 0;
};

enum : EventKind {
    nullEvent = 0,
    mouseDown = 1,
    mouseUp = 2,
    keyDown = 3,
    keyUp = 4,
    autoKey = 5,
    updateEvt = 6,
    diskEvt = 7,
    activateEvt = 8,
    osEvt = 15,
    kHighLevelEvent = 23,
};

enum : EventMask {
    mDownMask = 1 << mouseDown,
    mUpMask = 1 << mouseUp,
    keyDownMask = 1 << keyDown,
    keyUpMask = 1 << keyUp,
    autoKeyMask = 1 << autoKey,
    updateMask = 1 << updateEvt,
    activMask = 1 << activateEvt,
    highLevelEventMask = 1 << 10,
    osMask = 1 << osEvt,
    everyEvent = 0xFFFF,
};

enum : EventModifiers {
    activeFlag = 0x0001,  // activate events: becoming active
    btnState = 0x0080,    // set while the mouse button is UP
    cmdKey = 0x0100,      // Ctrl on this platform
    shiftKey = 0x0200,
    alphaLock = 0x0400,
    optionKey = 0x0800,   // Alt
    controlKey = 0x1000,  // Meta (Super)
};

// osEvt messages: the top byte says which; bit 0 of a suspend/resume message is "resume".
constexpr UInt32 suspendResumeMessage = 0x01;
constexpr UInt32 resumeFlag = 0x01;
constexpr UInt32 osEvtMessageMask = 0xFF000000u;

constexpr UInt32 charCodeMask = 0x000000FFu;
constexpr UInt32 keyCodeMask = 0x0000FF00u;

// Character codes of the special keys, as the low byte of a key message.
enum : UInt8 {
    char_Home = 1,
    char_Enter = 3,
    char_End = 4,
    char_Backspace = 8,
    char_Tab = 9,
    char_PageUp = 11,
    char_PageDown = 12,
    char_Return = 13,
    char_Escape = 27,
    char_LeftArrow = 28,
    char_RightArrow = 29,
    char_UpArrow = 30,
    char_DownArrow = 31,
    char_FwdDelete = 127,
};
