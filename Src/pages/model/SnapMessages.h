// Numbers of the messages and commands that the snapshot list, its panes, the
// tool palette and the document window's panes send or answer. The document,
// the window and the application above pages use these same constants.
#pragma once

#include "Sounds.h"
#include "ToolboxTypes.h"

// The sound of a drop, as ASnapApplication::MakeASound takes it: the theme's drop sound.
constexpr SInt32 kDropSound = kThemeSoundDrop;

// The document's snapshot list (payload the page, except msg_SnapListChanged).
constexpr MessageT msg_SnapAdded = 2500;
constexpr MessageT msg_SnapInserted = 2501;
constexpr MessageT msg_SnapAddedAndSelected = 2502;
constexpr MessageT msg_SnapListChanged = 2503;
constexpr MessageT msg_PenLineTypeChanged = 2507;  // payload the line type ('ThnB', 'MedB', 'FatB') as a value

// The document window shows a page: payload SSelectBoard*.
constexpr MessageT msg_SelectBoard = 3200;
// A panel's header button was clicked: its list becomes the target.
constexpr MessageT msg_BecomeTarget = 7910;

// The application.
constexpr MessageT msg_GlobalPenColor = 3300;      // payload the pen kind as a value
constexpr MessageT msg_BoardStatusChanged = 3301;  // payload the status number as a value
constexpr MessageT msg_AppSuspended = 3302;
constexpr MessageT msg_AppResumed = 3303;

// The selection group of a snapshot list.
constexpr MessageT msg_SnapGroupChanged = 3500;
constexpr MessageT msg_SnapGroupImageRequest = 3501;  // payload SSnapImageRequest*
constexpr MessageT msg_SnapGroupOnDuty = 3502;
constexpr MessageT msg_SnapGroupOffDuty = 3503;

// The in-place title editor of a snapshot pane: its pane id and its end message.
constexpr PaneIDT kTitleEditPaneID = 3400;

constexpr CommandT cmd_ToggleProjector = 1504;
constexpr CommandT cmd_FullScreenOn = 1505;
constexpr CommandT cmd_FullScreenOff = 1507;
constexpr CommandT cmd_ExportImage = 1508;
constexpr CommandT cmd_SetBackdrop = 1509;
constexpr CommandT cmd_RemoveBackdrop = 1510;
constexpr CommandT cmd_DuplicateSnap = 1513;
constexpr CommandT cmd_SetPenWidth = 1520;
constexpr CommandT cmd_SetCustomPenColor = 1521;
constexpr CommandT cmd_AddNotes = 1539;

class CPenList;

// The record of msg_SelectBoard: a null page stands for the live board.
struct SSelectBoard {
    CPenList* page = nullptr;
    bool flag = false;
};
