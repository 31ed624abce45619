// Cursors by resource id, skipping the system call when the cursor asked for
// is already set. UCursor, the framework's cursor utility, goes through the
// same cache.
#pragma once

#include "ToolboxTypes.h"

class CCursorUtil {
public:
    // 0 the arrow; a positive id the 'CURS' resource; -n the colour cursor 'crsr' n.
    static void SetTheCursor(short inID);
    static void SetTheColorCursor(short inID);                   // the colour cursor of inID's magnitude
    static void InitCursor();                                    // forgets the last cursor, then the arrow
    static void ForgetLastCursor() { sHaveLastCursor = false; }  // another program may have changed it

    static SInt16 sLastCursor;
    static bool sHaveLastCursor;
};

class UCursor {
public:
    static void SetArrow();
    static void SetIBeam();
    static void SetCross();
    static void SetPlus();
    static void SetWatch() {}  // the system's progress shows otherwise
    static void Normalize();
};
