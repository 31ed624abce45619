/*
 * Plots the icon whose id was read after the pane data, and asks for a redraw only when the id
 * really changes.
 */
#include "LIconPane.h"

#include "Icons.h"
#include "LStream.h"

LIconPane::LIconPane(LStream* inStream) : LPane(inStream) { *inStream >> mIconID; }

void LIconPane::SetIconID(SInt16 inIconID) {
    if (inIconID == mIconID) return;
    mIconID = inIconID;
    Refresh();
}

void LIconPane::DrawSelf() {
    Rect frame;
    CalcLocalFrameRect(frame);
    (void)::PlotIconID(&frame, kAlignAbsoluteCenter, kTransformNone, mIconID);  // a missing icon draws nothing
}
