/*
 * A refresh sets the pending flag and drawing clears it, before the inherited draw, so that a
 * refresh made while drawing stays noted.
 */
#include "CBasePane.h"

CBasePane::CBasePane(const SPaneInfo& inPaneInfo) : LPane(inPaneInfo) {}

CBasePane::CBasePane(LStream* inStream) : LPane(inStream) {}

CBasePane* CBasePane::CreateBasePaneStream(LStream* inStream) { return new CBasePane(inStream); }

void CBasePane::Refresh() {
    mRefreshPending = true;
    LPane::Refresh();
}

void CBasePane::Draw(RgnHandle inSuperDrawRgn) {
    mRefreshPending = false;
    LPane::Draw(inSuperDrawRgn);
}
