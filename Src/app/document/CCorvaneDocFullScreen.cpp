// The document's full-screen board: switching between the document window
// and the board shown on a display of its own with its floating toolbar,
// the toolbar's orientation, and the page shown only while the projector
// presents.
#include <memory>
#include <utility>

#include "ADocumentProjector.h"
#include "CBoardView.h"
#include "CCorvaneDoc.h"
#include "CCorvaneSettings.h"
#include "CCorvaneToolbar.h"
#include "CCorvaneWindow.h"
#include "CFullBoardScreen.h"
#include "CPenList.h"
#include "LException.h"
#include "SnapMessages.h"
#include "UDesktop.h"

namespace {

// A window of the resource that must be of class T; one of another class is taken back and refused.
template <typename T>
T* MakeDocWindowOf(CCorvaneDoc& inDoc, CWindow* inWindow) {
    auto* window = dynamic_cast<T*>(inWindow);
    if (window == nullptr) {
        inDoc.RemoveWindow(inWindow);
        delete inWindow;
        Throw_(err_NilPointer);
    }
    return window;
}

}  // namespace

bool CCorvaneDoc::ProjectorPresents() const {
    const SProjectorState projector = GetHost().GetProjectorState();
    return projector.mOn && (projector.mAnnotating || projector.mSpotlight || projector.mReveal);
}

bool CCorvaneDoc::IsFullBoardVisible() const { return mFullBoard != nullptr && mFullBoard->IsVisible(); }

void CCorvaneDoc::CreateToolbar() {
    const bool horizontal = GetHost().GetSettings().mGeneral.mToolbarOrientation;
    CWindow* window = CreateDocWindow(horizontal ? PPob_ToolbarHorizontal : PPob_ToolbarVertical, false);
    mToolbar = MakeDocWindowOf<CCorvaneToolbar>(*this, window);
    mToolbarOrientation = horizontal;
}

CFullBoardScreen& CCorvaneDoc::FullBoard() {
    if (mFullBoard == nullptr) {
        mFullBoard = MakeDocWindowOf<CFullBoardScreen>(*this, CreateDocWindow(PPob_FullBoardScreen, false));
        // While shown it follows the page chosen in the window.
        if (auto* window = dynamic_cast<LBroadcaster*>(mWindow)) window->AddListener(mFullBoard);
    }
    mFullBoard->SetToolbar(mToolbar);
    return *mFullBoard;
}

void CCorvaneDoc::SetFullScreenMode(bool inOn, GDHandle inScreen) {
    if (inOn == mFullScreen) return;
    if (mToolbar == nullptr) CreateToolbar();
    CFullBoardScreen& board = FullBoard();
    ADocumentProjector* projector = HostProjector();
    if (inOn) {
        GDHandle screen = inScreen;
        if (screen == nullptr && projector != nullptr && GetHost().GetProjectorState().mOn) {
            screen = projector->GetScreen();
        }
        if (screen == nullptr && mWindow != nullptr) screen = mWindow->FindHomeDevice();
        if (screen == nullptr) screen = GetMainDevice();
        board.SpecifyGDevice(screen);
        board.GlomBoard(dynamic_cast<ADocumentWindow*>(mWindow));
        board.ShowFullScreen();
        UDesktop::SelectDeskWindow(&board);
        if (screen != mToolbarScreen) {
            mToolbar->SetDisplay(screen);
            mToolbar->DoSetZoom(true);
            mToolbarScreen = screen;
        }
        // Annotation, reveal and spotlight bring their own tools. An annotation, which covers the whole screen,
        // leaves the document window where it stands: shown again at its end, the window manager would put it
        // above the presented program. Reveal and spotlight let the screen through: over another program the
        // window goes meanwhile; over the document window it stays, to be seen through them.
        if (!ProjectorPresents()) mToolbar->Show();
        const SProjectorState state = GetHost().GetProjectorState();
        const bool seenThrough = (state.mSpotlight || state.mReveal) && !state.mOverAnotherProgram;
        if (mWindow != nullptr && !(state.mOn && (state.mAnnotating || seenThrough))) mWindow->Hide();
    } else {
        // The projector gives the front back to the program it presented: the document window comes back where
        // it stood, not over that program.
        const bool presents = ProjectorPresents();
        if (presents) {
            DropTemporaryPage();
        } else {
            KeepTemporaryPage();
        }
        board.ReturnBoard(dynamic_cast<ADocumentWindow*>(mWindow));
        if (mWindow != nullptr) mWindow->Show();
        mToolbar->Hide();
        board.HideFullScreen();
        if (mWindow != nullptr && !(presents && GetHost().GetProjectorState().mOverAnotherProgram))
            UDesktop::SelectDeskWindow(mWindow);
    }
    mFullScreen = inOn;
    if (projector != nullptr) projector->NotifyScreenMode(inOn);
    LCommander::SetUpdateCommandStatus(true);
}

void CCorvaneDoc::CheckToolbarOrientation() {
    if (mToolbar == nullptr || GetHost().GetSettings().mGeneral.mToolbarOrientation == mToolbarOrientation) return;
    const bool wasVisible = mToolbar->IsVisible();
    if (mFullBoard != nullptr) mFullBoard->SetToolbar(nullptr);
    CCorvaneToolbar* old = std::exchange(mToolbar, nullptr);
    RemoveWindow(old);
    delete old;
    CreateToolbar();
    if (mFullBoard != nullptr) mFullBoard->SetToolbar(mToolbar);
    mToolbar->SetDisplay(mToolbarScreen);
    mToolbar->DoSetZoom(true);
    if (wasVisible) mToolbar->Show();
}

// Showing the screen changes nothing in the lesson: the page comes and goes with the changed mark as it was.
void CCorvaneDoc::AddTemporaryPage(CPenList* inPage) {
    std::unique_ptr<CPenList> page(inPage);
    if (page == nullptr) return;
    const bool wasModified = IsModified();
    mSnaps.AddSnap(page.get(), -1, msg_SnapAddedAndSelected);
    mTemporaryPage = page.release();
    DocSetModified(wasModified);
}

// A temporary page that has left the list meanwhile (deleted by the user, perhaps kept by an undoable
// action) belongs to whoever took it out: only the pointer is forgotten.
void CCorvaneDoc::DropTemporaryPage() {
    CPenList* page = std::exchange(mTemporaryPage, nullptr);
    if (page == nullptr || mSnaps.GetSnapIndex(page) < 0) return;
    const bool wasModified = IsModified();
    DeselectSnapPage(page);
    mSnaps.DeleteSnap(page);
    delete page;
    DocSetModified(wasModified);
}

// Left in the list, the page is a snapshot of the lesson from now on.
void CCorvaneDoc::KeepTemporaryPage() {
    CPenList* page = std::exchange(mTemporaryPage, nullptr);
    if (page != nullptr && mSnaps.GetSnapIndex(page) >= 0) DocSetModified(true);
}
