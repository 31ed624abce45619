/*
 * Carries out snapping, screen shots and erasing by the program mode, which is worked out afresh
 * from the projector and full-screen state whenever it is asked for. ProgramMode's functions
 * choose the rule and PageFigures supplies the ink and change facts they judge by. The work then
 * ends in the snapshot list, in a command passed up the document's chain, or in an erased page.
 * Apart from DoScreenShot, the Do methods repeat their own Can test and do nothing when it fails.
 */
#include "CDocSnapping.h"

#include "ALiveBoard.h"
#include "CCorvaneSounds.h"
#include "CPenList.h"
#include "CSnapList.h"
#include "CUserAttention.h"
#include "DocumentMessages.h"
#include "EventPump.h"
#include "LCommander.h"
#include "NotesCompositing.h"
#include "StWatchCursor.h"

EProgramMode CDocSnapping::GetProgramMode() const {
    const SProjectorState projector = mDoc.GetProjectorState();
    ProgramMode::SState state;
    state.mProjectorOn = projector.mOn;
    state.mAnnotating = projector.mAnnotating;
    // The front program matters only while projecting without annotation; in the other states it
    // is not asked and counts as ours.
    state.mFrontApp = projector.mOn && !projector.mAnnotating ? CUserAttention::IsFrontApp() : true;
    state.mFullScreen = mDoc.IsFullScreen();
    return ProgramMode::Compute(state);
}

ProgramMode::SPages CDocSnapping::PageFigures() const {
    ALiveBoard& board = mDoc.LiveBoard();
    const CPenList& live = board.GetLivePage();
    ProgramMode::SPages pages;
    pages.mLiveHasInk = !live.GetPens().empty();
    // Compares the page's counter with the one DoSnap stored: stored at 12 and now 15 means
    // changed, still 12 means the snapshot is up to date.
    pages.mLiveChangedSinceSnap = live.GetChangeCount() != board.GetSnapChangeCount();
    pages.mActiveHasInk = !mDoc.GetActivePenList().GetPens().empty();
    return pages;
}

// The projector modes that snap the screen or the shown page need nothing of the board manager.
bool CDocSnapping::CanSnap() const {
    const EProgramMode mode = GetProgramMode();
    if (ProgramMode::SnapKind(mode) != ProgramMode::ESnap::CopyLivePage) return true;
    return ProgramMode::CanSnap(mode, PageFigures());
}

void CDocSnapping::OfferPicture(CommandT inCommand, Handle inPicture) {
    if (inPicture == nullptr) return;
    // Whoever takes the command takes over the handle too, so it may be disposed here only when
    // the command was refused.
    if (!mDoc.PassCommand(inCommand, inPicture)) DisposeHandle(inPicture);
}

void CDocSnapping::DoSnap() {
    if (!CanSnap()) return;
    switch (ProgramMode::SnapKind(GetProgramMode())) {
        case ProgramMode::ESnap::CopyLivePage: {
            ALiveBoard& board = mDoc.LiveBoard();
            CPenList& live = board.GetLivePage();
            // The list gets a copy of its own, so later drawing or erasing on the live page leaves
            // the snapshot alone. The index -1 appends it.
            mSnaps.AddSnap(new CPenList(live), -1, msg_SnapAdded);
            mDoc.HiliteSmallBoard(true);
            CCorvaneSounds::MakeASound(kSound_Snapshot);
            mDoc.HiliteSmallBoard(false);
            // Stored only after the page is in the list: if AddSnap throws, the live page still
            // counts as changed and can be snapped again.
            board.SetSnapChangeCount(live.GetChangeCount());
            break;
        }
        case ProgramMode::ESnap::ScreenShotWithNotes: {
            StWatchCursor watch;
            OfferPicture(cmd_AddScreenShotWithNotes, mDoc.GrabScreen());
            break;
        }
        case ProgramMode::ESnap::ActivePageWithNotes:
            mDoc.PassCommand(cmd_SnapActivePageWithNotes, nullptr);
            break;
    }
    LCommander::SetUpdateCommandStatus(true);
}

