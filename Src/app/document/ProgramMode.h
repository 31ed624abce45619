// What a snapshot is and what erasing all erases depend on the projector and
// on whether the board is shown full screen. The mode is computed on demand
// from those states; these rules say what each mode allows.
#pragma once

#include "ToolboxTypes.h"

enum EProgramMode : SInt32 {
    kMode_Window = 0,           // projector off, the document window
    kMode_FullScreenBoard = 1,  // projector off, the full-screen board
    kMode_ProjectorFront = 2,   // projector on, not annotating, this program in front
    kMode_ProjectorBehind = 3,  // projector on, not annotating, another program in front
    kMode_Annotation = 4,       // projector on and annotating
};

namespace ProgramMode {

struct SState {
    bool mProjectorOn = false;
    bool mAnnotating = false;
    bool mFrontApp = true;
    bool mFullScreen = false;
};

EProgramMode Compute(const SState& state);

// How a snapshot is taken in a mode.
enum class ESnap {
    CopyLivePage,         // a copy of the live page goes to the end of the list
    ScreenShotWithNotes,  // the screen is grabbed and offered with notes
    ActivePageWithNotes,  // the page shown is snapped with its notes
};
ESnap SnapKind(EProgramMode mode);
// A screen shot: grabbed in every mode but annotation, which snaps the page shown.
bool ScreenShotGrabsScreen(EProgramMode mode);

// The figures the rules read about the pages.
struct SPages {
    bool mLiveHasInk = false;            // the live page holds at least one position
    bool mLiveChangedSinceSnap = false;  // its change counter differs from the last snapshot's
    bool mActiveHasInk = false;          // the page of the board view in use holds a position
};

bool CanSnap(EProgramMode mode, const SPages& pages);
bool CanSnapEraseAll(EProgramMode mode, const SPages& pages);
bool CanEraseAll(EProgramMode mode, const SPages& pages);

// Which page erase-all erases. With this program in front the board view may
// show a snapshot whose ink enabled the command, and that page is the one erased.
enum class EErase { Nothing, LivePage, ActivePage };
EErase ErasedByEraseAll(EProgramMode mode);

}  // namespace ProgramMode
