// A ring drawn around the pane that has the keyboard focus. Its frame is the
// ring's outer edge. It only shows the focus: clicks go to the panes under it.
#pragma once

#include "LPane.h"

class LFocusBox : public LPane {
public:
    LFocusBox();
    explicit LFocusBox(LStream* inStream);

    // The area to paint for a frame, owned by the caller.
    virtual RgnHandle GetBoxRegion(const Rect& inFrame);
    void DrawSelf() override;
    bool PointIsInFrame(SInt32 inHorizPort, SInt32 inVertPort) const override;
};

// The colour the system draws focus rings and selections in.
RGBColor GetFocusAccentColor();
