// The application's commands, received events and tray menu, and the projector
// toggles they lead to.
#include "AppCommands.h"
#include "CAppCommandTable.h"
#include "CCorvaneDoc.h"
#include "CCorvaneDocApp.h"
#include "CCorvaneTrayMenu.h"
#include "SnapMessages.h"

bool CCorvaneDocApp::ObeyCommand(CommandT inCommand, void* ioParam) {
    if (CAppCommandTable::Obey(*this, inCommand)) return true;
    return CCorvaneApp::ObeyCommand(inCommand, ioParam);
}

void CCorvaneDocApp::FindCommandStatus(CommandT inCommand, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                                       Str255 outName) {
    mMenusUpdated = true;
    if (CAppCommandTable::FindStatus(*this, inCommand, outEnabled, outUsesMark, outMark, outName)) return;
    CCorvaneApp::FindCommandStatus(inCommand, outEnabled, outUsesMark, outMark, outName);
}

bool CCorvaneDocApp::HandleAppleEvent(SInt32 inNumber) {
    switch (inNumber) {
        case ae_Snapshot:
            if (CCorvaneDoc* doc = CCorvaneDoc::FindFrontDoc()) doc->DoSnap();
            return true;
        case ae_ToggleProjector:
            ToggleProjector(false);
            UpdateDockItems();
            return true;
        case ae_ToggleDashboard:
            mProjector->ToggleDashboard();
            UpdateDockItems();
            return true;
        case ae_ToggleKeyboard:
            mProjector->ToggleKeyboard();
            UpdateDockItems();
            return true;
        case ae_Ignored:
            return true;
        case ae_OpenApplication:
            StartUp();
            return true;
        case ae_ReopenApplication:
            if (CCorvaneDoc* doc = CCorvaneDoc::FindFrontDoc()) {
                doc->ComeForward();
            } else if (mStep >= EStartupStep::DocumentsReady) {
                ProcessCommand(cmd_New, nullptr);
            }
            return true;
        case ae_Quit:
            DoQuit();
            return true;
        case ae_Preferences:
            DoPreferences(0);
            return true;
        default:
            return false;
    }
}

OSStatus CCorvaneDocApp::DoHandleTrayCommand(CommandT inCommand) {
    switch (inCommand) {
        case cmd_DockToggleProjector:
            ToggleProjector(false);
            break;
        case cmd_DockToggleDashboard:
            mProjector->ToggleDashboard();
            break;
        case cmd_DockToggleKeyboard:
            mProjector->ToggleKeyboard();
            break;
        default:
            return kEventNotHandled;
    }
    UpdateDockItems();
    return kEventHandled;
}

void CCorvaneDocApp::ToggleProjector(bool inBroadcast) {
    if (mProjector->IsCalibrating()) {
        if (LBroadcaster* projector = mProjector->GetBroadcaster()) projector->BroadcastMessage(msg_Cancel);
    } else {
        mProjector->EnableProjector(!mProjector->IsOn());
    }
    if (inBroadcast) BroadcastMessage(cmd_ToggleProjector);
}

void CCorvaneDocApp::UpdateDockItems() {
    if (!mTrayMenu) return;
    mTrayMenu->SetCommandMark(cmd_DockToggleProjector, mProjector->IsOn());
    mTrayMenu->SetCommandMark(cmd_DockToggleDashboard, mProjector->IsDashboardVisible());
}
