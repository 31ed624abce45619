// Message and command numbers the framework itself sends or answers. The
// system's own numbers live with the classes that broadcast them.
#pragma once

#include "ToolboxTypes.h"

constexpr MessageT msg_Nothing = 0;
constexpr MessageT msg_TabSelect = 201;        // "may this commander become the target by tabbing?"
constexpr MessageT msg_BroadcasterDied = 202;  // ioParam: the dying LBroadcaster*
constexpr MessageT msg_ControlClicked = 203;   // ioParam: the LControl*

// Attachment messages. 810 is relied on by the system; the rest are ours.
constexpr MessageT msg_AnyMessage = -1;
constexpr MessageT msg_Event = 810;          // ioParam: EventRecord*, may be changed (what = 0 swallows)
constexpr MessageT msg_DrawOrPrint = 811;    // ioParam: const Rect* frame in local coordinates
constexpr MessageT msg_Click = 812;          // ioParam: SMouseDownEvent*
constexpr MessageT msg_AdjustCursor = 813;   // ioParam: EventRecord*
constexpr MessageT msg_KeyPress = 814;       // ioParam: EventRecord*
constexpr MessageT msg_CommandStatus = 815;  // ioParam: SCommandStatus*
constexpr MessageT msg_PostAction = 816;     // ioParam: LAction*
constexpr MessageT msg_FinishCreate = 817;   // ioParam: the LPane*

constexpr MessageT msg_OK = 900;
constexpr MessageT msg_Cancel = 901;

constexpr CommandT cmd_Nothing = 0;
constexpr CommandT cmd_About = 1;
constexpr CommandT cmd_New = 2;
constexpr CommandT cmd_Open = 3;
constexpr CommandT cmd_Close = 4;
constexpr CommandT cmd_Save = 5;
constexpr CommandT cmd_SaveAs = 6;
constexpr CommandT cmd_Revert = 7;
constexpr CommandT cmd_PageSetup = 8;
constexpr CommandT cmd_Print = 9;
constexpr CommandT cmd_Quit = 10;
constexpr CommandT cmd_Undo = 11;
constexpr CommandT cmd_Cut = 12;
constexpr CommandT cmd_Copy = 13;
constexpr CommandT cmd_Paste = 14;
constexpr CommandT cmd_Clear = 15;
constexpr CommandT cmd_SelectAll = 16;
constexpr CommandT cmd_PrintOne = 17;
constexpr CommandT cmd_Redo = 18;
constexpr CommandT cmd_Preferences = 27;

// Marks of menu items answered by FindCommandStatus.
constexpr UInt16 noMark = 0;
constexpr UInt16 checkMark = 18;
