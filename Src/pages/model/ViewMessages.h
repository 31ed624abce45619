// Numbers of the messages and commands that the board views and the replay
// send or answer, beside those of PageMessages.h and SnapMessages.h.
#pragma once

#include "ToolboxTypes.h"

// The board manager, before each live sample is added: payload the live page.
constexpr MessageT msg_LiveInkArriving = 2302;
constexpr MessageT msg_ProjectorModeChanged = 4200;

// A replay's progress. None of these carries more than stated.
constexpr MessageT msg_ReplayStarted = 4100;  // UInt32* total replay time in ticks
constexpr MessageT msg_ReplayStopped = 4101;
constexpr MessageT msg_ReplayPaused = 4102;
constexpr MessageT msg_ReplayResumed = 4103;
constexpr MessageT msg_ReplayProgress = 4104;  // UInt32* elapsed ticks of the current pass

constexpr CommandT cmd_ZoomTool = 1500;
constexpr CommandT cmd_ZoomOut = 1501;
constexpr CommandT cmd_FitToWindow = 1502;
constexpr CommandT cmd_PauseReplay = 1531;
constexpr CommandT cmd_StartReplay = 1532;
constexpr CommandT cmd_StopReplay = 1533;
constexpr CommandT cmd_ZoomIn = 1540;

// Tool codes: the pane ids of the tool palette, broadcast as messages.
constexpr OSType kTool_Arrow = FourCC("ArrB");
constexpr OSType kTool_BlackPen = FourCC("BlkB");
constexpr OSType kTool_BluePen = FourCC("BluB");
constexpr OSType kTool_GreenPen = FourCC("GrnB");
constexpr OSType kTool_RedPen = FourCC("RedB");
constexpr OSType kTool_CustomPen = FourCC("CusB");
constexpr OSType kTool_Highlighter = FourCC("HilB");
constexpr OSType kTool_LargeEraser = FourCC("LgEB");
constexpr OSType kTool_SmallEraser = FourCC("SmEB");
constexpr OSType kTool_EraseAll = FourCC("EAlB");
constexpr OSType kTool_Circle = FourCC("CirB");
constexpr OSType kTool_Line = FourCC("LinB");
constexpr OSType kTool_Polygon = FourCC("PolB");
constexpr OSType kTool_Square = FourCC("SquB");
constexpr OSType kTool_Text = FourCC("TexB");
constexpr OSType kTool_Print = FourCC("Prin");

// The pen line types a document carries: the pane ids of the palette's width
// buttons, broadcast as messages, and the boards' pen widths.
constexpr OSType kPenLineThin = FourCC("ThnB");
constexpr OSType kPenLineMedium = FourCC("MedB");
constexpr OSType kPenLineFat = FourCC("FatB");

// The width level a board draws a line type with: thin 0, medium 1, fat 3 (anything else draws thin).
constexpr SInt32 PenWidthLevelOf(OSType inLineType) {
    return inLineType == kPenLineFat ? 3 : inLineType == kPenLineMedium ? 1 : 0;
}
