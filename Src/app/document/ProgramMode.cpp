/*
 * Turns the projector, annotation, front and full-screen states into one mode, then answers from
 * that mode which snapshot is taken, which commands are enabled and which page is erased. The
 * functions keep no state, so callers pass in current figures.
 */
#include "ProgramMode.h"

namespace ProgramMode {

EProgramMode Compute(const SState& state) {
    // The projector is tested first: full screen counts only while it is off, annotation and front
    // only while it is on.
    if (!state.mProjectorOn) return state.mFullScreen ? kMode_FullScreenBoard : kMode_Window;
    if (state.mAnnotating) return kMode_Annotation;
    return state.mFrontApp ? kMode_ProjectorFront : kMode_ProjectorBehind;
}

ESnap SnapKind(EProgramMode mode) {
    switch (mode) {
        case kMode_ProjectorBehind:
            return ESnap::ScreenShotWithNotes;
        case kMode_Annotation:
            return ESnap::ActivePageWithNotes;
        default:
            return ESnap::CopyLivePage;
    }
}

bool ScreenShotGrabsScreen(EProgramMode mode) { return mode != kMode_Annotation; }

bool CanSnap(EProgramMode mode, const SPages& pages) {
    if (mode == kMode_ProjectorBehind || mode == kMode_Annotation) return true;
    // A second snap of an unchanged live page is refused.
    return pages.mLiveHasInk && pages.mLiveChangedSinceSnap;
}

bool CanSnapEraseAll(EProgramMode mode, const SPages& pages) {
    if (mode == kMode_ProjectorBehind || mode == kMode_Annotation) return true;
    // No change is required here: a page just snapped still has ink to erase.
    return pages.mLiveHasInk;
}

bool CanEraseAll(EProgramMode mode, const SPages& pages) {
    switch (mode) {
        case kMode_Window:
        case kMode_FullScreenBoard:
            return pages.mLiveHasInk;
        case kMode_ProjectorFront:
        case kMode_Annotation:
            return pages.mActiveHasInk;
        default:
            return false;
    }
}

// With the projector in front the board view may show a snapshot: erase-all is
// enabled by that page's ink, so it is that page that is erased, not the live board.
EErase ErasedByEraseAll(EProgramMode mode) {
    switch (mode) {
        case kMode_Window:
        case kMode_FullScreenBoard:
            return EErase::LivePage;
        case kMode_ProjectorFront:
            return EErase::ActivePage;
        case kMode_Annotation:
            return EErase::LivePage;
        default:
            return EErase::Nothing;
    }
}

}  // namespace ProgramMode
