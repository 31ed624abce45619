// What the application does when it is asked beyond its menu commands: the
// events it receives, the tray menu's items, and the projector switch that
// they, the menu and the board lead to, with the tray marks that show it.
// The application object hands them here and keeps to its wiring, start-up
// and documents; its menu commands go through its table (CAppCommandTable).
#pragma once

#include "ToolboxTypes.h"

class CCorvaneDocApp;

class CAppCommandHandler {
public:
    // False for a number nobody answers.
    static bool HandleAppleEvent(CCorvaneDocApp& ioApp, SInt32 inNumber);
    static OSStatus HandleTrayCommand(CCorvaneDocApp& ioApp, CommandT inCommand);
    // Cancels a running calibration, else switches projector mode; inBroadcast tells the application's listeners.
    static void ToggleProjector(CCorvaneDocApp& ioApp, bool inBroadcast);
    static void UpdateDockItems(CCorvaneDocApp& ioApp);
};
