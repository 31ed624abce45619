// The document's modes, snapping and erasing: which page a snap copies or
// erases in each program mode, screen shots, and the notes laid over a page.
#include "ALiveBoard.h"
#include "CBoardView.h"
#include "CCorvaneDoc.h"
#include "CCorvaneSounds.h"
#include "CFullBoardScreen.h"
#include "CPenList.h"
#include "CUserAttention.h"
#include "DocumentMessages.h"
#include "EventPump.h"
#include "NotesCompositing.h"
#include "StWatchCursor.h"

// Gathers the state and leaves the decision to ProgramMode::Compute. Whether the application is in
// front is asked only while the projector is on without annotating; otherwise mFrontApp is simply
// true.
EProgramMode CCorvaneDoc::GetProgramMode() const {
    const SProjectorState projector = GetHost().GetProjectorState();
    ProgramMode::SState state;
    state.mProjectorOn = projector.mOn;
    state.mAnnotating = projector.mAnnotating;
    state.mFrontApp = projector.mOn && !projector.mAnnotating ? CUserAttention::IsFrontApp() : true;
    state.mFullScreen = mFullScreen.IsOn();
    return ProgramMode::Compute(state);
}

// In full screen with a board, the page is the one in the board's view, and mActivePageSource is
// not asked even if that view has none. Otherwise the source is asked, if set. The live page
// stands in whenever no page was found, so callers need no null check.
CPenList& CCorvaneDoc::GetActivePenList() const {
    CPenList* shown = nullptr;
    CFullBoardScreen* board = mFullScreen.GetBoard();
    if (mFullScreen.IsOn() && board != nullptr) {
        if (CBoardView* view = board->GetBoardView()) shown = view->GetPenList();
    } else if (mActivePageSource) {
        shown = mActivePageSource();
    }
    return shown != nullptr ? *shown : LiveBoard().GetLivePage();
}

ProgramMode::SPages CCorvaneDoc::PageFigures() const {
    ALiveBoard& board = LiveBoard();
    const CPenList& live = board.GetLivePage();
    ProgramMode::SPages pages;
    pages.mLiveHasInk = !live.GetPens().empty();
    // Compares with the count DoSnap stored at the last copy. After a snap at count 7 this is
    // false while the count stays 7, and true once it is 8.
    pages.mLiveChangedSinceSnap = live.GetChangeCount() != board.GetSnapChangeCount();
    pages.mActiveHasInk = !GetActivePenList().GetPens().empty();
    return pages;
}

// The projector modes that snap the screen or the shown page need nothing of the board manager.
bool CCorvaneDoc::CanSnap() const {
    const EProgramMode mode = GetProgramMode();
    if (ProgramMode::SnapKind(mode) != ProgramMode::ESnap::CopyLivePage) return true;
    return ProgramMode::CanSnap(mode, PageFigures());
}

// Takes over the picture: if the command is not handled, the handle is disposed here; if it is,
// the handle is left alone. A null picture sends no command.
void CCorvaneDoc::OfferPicture(CommandT inCommand, Handle inPicture) {
    if (inPicture == nullptr) return;
    if (!ProcessCommand(inCommand, inPicture)) DisposeHandle(inPicture);
}

void CCorvaneDoc::DoSnap() {
    if (!CanSnap()) return;
    switch (ProgramMode::SnapKind(GetProgramMode())) {
        case ProgramMode::ESnap::CopyLivePage: {
            ALiveBoard& board = LiveBoard();
            CPenList& live = board.GetLivePage();
            // The list gets a copy, so later strokes on the live page leave the snapshot as it is.
            mSnaps.AddSnap(new CPenList(live), -1, msg_SnapAdded);
            HiliteSmallBoard(true);
            CCorvaneSounds::MakeASound(kSound_Snapshot);
            HiliteSmallBoard(false);
            // Marks the live page as unchanged since the snap, which PageFigures reads. The other
            // two kinds of snap leave this count alone.
            board.SetSnapChangeCount(live.GetChangeCount());
            break;
        }
        case ProgramMode::ESnap::ScreenShotWithNotes: {
            StWatchCursor watch;
            OfferPicture(cmd_AddScreenShotWithNotes, GetHost().GrabScreen());
            break;
        }
        case ProgramMode::ESnap::ActivePageWithNotes:
            ProcessCommand(cmd_SnapActivePageWithNotes, nullptr);
            break;
    }
    LCommander::SetUpdateCommandStatus(true);
}

