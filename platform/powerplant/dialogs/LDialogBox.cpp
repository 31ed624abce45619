/*
 * Keeps the pane ids of two buttons and turns key presses into clicks on them. The ids are looked
 * up at each use, so a missing, hidden or disabled button just lets the key go on to LWindow.
 * Messages the dialog hears, and its own cancel message on closing, are passed to the super
 * commander if that is a listener, and dropped otherwise.
 */
#include "LDialogBox.h"

#include "LControl.h"
#include "LStream.h"

LDialogBox::LDialogBox(LCommander* inSuper, const Rect& inBounds, ConstStringPtr inTitle, UInt32 inAttributes)
    : LWindow(inSuper, inBounds, inTitle, inAttributes) {}

LDialogBox::LDialogBox(LStream* inStream) : LWindow(inStream) { *inStream >> mDefaultButtonID >> mCancelButtonID; }

void LDialogBox::FinishCreateSelf() {
    LWindow::FinishCreateSelf();
    // The stream constructor only reads the id; the button itself is marked as default here.
    SetDefaultButton(mDefaultButtonID);
}

void LDialogBox::SetDefaultButton(PaneIDT inButtonID) {
    // The old button is unmarked before the new one is marked, so setting the same id again leaves
    // it marked.
    if (auto* old = dynamic_cast<LPushButton*>(FindPaneByID(mDefaultButtonID))) {
        old->SetDefaultButton(false);
    }
    mDefaultButtonID = inButtonID;
    if (auto* button = dynamic_cast<LPushButton*>(FindPaneByID(inButtonID))) {
        button->SetDefaultButton(true);
    }
}

void LDialogBox::SetCancelButton(PaneIDT inButtonID) { mCancelButtonID = inButtonID; }

bool LDialogBox::PressButton(PaneIDT inButtonID) {
    // An id of 0 means no button.
    auto* button = inButtonID != 0 ? dynamic_cast<LControl*>(FindPaneByID(inButtonID)) : nullptr;
    if (button == nullptr || !button->IsVisible() || !button->IsEnabled()) {
        return false;
    }
    button->SimulateHotSpotClick(1);
    return true;
}

bool LDialogBox::HandleKeyPress(const EventRecord& inKeyEvent) {
    const UInt8 ch = UInt8(inKeyEvent.message & charCodeMask);
    if ((ch == char_Return || ch == char_Enter) && PressButton(mDefaultButtonID)) {
        return true;
    }
    const bool cancelKey = ch == char_Escape || (ch == '.' && (inKeyEvent.modifiers & cmdKey));
    if (cancelKey && PressButton(mCancelButtonID)) {
        return true;
    }
    return LWindow::HandleKeyPress(inKeyEvent);
}

void LDialogBox::AttemptClose() {
    Hide();
    ListenToMessage(msg_Cancel, nullptr);
}

void LDialogBox::ListenToMessage(MessageT inMessage, void* ioParam) {
    if (auto* listener = dynamic_cast<LListener*>(GetSuperCommander())) {
        listener->ListenToMessage(inMessage, ioParam);
    }
}
