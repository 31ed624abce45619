// The numbers the board manager broadcasts to documents, replay and the
// calibration dialogs, and its two commands; the requests it sends to boards
// are the board engine's (BoardRequestMessages.h).
#pragma once

#include "ToolboxTypes.h"
#include "ViewMessages.h"

// A pen sample of the configured board while a calibration collects points:
// the CPenPosition* (PenPositionOf).
constexpr MessageT msg_CalibrationPenPosition = 2300;
// A board button while buttons are suspended; no payload.
constexpr MessageT msg_WhiteboardButtonBlocked = 2301;
// Board buttons as tool messages; no payload.
constexpr MessageT msg_SnapshotTool = FourCC("SnpB");
constexpr MessageT msg_EraseAllTool = kTool_EraseAll;

constexpr CommandT cmd_ConfigureBoard = 1503;
constexpr CommandT cmd_CalibrateHardware = 1527;
