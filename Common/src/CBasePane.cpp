/*
 * Holds a flag from each refresh request until the next draw, and converts and invalidates
 * rectangles given in the pane's own coordinates.
 */
#include "CBasePane.h"

CBasePane::CBasePane(const SPaneInfo& inPaneInfo) : LPane(inPaneInfo) {}

CBasePane::CBasePane(LStream* inStream) : LPane(inStream) {}

CBasePane* CBasePane::CreateBasePaneStream(LStream* inStream) {
    return new CBasePane(inStream);
}

void CBasePane::Refresh() {
    mRefreshPending = true;
    LPane::Refresh();
}

void CBasePane::Draw(RgnHandle inSuperDrawRgn) {
    // Cleared before the base class draws, so a Refresh made during that draw leaves it set.
    mRefreshPending = false;
    LPane::Draw(inSuperDrawRgn);
}

void CBasePane::LocalToPortRect(Rect& ioRect) const {
    Point topLeft{ioRect.top, ioRect.left};
    Point botRight{ioRect.bottom, ioRect.right};
    LocalToPortPoint(topLeft);
    LocalToPortPoint(botRight);
    ioRect = {topLeft.v, topLeft.h, botRight.v, botRight.h};
}

void CBasePane::InvalLocalRect(Rect* inRect) {
    Rect port = *inRect;
    LocalToPortRect(port);
    InvalPortRect(&port);
}
