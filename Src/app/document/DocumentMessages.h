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
constexpr CommandT cmd_AddPictureSnap = 2504;           // PicHandle, taken over when handled
constexpr CommandT cmd_PrintPenList = 2508;

// The document's menu commands.
constexpr CommandT cmd_ToggleFullScreen = 1506;
constexpr CommandT cmd_ImportImageAsSnap = 1511;
constexpr CommandT cmd_PrintPreview = 1514;
constexpr CommandT cmd_ShowNormalPanel = 1515;
constexpr CommandT cmd_ToggleSnapListPanel = 1516;
constexpr CommandT cmd_ToggleSelectionPanel = 1517;
constexpr CommandT cmd_ShowCurrentBoard = 1518;
constexpr CommandT cmd_Snap = 1519;
constexpr CommandT cmd_Publish = 1522;
constexpr CommandT cmd_SnapAndErase = 1523;
constexpr CommandT cmd_PreviousSnap = 1524;
constexpr CommandT cmd_NextSnap = 1525;
constexpr CommandT cmd_RemoveAllBackdrops = 1526;
constexpr CommandT cmd_Mail = 1534;
constexpr CommandT cmd_LeaveAnnotation = 1538;
constexpr CommandT cmd_PenWidthThin = 1543;
constexpr CommandT cmd_PenWidthMedium = 1544;
constexpr CommandT cmd_PenWidthFat = 1545;
constexpr CommandT cmd_ShowLiveBoard = 1546;
constexpr CommandT cmd_EraseAll = 1547;

// What printing, publishing and mail take: the selected snapshots, the live
// page, or every snapshot (followed by the live page where pages are gathered by kind).
enum ESnapSelectionKind : SInt32 {
    kSnapSelection_Selected = 1,
    kSnapSelection_LivePage = 2,
    kSnapSelection_All = 3,
};
