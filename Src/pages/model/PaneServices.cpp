/*
 * Finds a pane's services by climbing from it to the first host, and wraps the slots that may be
 * empty. Of climbs the views and, past the root, hands over to OfCommander, which climbs the
 * commanders and turns back to Of on meeting a pane. The wrappers answer an empty slot with
 * nullptr, defaults or silence, except RequireBoardManager, which throws.
 */
#include "PaneServices.h"

#include "LCommander.h"
#include "LException.h"
#include "LPane.h"
#include "LView.h"
#include "SnapMessages.h"

ASnapDocument* SPaneServices::FindOwnerDoc(LPane* pane) const {
    return (mFindDocument && pane != nullptr) ? mFindDocument(pane) : nullptr;
}

AViewDocument* SPaneServices::FindViewDoc(LPane* pane) const {
    // The cast of nullptr is nullptr, so a pane without an owner and an owner without board views
    // look the same to the caller.
    return dynamic_cast<AViewDocument*>(FindOwnerDoc(pane));
}

SViewSettings SPaneServices::CurrentSettings() const {
    return mSettings != nullptr ? mSettings->GetViewSettings() : SViewSettings{};
}

ABoardManager& SPaneServices::RequireBoardManager() const {
    ThrowIfNil_(mBoardManager);
    return *mBoardManager;
}

std::string SPaneServices::DescribeBoardProblem() const {
    return mDescribeBoardProblem ? mDescribeBoardProblem() : std::string();
}

void SPaneServices::PlayDropSound() const {
    if (mApplication != nullptr) mApplication->MakeASound(kDropSound);
}

void SPaneServices::Beep() const {
    if (mApplication != nullptr) mApplication->Beep();
}

namespace PaneServices {

const SPaneServices& None() {
    // Static, so that the reference handed out stays valid after the return.
    static const SPaneServices none;
    return none;
}

const SPaneServices& Of(const LPane* pane) {
    const LPane* root = nullptr;
    for (const LPane* at = pane; at != nullptr; at = at->GetSuperView()) {
        if (const auto* host = dynamic_cast<const AServicesHost*>(at)) return host->GetPaneServices();
        root = at;
    }
    // A null pane leaves root null, and the cast then leads to None. The window was already asked
    // as a view, so the search goes on from its supercommander.
    const auto* window = dynamic_cast<const LCommander*>(root);
    return window != nullptr ? OfCommander(window->GetSuperCommander()) : None();
}

const SPaneServices& OfCommander(const LCommander* commander) {
    for (const LCommander* at = commander; at != nullptr; at = at->GetSuperCommander()) {
        if (const auto* host = dynamic_cast<const AServicesHost*>(at)) return host->GetPaneServices();
        // A commander that is a pane answers for the window it is in.
        if (const auto* pane = dynamic_cast<const LPane*>(at)) return Of(pane);
    }
    return None();
}

ADocumentWindow* FindDocumentWindow(LPane* pane) {
    if (pane == nullptr) return nullptr;
    LPane* root = pane;
    while (root->GetSuperView() != nullptr) root = root->GetSuperView();
    return dynamic_cast<ADocumentWindow*>(root);
}

}  // namespace PaneServices
