/*
 * Turns button messages, menu commands and typed keys into the message that ends a pass of the
 * dialog loop. All three are fed to the base class's ListenToMessage, and mParam carries the value
 * that goes with the latest one. Callers run DoDialog repeatedly and read GetParam after a pass.
 */
#include "CDialogHandler.h"

#include <algorithm>

#include "LApplication.h"
#include "LWindow.h"

namespace {

void UpdateMenusIfAsked() {
    if (LCommander::GetUpdateCommandStatus()) {
        // Reset before the update, so that a request raised during UpdateMenus is kept for the
        // next time.
        LCommander::SetUpdateCommandStatus(false);
        if (LApplication* app = LApplication::GetApplication()) app->UpdateMenus();
    }
}

}  // namespace

CDialogHandler::CDialogHandler(ResIDT inPPob, LCommander* inSuper) : StDialogHandler(inPPob, inSuper) {}

bool CDialogHandler::DialogIsSelected() const {
    // Without the null test, no dialog and no regular window would compare as equal.
    return GetDialog() != nullptr && LWindow::FetchTopRegular() == GetDialog();
}

MessageT CDialogHandler::DoDialog() {
    // A change of the pass-through list shows in the menus at once.
    UpdateMenusIfAsked();
    const MessageT message = StDialogHandler::DoDialog();
    // The first update covers changes made between passes, this one those made during the pass.
    UpdateMenusIfAsked();
    HandleCmdKeyDisplay(message != msg_Nothing, DialogIsSelected());
    return message;
}

void CDialogHandler::ListenToMessage(MessageT inMessage, void* ioParam) {
    StDialogHandler::ListenToMessage(inMessage, ioParam);
    // A parameter that is not null must point to an SInt32; without one, 0 replaces the value of
    // the earlier message.
    mParam = ioParam != nullptr ? *static_cast<SInt32*>(ioParam) : 0;
}

bool CDialogHandler::ObeyCommand(CommandT inCommand, void* ioParam) {
    if (HasPassThroughCmd(inCommand)) {
        // The command number itself becomes the message. The base version is called directly, so
        // mParam has to be set here.
        StDialogHandler::ListenToMessage(MessageT(inCommand), nullptr);
        mParam = 0;
        return true;
    }
    return StDialogHandler::ObeyCommand(inCommand, ioParam);
}

// Only outEnabled is written; the mark and name outputs are left as the caller had them.
void CDialogHandler::FindCommandStatus(CommandT inCommand, Boolean& outEnabled, Boolean&, UInt16&, Str255) {
    if (HasPassThroughCmd(inCommand)) {
        outEnabled = true;
        return;
    }
    // Modal: only the application menu's About stays available.
    outEnabled = inCommand == cmd_About;
}

bool CDialogHandler::HandleKeyPress(const EventRecord& inKeyEvent) {
    const UInt8 c = UInt8(inKeyEvent.message & charCodeMask);
    // Button shortcuts come first, then the characters in mKeyMessages, and only what is left
    // reaches the base class.
    if (HandleCmdKeyPress(inKeyEvent, DialogIsSelected())) return true;
    if (std::find(mKeyMessages.begin(), mKeyMessages.end(), c) != mKeyMessages.end()) {
        StDialogHandler::ListenToMessage(msg_DialogKeyTyped, nullptr);
        // The parameter is the character code, so a typed "a" gives 97.
        mParam = c;
        return true;
    }
    return StDialogHandler::HandleKeyPress(inKeyEvent);
}

void CDialogHandler::AddPassThroughCmd(CommandT inCommand) {
    if (!HasPassThroughCmd(inCommand)) mPassThroughCmds.push_back(inCommand);
    // This only raises the request; DoDialog carries it out at its next check.
    LCommander::SetUpdateCommandStatus(true);
}

void CDialogHandler::RemovePassThroughCmd(CommandT inCommand) {
    std::erase(mPassThroughCmds, inCommand);
    LCommander::SetUpdateCommandStatus(true);
}

bool CDialogHandler::HasPassThroughCmd(CommandT inCommand) const {
    size_t index = 0;
    return HasPassThroughCmd(inCommand, index);
}

// outIndex is written only when the command is found, and holds until the list changes.
bool CDialogHandler::HasPassThroughCmd(CommandT inCommand, size_t& outIndex) const {
    auto it = std::find(mPassThroughCmds.begin(), mPassThroughCmds.end(), inCommand);
    if (it == mPassThroughCmds.end()) return false;
    outIndex = size_t(it - mPassThroughCmds.begin());
    return true;
}

void EnablePane(LPane& inPane, bool inEnabled) {
    if (inPane.IsEnabled() == inEnabled) return;
    if (inEnabled) {
        inPane.Enable();
    } else {
        inPane.Disable();
    }
}
