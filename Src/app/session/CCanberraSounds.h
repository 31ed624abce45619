// The desktop's sound theme (the freedesktop sound naming), played through
// libcanberra on the desktop's sound server: a theme sound of the framework
// becomes an event id. The library's context is made at the first sound and
// kept to the process's end; Play answers false when nothing could be played (no server or
// device, or no such sound in the theme), so the caller can beep instead.
#pragma once

#include "ToolboxTypes.h"

struct ca_context;

class CCanberraSounds {
public:
    CCanberraSounds() = default;
    // The context is left to the process's end. The library plays each sound on a thread of its own that
    // outlives the report of the sound's end, and destroying the context beneath it crashed now and then
    // (about one run in two hundred of many at once), even after every sound had been reported finished.
    ~CCanberraSounds() = default;
    CCanberraSounds(const CCanberraSounds&) = delete;
    CCanberraSounds& operator=(const CCanberraSounds&) = delete;

    bool Play(const char* inEventID);

    // The event id of a theme sound ('fdrp' a drop, 'btnp' a grab, 'dtdr' a list's drop); nullptr for
    // another.
    static const char* EventIDOf(OSType inSound);

private:
    ca_context* mContext = nullptr;
    bool mContextFailed = false;
};
