// Numbers of the commands, received events and tray items the application
// object answers. The menus, the tray menu and the D-Bus interface carry them.
#pragma once

#include "ToolboxTypes.h"

constexpr CommandT cmd_ToggleReplayAdvance = 1535;
constexpr CommandT cmd_ToggleReplayLoop = 1536;
constexpr CommandT cmd_ReplayPreferences = 1537;

// Received events (the D-Bus methods of the application).
constexpr SInt32 ae_Snapshot = 5001;
constexpr SInt32 ae_ToggleProjector = 5002;
constexpr SInt32 ae_ToggleDashboard = 5003;
constexpr SInt32 ae_ToggleKeyboard = 5004;
constexpr SInt32 ae_Ignored = 3001;
// The standard events the framework would answer: open, reopen, print, quit, preferences.
constexpr SInt32 ae_OpenApplication = 1001;
constexpr SInt32 ae_ReopenApplication = 1008;  // started again with nothing to open
constexpr SInt32 ae_Quit = 1006;
constexpr SInt32 ae_Preferences = 1007;

// The tray menu (menu resource 6000).
constexpr ResIDT MENU_Tray = 6000;
constexpr CommandT cmd_DockToggleProjector = 6001;
constexpr CommandT cmd_DockToggleDashboard = 6002;
constexpr CommandT cmd_DockToggleKeyboard = 6003;

// The results of a tray command: handled, or left to the system.
constexpr OSStatus kEventHandled = 0;
constexpr OSStatus kEventNotHandled = -9874;
