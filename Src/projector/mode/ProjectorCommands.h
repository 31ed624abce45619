// Numbers of the commands the projector sends to the front document, beside
// the full-screen pair of SnapMessages.h. The document answers them and never
// enables them in its menus.
#pragma once

#include "SnapMessages.h"  // cmd_FullScreenOn, cmd_FullScreenOff
#include "ToolboxTypes.h"

constexpr CommandT cmd_RevealOn = 1549;
constexpr CommandT cmd_RevealOff = 1550;
constexpr CommandT cmd_SpotlightOn = 1551;
constexpr CommandT cmd_SpotlightOff = 1552;
constexpr CommandT cmd_PrintScreenWithNotes = 2512;  // PicHandle, taken over when handled
constexpr CommandT cmd_PrintActivePage = 2513;
constexpr CommandT cmd_PrintActivePageWithNotes = 2514;
constexpr CommandT cmd_AddTemporaryScreenSnap = 2515;  // PicHandle, taken over when handled
