// The numbers the board manager broadcasts to documents, replay and the
// calibration dialogs, the requests it sends to boards that no lower header
// names, and its two commands.
#pragma once

#include "ToolboxTypes.h"
#include "ViewMessages.h"

// A pen sample while a projector calibration collects points: the CPenPosition*.
constexpr MessageT msg_CalibrationPenPosition = 2300;
// A board button while buttons are suspended; no payload.
constexpr MessageT msg_WhiteboardButtonBlocked = 2301;
// Board buttons as tool messages; no payload.
constexpr MessageT msg_SnapshotTool = FourCC("SnpB");
constexpr MessageT msg_EraseAllTool = kTool_EraseAll;

// A request to every configured board.
constexpr MessageT msg_WakeBoard = 2822;

constexpr CommandT cmd_ConfigureBoard = 1503;
constexpr CommandT cmd_CalibrateHardware = 1527;
