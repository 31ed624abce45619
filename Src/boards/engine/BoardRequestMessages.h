// The numbered board requests that travel from the application and the board
// manager to the boards, and the board-button messages that boards broadcast
// back with no payload. Documents, board records and the board manager
// listen for the same numbers.
#pragma once

#include "ToolboxTypes.h"

// Board requests from the board records (numbers shared with the board manager).
constexpr MessageT msg_ProjectionModeOn = 2804;
constexpr MessageT msg_ProjectionModeOff = 2805;
constexpr MessageT msg_BoardSound = 2806;  // the sound number itself as the parameter
constexpr MessageT msg_SuspendBoard = 2816;
constexpr MessageT msg_ResumeBoard = 2817;
constexpr MessageT msg_TouchStripEnabled = 2818;
constexpr MessageT msg_TouchStripDisabled = 2819;
constexpr MessageT msg_BoardErrorSound = 2820;
// A request from the board manager to every configured board.
constexpr MessageT msg_WakeBoard = 2822;

// Board buttons, broadcast with no payload.
constexpr MessageT msg_ProjectorButton = 2807;
constexpr MessageT msg_SnapshotButton = 2808;
constexpr MessageT msg_EraseAllButton = 2809;
constexpr MessageT msg_PageUpButton = 2810;
constexpr MessageT msg_PageDownButton = 2811;
constexpr MessageT msg_ToolButton = 2812;
constexpr MessageT msg_ShowBoardButton = 2813;
constexpr MessageT msg_PrintButton = 2814;
constexpr MessageT msg_UnknownSoftKey = 2815;  // a soft key whose command the boards do not know
constexpr MessageT msg_ToggleKeyboardButton = 1541;
constexpr MessageT msg_ToggleDashboardButton = 1542;
constexpr MessageT msg_AnnotateButton = 1548;
