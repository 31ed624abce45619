/*
 * Adapts a CCorvaneDoc to the interfaces the views use, mostly by forwarding to the document or
 * its snapshot list. Views enter through FindForPane, which goes from a pane to its document and
 * from there to the one link held for it in Links().
 */
#include "CDocViewLink.h"

#include <map>
#include <memory>

#include "CCorvaneCommandDoc.h"
#include "CCorvaneWindow.h"

namespace {

// The map owns the links, keyed by the document's address; callers get plain pointers and must not
// delete them.
std::map<CCorvaneDoc*, std::unique_ptr<CDocViewLink>>& Links() {
    static std::map<CCorvaneDoc*, std::unique_ptr<CDocViewLink>> links;
    return links;
}

}  // namespace

ASnapDocument* CDocViewLink::FindForPane(LPane* inPane) {
    CCorvaneDoc* doc = CCorvaneDoc::FindOwnerDoc(inPane);
    if (doc == nullptr) return nullptr;
    // A document that speaks for itself needs no link.
    if (auto* own = dynamic_cast<ASnapDocument*>(doc)) return own;
    // Indexing adds an empty slot at the first request for a document and the next line fills it,
    // so later panes of that document get the same link.
    auto& slot = Links()[doc];
    if (!slot) slot = std::make_unique<CDocViewLink>(*doc);
    return slot.get();
}

LBroadcaster* CDocViewLink::GetBroadcaster() { return &mDoc; }

LListener* CDocViewLink::GetListener() { return &mDoc; }

LBroadcaster* CDocViewLink::GetReplayBroadcaster() { return &mDoc.GetReplay(); }

OSType CDocViewLink::GetPenLineType() const { return mDoc.GetPenLineType(); }

std::vector<CPenList*> CDocViewLink::GetSnaps() const { return mDoc.GetSnapList().GetSnaps(); }

int CDocViewLink::GetSnapIndex(const CPenList* inPage) const { return mDoc.GetSnapList().GetSnapIndex(inPage); }

void CDocViewLink::AddSnap(CPenList* inPage, int inIndex, MessageT inMessage) {
    mDoc.GetSnapList().AddSnap(inPage, inIndex, inMessage);
}

void CDocViewLink::AddSnaps(const std::vector<CPenList*>& inPages, int inIndex, bool inCopy) {
    mDoc.GetSnapList().AddSnaps(inPages, inIndex, inCopy);
}

void CDocViewLink::MoveSnaps(const std::vector<CPenList*>& inPages, int inIndex) {
    mDoc.GetSnapList().MoveSnaps(inPages, inIndex);
}

void CDocViewLink::DocSetModified(bool inModified) { mDoc.DocSetModified(inModified); }

bool CDocViewLink::CanAddNotes() { return mDoc.CanAddNotes(); }

LCommander* CDocViewLink::GetCommander() { return &mDoc; }

SInt32 CDocViewLink::GetZoomState() const { return mDoc.GetZoomState(); }

void CDocViewLink::SetZoomState(SInt32 inState) { mDoc.SetZoomState(inState); }

void CDocViewLink::GoNextSnap() {
    // A document of another class has no next-page step here, and the call does nothing.
    if (auto* doc = dynamic_cast<CCorvaneCommandDoc*>(&mDoc)) doc->GoNextSnap();
}

void CDocViewLink::GoFirstSnap() {
    const auto& snaps = mDoc.GetSnapList().GetSnaps();
    if (snaps.empty()) return;
    // The cast also gives null when there is no window, so the selection is then left alone.
    if (auto* window = dynamic_cast<CCorvaneWindow*>(mDoc.GetDocWindow())) window->SelectSnap(snaps.front());
}
