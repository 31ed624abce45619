// Message and command numbers of the document and its snapshot list. Views,
// the projector and the application listen for these numbers, so they and
// their payloads stay as they are.
#pragma once

#include "SnapMessages.h"  // the snapshot list's messages, shared with its views
#include "ToolboxTypes.h"

constexpr MessageT msg_DocumentClosing = 2506;  // FSSpec* of the document's file

// Commands the document sends up its own chain when it snaps in the projector modes.
constexpr CommandT cmd_AddScreenShotSnap = 2505;        // PicHandle, taken over when handled
constexpr CommandT cmd_AddScreenShotWithNotes = 2509;   // PicHandle, taken over when handled
constexpr CommandT cmd_SnapActivePage = 2510;           // nil
constexpr CommandT cmd_SnapActivePageWithNotes = 2511;  // nil

// What printing, publishing and mail take: the selected snapshots, the live
// page, or every snapshot (followed by the live page where pages are gathered by kind).
enum ESnapSelectionKind : SInt32 {
    kSnapSelection_Selected = 1,
    kSnapSelection_LivePage = 2,
    kSnapSelection_All = 3,
};
