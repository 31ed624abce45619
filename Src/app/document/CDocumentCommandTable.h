// The whiteboard document's commands as a table: when each is enabled, which
// mark it shows, and what it does, so that what is enabled when can be read
// in one place. CCorvaneCommandDoc carries the actions out.
#pragma once

#include <span>

#include "TCommandRule.h"
#include "ToolboxTypes.h"

class CDocumentCommandTable {
public:
    enum class EEnable {
        Always,
        Never,       // its service is not installed (replay, import), or the projector sends it
        Publishing,  // the application's publish and mail service is installed
        CanSnap,
        CanSnapEraseAll,
        CanEraseAll,
        CanGoPrevious,
        CanGoNext,
        ShowLiveBoard,  // a snapshot is shown and the projector is not annotating
        Replay,         // the replay answers for itself, mark included
        Document,       // the framework's document answers (Revert: a file, and changes since it was read)
        // The image feature, and a snapshot or a backdrop on the live page.
        RemoveBackdrops,
        ImageFeature,
        FullBoardHidden,
        FullBoardVisible,
        ProjectorOn,
    };
    enum class EMark { None, NormalPanel, SnapListPanel, SelectionPanel, LineThin, LineMedium, LineFat, FullBoard };
    enum class EAction {
        Unavailable,
        ShowNormalPanel,
        ToggleSnapListPanel,
        ToggleSelectionPanel,
        ShowCurrentBoard,
        Snap,
        SnapAndErase,
        PreviousSnap,
        NextSnap,
        PenWidth,
        ShowLiveBoard,
        EraseAll,
        SnapActivePage,
        Replay,
        StartReplay,
        RemoveAllBackdrops,
        AddPictureSnap,
        ImportImageAsSnap,
        AddScreenShotSnap,
        FullScreenOn,
        ToggleFullScreen,
        FullScreenOff,
        LeaveAnnotation,
        Reveal,
        Spotlight,
        AddTemporaryScreenSnap,
        PrintPreview,
        PrintPenList,
        PrintActivePage,
        AddScreenShotWithNotes,
        PrintScreenWithNotes,
        Publish,
        Mail,
        Revert,
    };
    using SRule = TCommandRule<EEnable, EMark, EAction>;
    static std::span<const SRule> Rules();
    // nullptr when the document leaves the command to the framework.
    static const SRule* Find(CommandT inCommand);
};
