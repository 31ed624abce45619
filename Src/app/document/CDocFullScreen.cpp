#include "CDocFullScreen.h"

#include <memory>
#include <utility>

#include "CCorvaneToolbar.h"
#include "CFullBoardScreen.h"
#include "CPenList.h"
#include "CSnapList.h"
#include "CWindow.h"
#include "LException.h"
#include "SnapMessages.h"
#include "UDesktop.h"

namespace {

// A window of the resource that must be of class T; one of another class is taken back and refused.
template <typename T>
T* MakeDocWindowOf(AFullScreenDocument& inDoc, ResIDT inPPob) {
    CWindow* made = inDoc.MakeHiddenWindow(inPPob);
    auto* window = dynamic_cast<T*>(made);
    if (window == nullptr) {
        inDoc.DeleteWindow(made);
        Throw_(err_NilPointer);
    }
    return window;
}

}  // namespace

bool CDocFullScreen::ProjectorPresents() const {
    const SProjectorState projector = mDoc.GetProjectorState();
    return projector.mOn && (projector.mAnnotating || projector.mSpotlight || projector.mReveal);
}

bool CDocFullScreen::IsBoardVisible() const { return mBoard != nullptr && mBoard->IsVisible(); }

void CDocFullScreen::CreateToolbar() {
    const bool horizontal = mDoc.WantsHorizontalToolbar();
    mToolbar = MakeDocWindowOf<CCorvaneToolbar>(mDoc, horizontal ? PPob_ToolbarHorizontal : PPob_ToolbarVertical);
    mToolbarOrientation = horizontal;
}

CFullBoardScreen& CDocFullScreen::Board() {
    if (mBoard == nullptr) {
        mBoard = MakeDocWindowOf<CFullBoardScreen>(mDoc, PPob_FullBoardScreen);
        // While shown it follows the page chosen in the window.
        if (auto* window = dynamic_cast<LBroadcaster*>(mDoc.GetDocWindow())) window->AddListener(mBoard);
    }
    mBoard->SetToolbar(mToolbar);
    return *mBoard;
}

void CDocFullScreen::SetMode(bool inOn, GDHandle inScreen) {
    if (inOn == mOn) return;
    if (mToolbar == nullptr) CreateToolbar();
    CFullBoardScreen& board = Board();
    if (inOn) {
        Enter(board, inScreen);
    } else {
        Leave(board);
    }
    mOn = inOn;
    if (ADocumentProjector* projector = mDoc.HostProjector()) projector->NotifyScreenMode(inOn);
    LCommander::SetUpdateCommandStatus(true);
}

void CDocFullScreen::Enter(CFullBoardScreen& ioBoard, GDHandle inScreen) {
    CWindow* docWindow = mDoc.GetDocWindow();
    GDHandle screen = inScreen;
    ADocumentProjector* projector = mDoc.HostProjector();
    if (screen == nullptr && projector != nullptr && mDoc.GetProjectorState().mOn) screen = projector->GetScreen();
    if (screen == nullptr && docWindow != nullptr) screen = docWindow->FindHomeDevice();
    if (screen == nullptr) screen = GetMainDevice();
    ioBoard.SpecifyGDevice(screen);
    ioBoard.GlomBoard(dynamic_cast<ADocumentWindow*>(docWindow));
    ioBoard.ShowFullScreen();
    UDesktop::SelectDeskWindow(&ioBoard);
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
    const SProjectorState state = mDoc.GetProjectorState();
    const bool seenThrough = (state.mSpotlight || state.mReveal) && !state.mOverAnotherProgram;
    if (docWindow != nullptr && !(state.mOn && (state.mAnnotating || seenThrough))) docWindow->Hide();
}

// The projector gives the front back to the program it presented: the document window comes back where it
// stood, not over that program.
void CDocFullScreen::Leave(CFullBoardScreen& ioBoard) {
    CWindow* docWindow = mDoc.GetDocWindow();
    const bool presents = ProjectorPresents();
    if (presents) {
        DropTemporaryPage();
    } else {
        KeepTemporaryPage();
    }
    ioBoard.ReturnBoard(dynamic_cast<ADocumentWindow*>(docWindow));
    if (docWindow != nullptr) docWindow->Show();
    mToolbar->Hide();
    ioBoard.HideFullScreen();
    if (docWindow != nullptr && !(presents && mDoc.GetProjectorState().mOverAnotherProgram))
        UDesktop::SelectDeskWindow(docWindow);
}

void CDocFullScreen::CheckToolbarOrientation() {
    if (mToolbar == nullptr || mDoc.WantsHorizontalToolbar() == mToolbarOrientation) return;
    const bool wasVisible = mToolbar->IsVisible();
    if (mBoard != nullptr) mBoard->SetToolbar(nullptr);
    mDoc.DeleteWindow(std::exchange(mToolbar, nullptr));
    CreateToolbar();
    if (mBoard != nullptr) mBoard->SetToolbar(mToolbar);
    mToolbar->SetDisplay(mToolbarScreen);
    mToolbar->DoSetZoom(true);
    if (wasVisible) mToolbar->Show();
}

// Showing the screen changes nothing in the lesson: the page comes and goes with the changed mark as it was.
void CDocFullScreen::AddTemporaryPage(CPenList* inPage) {
    std::unique_ptr<CPenList> page(inPage);
    if (page == nullptr) return;
    const bool wasModified = mDoc.IsModified();
    mSnaps.AddSnap(page.get(), -1, msg_SnapAddedAndSelected);
    mTemporaryPage = page.release();
    mDoc.DocSetModified(wasModified);
}

// A temporary page that has left the list meanwhile (deleted by the user, perhaps kept by an undoable
// action) belongs to whoever took it out: only the pointer is forgotten.
void CDocFullScreen::DropTemporaryPage() {
    CPenList* page = std::exchange(mTemporaryPage, nullptr);
    if (page == nullptr || mSnaps.GetSnapIndex(page) < 0) return;
    const bool wasModified = mDoc.IsModified();
    mDoc.DeselectSnapPage(page);
    mSnaps.DeleteSnap(page);
    delete page;
    mDoc.DocSetModified(wasModified);
}

// Left in the list, the page is a snapshot of the lesson from now on.
void CDocFullScreen::KeepTemporaryPage() {
    CPenList* page = std::exchange(mTemporaryPage, nullptr);
    if (page != nullptr && mSnaps.GetSnapIndex(page) >= 0) mDoc.DocSetModified(true);
}
