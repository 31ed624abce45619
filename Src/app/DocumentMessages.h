// Message and command numbers of the document and its snapshot list. Views,
// the projector and the application listen for these numbers, so they and
// their payloads stay as they are.
#pragma once

#include "ToolboxTypes.h"

// Broadcast by the document to the views that follow its snapshot list.
constexpr MessageT msg_SnapAdded = 2500;             // CPenList*, appended at the end
constexpr MessageT msg_SnapInserted = 2501;          // CPenList*, inserted before the end; msg_SnapListChanged follows
constexpr MessageT msg_SnapAddedAndSelected = 2502;  // CPenList*, appended; the views select it
constexpr MessageT msg_SnapListChanged = 2503;       // nil; reordered, inserted into or shortened
constexpr MessageT msg_DocumentClosing = 2506;       // FSSpec* of the document's file
constexpr MessageT msg_PenLineTypeChanged = 2507;    // OSType* pen line type

// Commands the document sends up its own chain when it snaps in the projector modes.
constexpr CommandT cmd_AddScreenShotSnap = 2505;        // PicHandle, taken over when handled
constexpr CommandT cmd_AddScreenShotWithNotes = 2509;   // PicHandle, taken over when handled
constexpr CommandT cmd_SnapActivePage = 2510;           // nil
constexpr CommandT cmd_SnapActivePageWithNotes = 2511;  // nil

// The pen line types a document carries.
constexpr OSType kPenLineThin = FourCC("ThnB");
constexpr OSType kPenLineMedium = FourCC("MedB");
constexpr OSType kPenLineFat = FourCC("FatB");

// What printing, publishing and mail take: the selected snapshots, the live
// page, or every snapshot (followed by the live page where pages are gathered by kind).
enum ESnapSelectionKind : SInt32 {
    kSnapSelection_Selected = 1,
    kSnapSelection_LivePage = 2,
    kSnapSelection_All = 3,
};
