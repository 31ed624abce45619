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

// Tool codes: what a board view draws or points with, and the pane ids of the
// tool palette, broadcast as messages.
enum class EToolCode : OSType {
    Arrow = FourCC("ArrB"),
    BlackPen = FourCC("BlkB"),
    BluePen = FourCC("BluB"),
    GreenPen = FourCC("GrnB"),
    RedPen = FourCC("RedB"),
    CustomPen = FourCC("CusB"),
    Highlighter = FourCC("HilB"),
    LargeEraser = FourCC("LgEB"),
    SmallEraser = FourCC("SmEB"),
    EraseAll = FourCC("EAlB"),
    Circle = FourCC("CirB"),
    Line = FourCC("LinB"),
    Polygon = FourCC("PolB"),
    Square = FourCC("SquB"),
    Text = FourCC("TexB"),
    Print = FourCC("Prin"),
};

// The tool codes as pane ids and messages.
constexpr OSType kTool_Arrow = OSType(EToolCode::Arrow);
constexpr OSType kTool_BlackPen = OSType(EToolCode::BlackPen);
constexpr OSType kTool_BluePen = OSType(EToolCode::BluePen);
constexpr OSType kTool_GreenPen = OSType(EToolCode::GreenPen);
constexpr OSType kTool_RedPen = OSType(EToolCode::RedPen);
constexpr OSType kTool_CustomPen = OSType(EToolCode::CustomPen);
constexpr OSType kTool_Highlighter = OSType(EToolCode::Highlighter);
constexpr OSType kTool_LargeEraser = OSType(EToolCode::LargeEraser);
constexpr OSType kTool_SmallEraser = OSType(EToolCode::SmallEraser);
constexpr OSType kTool_EraseAll = OSType(EToolCode::EraseAll);
constexpr OSType kTool_Circle = OSType(EToolCode::Circle);
constexpr OSType kTool_Line = OSType(EToolCode::Line);
constexpr OSType kTool_Polygon = OSType(EToolCode::Polygon);
constexpr OSType kTool_Square = OSType(EToolCode::Square);
constexpr OSType kTool_Text = OSType(EToolCode::Text);
constexpr OSType kTool_Print = OSType(EToolCode::Print);

// The pen line types a document carries: the pane ids of the palette's width
// buttons, broadcast as messages, and the boards' pen widths.
constexpr OSType kPenLineThin = FourCC("ThnB");
constexpr OSType kPenLineMedium = FourCC("MedB");
constexpr OSType kPenLineFat = FourCC("FatB");

// The width level a board draws a line type with: thin 0, medium 1, fat 3 (anything else draws thin).
constexpr SInt32 PenWidthLevelOf(OSType inLineType) {
    return inLineType == kPenLineFat ? 3 : inLineType == kPenLineMedium ? 1 : 0;
}
