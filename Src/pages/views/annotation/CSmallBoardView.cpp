/*
 * Narrows the general board view to a small one by switching two of its flags off and refitting
 * the board after each frame change. Becoming the target passes its page on to the document
 * window.
 */
#include "CSmallBoardView.h"

#include "PaneServices.h"
#include "QDGuards.h"
#include "SnapServices.h"

CSmallBoardView::CSmallBoardView(LStream* inStream) : CBoardView(inStream) {
    mCanZoom = false;
    // The base class reads this flag in FinishCreateSelf, so it must be off by then.
    mWantDocCommands = false;
}

CSmallBoardView::CSmallBoardView(const SPaneInfo& inPaneInfo, const SViewInfo& inViewInfo)
    : CBoardView(inPaneInfo, inViewInfo) {
    mCanZoom = false;
    mWantDocCommands = false;
}

void CSmallBoardView::ResizeFrameBy(SInt16 inWidthDelta, SInt16 inHeightDelta, Boolean inRefresh) {
    CBoardView::ResizeFrameBy(inWidthDelta, inHeightDelta, inRefresh);
    if (ResizeToFitFrame(true) && inRefresh) Refresh();
}

void CSmallBoardView::BeTarget() {
    CBoardView::BeTarget();
    if (ADocumentWindow* window = PaneServices::FindDocumentWindow(this)) window->SelectBoard(GetPenList(), true);
}

// The argument is ignored: inverting the same pixels twice restores them, so calls must come in
// pairs with the visible area unchanged between them.
void CSmallBoardView::SpecialHilite(bool) {
    if (!IsVisible() || !FocusDraw()) return;
    StColorState colours;
    ::RGBBackColor(&QDColors::kWhite);
    Rect visible;
    GetVisibleImageAsLocalRect(visible);
    ::PenMode(hilite);
    ::SetHiliteMode();
    ::InvertRect(&visible);
    ::PenNormal();
}
