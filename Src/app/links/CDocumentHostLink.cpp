/*
 * Answers a document's requests from the application's preferences, projector and controls, looked
 * up at each call. Settings are handed out by reference, so edits reach the shared preferences
 * directly. The print record crosses as plain bytes, and an empty vector stands for no record in
 * both directions.
 */
#include "CDocumentHostLink.h"

#include <cstring>

#include "AProjectorMode.h"
#include "CCorvanePrefs.h"
#include "CCorvaneSettings.h"
#include "CErr.h"
#include "DisplayList.h"
#include "Handle.h"
#include "LException.h"

// A reference cannot say "none", so missing preferences throw here, whereas the broadcaster and
// print record calls return null or empty.
CCorvaneSettings& CDocumentHostLink::GetSettings() {
    CCorvanePrefs* prefs = mParts.GetCorvanePrefs();
    ThrowIfNil_(prefs);
    return prefs->mSettings;
}

LBroadcaster* CDocumentHostLink::GetPrefsBroadcaster() { return mParts.GetCorvanePrefs(); }

// The modes are copied as reported, even with mOn false, so a reader must test mOn too.
SProjectorState CDocumentHostLink::GetProjectorState() {
    const AProjectorMode& projector = mParts.GetProjector();
    SProjectorState state;
    state.mOn = projector.IsOn();
    state.mAnnotating = projector.IsAnnotating();
    state.mSpotlight = projector.IsSpotlighting();
    state.mReveal = projector.IsRevealing();
    state.mOverAnotherProgram = projector.IsCoverOverAnotherProgram();
    return state;
}

ADocumentProjector* CDocumentHostLink::FindProjector() { return &mParts.GetProjector(); }

bool CDocumentHostLink::GetScreenQuad(SScreenQuad& outCorners) {
    return mParts.GetProjector().GetScreenQuad(outCorners);
}

// In projector mode the page shows the presented screen, not the dashboard over it.
Handle CDocumentHostLink::GrabScreen() {
    AProjectorMode& projector = mParts.GetProjector();
    if (projector.IsOn()) return projector.GrabScreen();
    GDHandle screen = GetMainDevice();
    // Null when there is no main screen, so callers must allow for a missing picture.
    return screen != nullptr ? mControls.PictureOfScreen(screen) : nullptr;
}

// Through the hook the application object installs for every caller that needs the user.
void CDocumentHostLink::ForceUserInteraction() { CErr::ForceUserInteraction(); }

std::vector<UInt8> CDocumentHostLink::GetLastPrintRecord() {
    CCorvanePrefs* prefs = mParts.GetCorvanePrefs();
    if (prefs == nullptr || prefs->GetPrintRecord() == nullptr) return {};
    Handle record = prefs->GetPrintRecord();
    const SInt32 size = GetHandleSize(record);
    // Copies the bytes out: a 120-byte handle yields 120 elements, and the preferences keep their
    // handle.
    return std::vector<UInt8>(reinterpret_cast<UInt8*>(*record), reinterpret_cast<UInt8*>(*record) + size);
}

void CDocumentHostLink::SetLastPrintRecord(const std::vector<UInt8>& inRecord) {
    CCorvanePrefs* prefs = mParts.GetCorvanePrefs();
    if (prefs == nullptr) return;
    // Empty clears the stored record, so what GetLastPrintRecord returned for "none" can be passed
    // straight back.
    if (inRecord.empty()) {
        prefs->SetPrintRecord(nullptr);
        return;
    }
    Handle record = NewHandle(SInt32(inRecord.size()));
    ThrowIfNil_(record);
    std::memcpy(*record, inRecord.data(), inRecord.size());
    // The filled handle goes to the preferences and is not disposed of here.
    prefs->SetPrintRecord(record);
}
