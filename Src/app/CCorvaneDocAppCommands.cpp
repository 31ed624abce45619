// The application's commands, received events and tray menu: the menu
// commands go through the table, the rest to the command handler.
#include "CAppCommandHandler.h"
#include "CAppCommandTable.h"
#include "CCorvaneDocApp.h"

bool CCorvaneDocApp::ObeyCommand(CommandT inCommand, void* ioParam) {
    // The table is asked first; only a command it does not take reaches the base class, and
    // ioParam goes there alone.
    if (CAppCommandTable::Obey(*this, inCommand)) return true;
    return CCorvaneApp::ObeyCommand(inCommand, ioParam);
}

void CCorvaneDocApp::FindCommandStatus(CommandT inCommand, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                                       Str255 outName) {
    // Notes that menu items were asked about. The next SpendTime then refreshes the dock items
    // once, however many commands were queried, and clears the flag.
    mMenusUpdated = true;
    if (CAppCommandTable::FindStatus(*this, inCommand, outEnabled, outUsesMark, outMark, outName)) return;
    CCorvaneApp::FindCommandStatus(inCommand, outEnabled, outUsesMark, outMark, outName);
}

bool CCorvaneDocApp::HandleAppleEvent(SInt32 inNumber) { return CAppCommandHandler::HandleAppleEvent(*this, inNumber); }

OSStatus CCorvaneDocApp::DoHandleTrayCommand(CommandT inCommand) {
    // The callback given to the tray menu in the constructor ends here, and the handler's status
    // goes back through it.
    return CAppCommandHandler::HandleTrayCommand(*this, inCommand);
}

void CCorvaneDocApp::ToggleProjector(bool inBroadcast) { CAppCommandHandler::ToggleProjector(*this, inBroadcast); }

void CCorvaneDocApp::UpdateDockItems() { CAppCommandHandler::UpdateDockItems(*this); }
