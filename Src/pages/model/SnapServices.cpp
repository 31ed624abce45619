/*
 * Holds one process-wide set of service slots that the setters fill and the other functions read
 * at each call. Slots start out empty, and the functions that call through one test it first, so
 * an unfilled slot yields nullptr, an empty text or no sound. The object pointers are borrowed:
 * nothing here deletes them.
 */
#include "SnapServices.h"

#include "LPane.h"
#include "LView.h"
#include "SnapMessages.h"

namespace {

struct Registry {
    SnapServices::DocumentFinder documentFinder = nullptr;
    ASnapClipboard* clipboard = nullptr;
    ASnapExport* exporter = nullptr;
    ASnapApplication* application = nullptr;
    SnapServices::BoardProblemSource boardProblem;
};

// The registry is built on the first call, so even a setter run during another file's static
// initialization finds it ready.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

namespace SnapServices {

void SetDocumentFinder(DocumentFinder finder) { TheRegistry().documentFinder = finder; }
ASnapDocument* FindOwnerDoc(LPane* pane) {
    DocumentFinder finder = TheRegistry().documentFinder;
    return (finder != nullptr && pane != nullptr) ? finder(pane) : nullptr;
}

ADocumentWindow* FindDocumentWindow(LPane* pane) {
    if (pane == nullptr) return nullptr;
    LPane* root = pane;
    while (root->GetSuperView() != nullptr) root = root->GetSuperView();
    // Only the root of the view tree is tested, so the result is nullptr when the topmost view is
    // not a document window.
    return dynamic_cast<ADocumentWindow*>(root);
}

void SetClipboard(ASnapClipboard* clipboard) { TheRegistry().clipboard = clipboard; }
ASnapClipboard* GetClipboard() { return TheRegistry().clipboard; }

void SetExport(ASnapExport* exporter) { TheRegistry().exporter = exporter; }
ASnapExport* GetExport() { return TheRegistry().exporter; }

void SetApplication(ASnapApplication* application) { TheRegistry().application = application; }
ASnapApplication* GetApplication() { return TheRegistry().application; }

// An empty function clears the slot, after which the description is an empty string.
void SetBoardProblemSource(BoardProblemSource source) { TheRegistry().boardProblem = std::move(source); }
std::string DescribeBoardProblem() {
    const BoardProblemSource& source = TheRegistry().boardProblem;
    return source ? source() : std::string();
}

void PlayDropSound() {
    if (ASnapApplication* app = GetApplication()) app->MakeASound(kDropSound);
}

void Beep() {
    if (ASnapApplication* app = GetApplication()) app->Beep();
}

}  // namespace SnapServices
