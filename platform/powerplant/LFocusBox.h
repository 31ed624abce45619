// A ring drawn around the pane that has the keyboard focus. Its frame is the
// ring's outer edge.
#pragma once

#include "LPane.h"

class LFocusBox : public LPane {
public:
    LFocusBox();
    explicit LFocusBox(LStream* inStream);

    // The area to paint for a frame, owned by the caller.
    virtual RgnHandle GetBoxRegion(const Rect& inFrame);
    void DrawSelf() override;
};

// The colour the system draws focus rings and selections in.
RGBColor GetFocusAccentColor();
