/*
 * Keeps each window tied to the document that was being created when it was made: the constructors
 * take that link and the destructor reports back through it. Closing asks the super commander and
 * at most hides the window, so the object and its link last until someone deletes it. The lookups
 * climb from a pane through its super views to the window, and from there to the document.
 */
#include "CWindow.h"

#include <algorithm>
#include <cstdio>

#include "CDoc.h"
#include "CErr.h"
#include "CWindowPlace.h"

CWindow::CWindow(LCommander* inSuper, const Rect& inBounds, ConstStringPtr inTitle, UInt32 inAttributes)
    : LWindow(inSuper, inBounds, inTitle, inAttributes), mOwnerDoc(CDoc::sCreatingDoc) {}

CWindow::CWindow(LStream* inStream) : LWindow(inStream), mOwnerDoc(CDoc::sCreatingDoc) {}

CWindow::~CWindow() {
    // The link must be null or point to a living document here; a document that goes first has to
    // clear it with SetOwnerDoc.
    if (mOwnerDoc != nullptr) mOwnerDoc->RemoveWindow(this);
}

void CWindow::SavePlace(LStream* outPlace) { CWindowPlace::Save(*this, outPlace); }

void CWindow::RestorePlace(LStream* inPlace) { CWindowPlace::Restore(*this, inPlace); }

bool CWindow::AskSuperToRemove() {
    LCommander* super = GetSuperCommander();
    // Without a super commander nobody can object, so the close goes ahead.
    return super == nullptr || super->AllowSubRemoval(this);
}

void CWindow::AttemptClose() {
    // The close Apple event would be recorded here; this platform records none.
    DoClose();
}

void CWindow::DoClose() {
    if (AskSuperToRemove()) Hide();
}

void CWindow::ResizeWindow(long inWidthDelta, long inHeightDelta) {
    ResizeWindowBy(SInt16(inWidthDelta), SInt16(inHeightDelta));
}

LPane* CWindow::FindPaneByIDOrFail(long inPaneID) {
    if (LPane* pane = FindPaneByID(PaneIDT(inPaneID))) return pane;
    // Static, so the text outlives this call; the next failed lookup overwrites it.
    static char sMessage[64];
    const UInt32 id = UInt32(inPaneID);
    std::snprintf(sMessage, sizeof sMessage, "bad pane id: '%c%c%c%c' (%d)", char(id >> 24), char(id >> 16),
                  char(id >> 8), char(id), int(SInt32(id)));
    throw CErr(sMessage, -1);
}

GDHandle CWindow::FindHomeDevice() const {
    Rect bounds;
    GetGlobalBounds(bounds);
    GDHandle best = GetMainDevice();
    SInt64 bestWeight = 0;
    for (GDHandle device = GetDeviceList(); device != nullptr; device = GetNextDevice(device)) {
        if (!IsActiveScreenDevice(device)) continue;
        const Rect& d = device->gdRect;
        SInt64 weight = CWindowPlace::SharedArea(bounds, d);
        if (weight == 0) continue;
        const bool holdsCorner =
            bounds.top > d.top && bounds.top < d.bottom && bounds.left > d.left && bounds.left < d.right;
        // The display under the top-left corner counts double: with 300 of 800 columns there and
        // 500 on the next display, it wins by 600 to 500.
        if (holdsCorner) weight *= 2;
        if (weight > bestWeight) {
            bestWeight = weight;
            best = device;
        }
    }
    return best;
}

CWindow* CWindow::FindOwnerWind(LPane* inPane) {
    if (inPane == nullptr) return nullptr;
    // The search starts at the pane itself when it is a view, so a window passed in finds itself.
    LView* view = dynamic_cast<LView*>(inPane);
    if (view == nullptr) view = inPane->GetSuperView();
    for (; view != nullptr; view = view->GetSuperView()) {
        if (auto* window = dynamic_cast<CWindow*>(view)) return window;
    }
    return nullptr;
}

CDoc* CWindow::FindOwnerDoc(LPane* inPane) {
    CWindow* window = FindOwnerWind(inPane);
    return window != nullptr ? window->GetOwnerDoc() : nullptr;
}
