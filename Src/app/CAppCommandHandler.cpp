/*
 * Turns numbered outside events and tray choices into calls on the application object, its
 * projector and the front document. Every projector, dashboard or keyboard switch asked for here
 * is followed by UpdateDockItems, which rereads the tray marks from the projector instead of
 * flipping them. No state is kept here; it all comes from the application passed in.
 */
#include "CAppCommandHandler.h"

#include "AppCommands.h"
#include "CCorvaneDoc.h"
#include "CCorvaneDocApp.h"
#include "CCorvaneTrayMenu.h"
#include "SnapMessages.h"

// True means the number is known, not that something happened: a snapshot without a front document
// still returns true.
bool CAppCommandHandler::HandleAppleEvent(CCorvaneDocApp& ioApp, SInt32 inNumber) {
    switch (inNumber) {
        case ae_Snapshot:
            if (CCorvaneDoc* doc = CCorvaneDoc::FindFrontDoc()) doc->DoSnap();
            return true;
        case ae_ToggleProjector:
            ioApp.ToggleProjector(false);
            ioApp.UpdateDockItems();
            return true;
        case ae_ToggleDashboard:
            ioApp.GetProjector().ToggleDashboard();
            ioApp.UpdateDockItems();
            return true;
        case ae_ToggleKeyboard:
            ioApp.GetProjector().ToggleKeyboard();
            ioApp.UpdateDockItems();
            return true;
        case ae_Ignored:
            return true;
        case ae_OpenApplication:
            ioApp.StartUp();
            return true;
        case ae_ReopenApplication:
            // Without a front document, a new one is made only once start-up has reached
            // DocumentsReady; an earlier request makes none and still counts as answered.
            if (CCorvaneDoc* doc = CCorvaneDoc::FindFrontDoc()) {
                doc->ComeForward();
            } else if (ioApp.GetStartupStep() >= CCorvaneDocApp::EStartupStep::DocumentsReady) {
                ioApp.ProcessCommand(cmd_New, nullptr);
            }
            return true;
        case ae_Quit:
            ioApp.DoQuit();
            return true;
        case ae_Preferences:
            ioApp.DoPreferences(0);
            return true;
        default:
            return false;
    }
}

OSStatus CAppCommandHandler::HandleTrayCommand(CCorvaneDocApp& ioApp, CommandT inCommand) {
    switch (inCommand) {
        case cmd_DockToggleProjector:
            ioApp.ToggleProjector(false);
            break;
        case cmd_DockToggleDashboard:
            ioApp.GetProjector().ToggleDashboard();
            break;
        case cmd_DockToggleKeyboard:
            ioApp.GetProjector().ToggleKeyboard();
            break;
        default:
            return kEventNotHandled;
    }
    // An unknown item has already returned, so the marks are reread only after one of the three
    // switches.
    ioApp.UpdateDockItems();
    return kEventHandled;
}

void CAppCommandHandler::ToggleProjector(CCorvaneDocApp& ioApp, bool inBroadcast) {
    AProjectorMode& projector = ioApp.GetProjector();
    if (projector.IsCalibrating()) {
        // A press during calibration never switches the projector, even when there is no
        // broadcaster to carry the cancel.
        if (LBroadcaster* calibration = projector.GetBroadcaster()) calibration->BroadcastMessage(msg_Cancel);
    } else {
        projector.EnableProjector(!projector.IsOn());
    }
    // Sent after a cancel as well as after a switch, so a listener has to ask the projector for
    // its state.
    if (inBroadcast) ioApp.BroadcastMessage(cmd_ToggleProjector);
}

void CAppCommandHandler::UpdateDockItems(CCorvaneDocApp& ioApp) {
    CCorvaneTrayMenu* tray = ioApp.GetTrayMenu();
    if (tray == nullptr) return;
    const AProjectorMode& projector = ioApp.GetProjector();
    tray->SetCommandMark(cmd_DockToggleProjector, projector.IsOn());
    tray->SetCommandMark(cmd_DockToggleDashboard, projector.IsDashboardVisible());
}
