// Where the mouse-tracking loops of the views read the mouse: the event
// pump's live state, unless a test gives a scripted path.
#pragma once

#include "ToolboxTypes.h"

class AMouseSource {
public:
    virtual ~AMouseSource() = default;
    virtual bool StillDown() = 0;
    // Where the button went up once it did.
    virtual Point GetGlobalMouse() = 0;

    // The live mouse of the event pump.
    static AMouseSource& Pump();
};
