/*
 * A window whose Return, Enter, Escape and Command-period keys press buttons found by pane ID. The
 * IDs are kept rather than pointers and looked up at each use, so a missing button merely leaves
 * the key to LWindow.
 */
#include "LDialogBox.h"

#include "LControl.h"
#include "LStream.h"

LDialogBox::LDialogBox(LCommander* inSuper, const Rect& inBounds, ConstStringPtr inTitle, UInt32 inAttributes)
    : LWindow(inSuper, inBounds, inTitle, inAttributes) {}

LDialogBox::LDialogBox(LStream* inStream) : LWindow(inStream) { *inStream >> mDefaultButtonID >> mCancelButtonID; }

void LDialogBox::FinishCreateSelf() {
    LWindow::FinishCreateSelf();
    // The stream constructor only read the ID; the button itself is marked here, after the base
    // class has finished.
    SetDefaultButton(mDefaultButtonID);
}

void LDialogBox::SetDefaultButton(PaneIDT inButtonID) {
    // The old button is unmarked first, so passing the same ID again still ends with it marked.
    if (auto* old = dynamic_cast<LPushButton*>(FindPaneByID(mDefaultButtonID))) old->SetDefaultButton(false);
    mDefaultButtonID = inButtonID;
    if (auto* button = dynamic_cast<LPushButton*>(FindPaneByID(inButtonID))) button->SetDefaultButton(true);
}

bool LDialogBox::PressButton(PaneIDT inButtonID) {
    auto* button = inButtonID != 0 ? dynamic_cast<LControl*>(FindPaneByID(inButtonID)) : nullptr;
    // A false return lets the key travel on to LWindow::HandleKeyPress.
    if (button == nullptr || !button->IsEnabled() || !button->IsVisible()) return false;
    button->SimulateHotSpotClick(1);
    return true;
}

bool LDialogBox::HandleKeyPress(const EventRecord& inKeyEvent) {
    const UInt8 c = UInt8(inKeyEvent.message & charCodeMask);
    if ((c == char_Return || c == char_Enter) && PressButton(mDefaultButtonID)) return true;
    const bool commandPeriod = c == '.' && (inKeyEvent.modifiers & cmdKey) != 0;
    if ((c == char_Escape || commandPeriod) && PressButton(mCancelButtonID)) return true;
    return LWindow::HandleKeyPress(inKeyEvent);
}

void LDialogBox::AttemptClose() {
    LCommander* super = GetSuperCommander();
    // The super commander can veto the close.
    if (super != nullptr && !super->AllowSubRemoval(this)) return;
    LWindow::AttemptClose();
}