void CDocSnapping::DoScreenShot() {
    if (ProgramMode::ScreenShotGrabsScreen(GetProgramMode())) {
        StWatchCursor watch;
        OfferPicture(cmd_AddScreenShotSnap, mDoc.GrabScreen());
    } else {
        mDoc.PassCommand(cmd_SnapActivePage, nullptr);
    }
}

bool CDocSnapping::CanSnapEraseAll() const {
    const EProgramMode mode = GetProgramMode();
    // These two modes are allowed without PageFigures, which would need the board manager.
    if (mode == kMode_ProjectorBehind || mode == kMode_Annotation) return true;
    return ProgramMode::CanSnapEraseAll(mode, PageFigures());
}

void CDocSnapping::DoSnapEraseAll() {
    if (!CanSnapEraseAll()) return;
    // The mode is read before the snap, so the erasing follows the mode the command was given in
    // even if snapping changes it.
    const EProgramMode mode = GetProgramMode();
    // The snap comes first because it needs the ink; if it throws, nothing is erased.
    DoSnap();
    if (mode == kMode_Annotation) {
        CPenList& active = mDoc.GetActivePenList();
        if (!active.GetPens().empty()) active.Erase(false);
    }
    CPenList& live = mDoc.LiveBoard().GetLivePage();
    if (!live.GetPens().empty()) live.Erase(false);
    LCommander::SetUpdateCommandStatus(true);
}

bool CDocSnapping::CanEraseAll() const {
    const EProgramMode mode = GetProgramMode();
    if (mode == kMode_ProjectorBehind) return false;
    return ProgramMode::CanEraseAll(mode, PageFigures());
}

void CDocSnapping::DoEraseAll() {
    if (!CanEraseAll()) return;
    switch (ProgramMode::ErasedByEraseAll(GetProgramMode())) {
        case ProgramMode::EErase::LivePage:
            mDoc.LiveBoard().GetLivePage().Erase(false);
            break;
        case ProgramMode::EErase::ActivePage:
            mDoc.GetActivePenList().Erase(false);
            break;
        case ProgramMode::EErase::Nothing:
            break;
    }
    LCommander::SetUpdateCommandStatus(true);
}

bool CDocSnapping::CanAddNotes() const {
    // With the projector off the live board is not asked for at all, so a missing board manager
    // does not throw here.
    return mDoc.GetProjectorState().mOn && !mDoc.LiveBoard().GetLivePage().GetPens().empty();
}

void CDocSnapping::AddNotes(CPenList* ioPage) {
    constexpr UInt32 kDistortKeys = cmdKey | optionKey;
    // Both keys must be down: one alone fails the comparison, while further modifiers such as
    // Shift are masked out.
    if ((GetCurrentKeyModifiers() & kDistortKeys) == kDistortKeys) {
        AddNotesDistort(ioPage);
        return;
    }
    ALiveBoard& board = mDoc.LiveBoard();
    SScreenQuad screen;
    if (ioPage == nullptr || !CanAddNotes() || !mDoc.GetScreenQuad(screen)) return;
    // Working from a copy keeps the notes unchanged while ioPage is being altered, even if ioPage
    // is the live page.
    const CPenList notes(board.GetLivePage());
    NotesCompositing::AddNotes(*ioPage, notes, screen);
}

void CDocSnapping::AddNotesDistort(CPenList* ioPage) {
    ALiveBoard& board = mDoc.LiveBoard();
    SScreenQuad screen;
    if (ioPage == nullptr || !CanAddNotes() || !mDoc.GetScreenQuad(screen)) return;
    const CPenList& live = board.GetLivePage();
    NotesCompositing::AddNotesDistort(*ioPage, live, live.GetMetrics(), screen);
}