void CCorvaneDoc::DoScreenShot() {
    if (ProgramMode::ScreenShotGrabsScreen(GetProgramMode())) {
        StWatchCursor watch;
        OfferPicture(cmd_AddScreenShotSnap, GetHost().GrabScreen());
    } else {
        ProcessCommand(cmd_SnapActivePage, nullptr);
    }
}

bool CCorvaneDoc::CanSnapEraseAll() const {
    const EProgramMode mode = GetProgramMode();
    // In these two modes the answer does not depend on the ink; the others are decided from the
    // page figures.
    if (mode == kMode_ProjectorBehind || mode == kMode_Annotation) return true;
    return ProgramMode::CanSnapEraseAll(mode, PageFigures());
}

void CCorvaneDoc::DoSnapEraseAll() {
    if (!CanSnapEraseAll()) return;
    // Read before the snap, so that the choice of pages to erase rests on the mode in which the
    // command was given.
    const EProgramMode mode = GetProgramMode();
    // Has to come before the erasing, or the snap would find the ink already gone.
    DoSnap();
    if (mode == kMode_Annotation) {
        CPenList& active = GetActivePenList();
        if (!active.GetPens().empty()) active.Erase(false);
    }
    // Erased in every mode, after the active page when annotating. Should both be the same page,
    // the test for pens keeps it from being erased a second time.
    CPenList& live = LiveBoard().GetLivePage();
    if (!live.GetPens().empty()) live.Erase(false);
    LCommander::SetUpdateCommandStatus(true);
}

bool CCorvaneDoc::CanEraseAll() const {
    const EProgramMode mode = GetProgramMode();
    // Refused outright here, although CanSnapEraseAll allows the same mode.
    if (mode == kMode_ProjectorBehind) return false;
    return ProgramMode::CanEraseAll(mode, PageFigures());
}

void CCorvaneDoc::DoEraseAll() {
    if (!CanEraseAll()) return;
    switch (ProgramMode::ErasedByEraseAll(GetProgramMode())) {
        case ProgramMode::EErase::LivePage:
            LiveBoard().GetLivePage().Erase(false);
            break;
        case ProgramMode::EErase::ActivePage:
            GetActivePenList().Erase(false);
            break;
        case ProgramMode::EErase::Nothing:
            break;
    }
    LCommander::SetUpdateCommandStatus(true);
}

bool CCorvaneDoc::CanAddNotes() const {
    return GetHost().GetProjectorState().mOn && !LiveBoard().GetLivePage().GetPens().empty();
}

void CCorvaneDoc::AddNotes(CPenList* ioPage) {
    constexpr UInt32 kDistortKeys = cmdKey | optionKey;
    // Both keys must be down: Option alone leaves one bit of the mask unset and gives the plain
    // notes.
    if ((GetCurrentKeyModifiers() & kDistortKeys) == kDistortKeys) {
        AddNotesDistort(ioPage);
        return;
    }
    ALiveBoard& board = LiveBoard();
    SScreenQuad screen;
    // Without a page, a projector that is on, ink on the live page or a screen quad, the page
    // stays as it was.
    if (ioPage == nullptr || !CanAddNotes() || !GetHost().GetScreenQuad(screen)) return;
    // Works from a copy of the live page, so the notes stay fixed while ioPage is changed.
    const CPenList notes(board.GetLivePage());
    NotesCompositing::AddNotes(*ioPage, notes, screen);
}

// Repeats the checks of AddNotes, which branches here before making them. The live page is passed
// by reference, not copied, together with its metrics.
void CCorvaneDoc::AddNotesDistort(CPenList* ioPage) {
    ALiveBoard& board = LiveBoard();
    SScreenQuad screen;
    if (ioPage == nullptr || !CanAddNotes() || !GetHost().GetScreenQuad(screen)) return;
    const CPenList& live = board.GetLivePage();
    NotesCompositing::AddNotesDistort(*ioPage, live, live.GetMetrics(), screen);
}
