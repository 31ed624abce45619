/*
 * Ends a dialog through its OK message and reads and writes its panes by id. ListenToMessage turns
 * msg_ModalOK into HandleDialog, which asks RespondToOK and, if that agrees, hides the dialog and
 * hands it to the installed disposer. The accessors go through FindPaneByIDOrFail, so an id
 * without a pane throws instead of being skipped. Text travels as Pascal strings, and the C string
 * and float accessors convert on top of GetItemText and SetItemText.
 */
#include "CModalDialog.h"

#include <cstring>

#include "ADialogDisposer.h"
#include "CFloatEditText.h"
#include "LControl.h"
#include "LEditText.h"
#include "LException.h"
#include "LStr255.h"
#include "LUndoer.h"
#include "TextUtils.h"

CModalDialog::CModalDialog(LStream* inStream) : LDialogBox(inStream) { AddAttachment(new LUndoer); }

CModalDialog* CModalDialog::CreateModalDialogStream(LStream* inStream) { return new CModalDialog(inStream); }

bool CModalDialog::HandleDialog() {
    const bool ok = RespondToOK();
    if (ok) {
        Hide();
        // With no disposer installed the dialog is only hidden, and the answer is still true.
        if (ADialogDisposer* disposer = ADialogDisposer::Installed()) disposer->SafeDialogDelete(this);
    }
    return ok;
}

void CModalDialog::FindCommandStatus(CommandT inCommand, Boolean& outEnabled, Boolean&, UInt16&, Str255) {
    // The question is not passed on to LDialogBox, so a command the base class would enable is off
    // here too.
    outEnabled = inCommand == cmd_About;
}

void CModalDialog::ListenToMessage(MessageT inMessage, void* ioParam) {
    if (inMessage == msg_ModalOK) {
        HandleDialog();
    } else {
        LDialogBox::ListenToMessage(inMessage, ioParam);
    }
}

LPane* CModalDialog::FindPaneByIDOrFail(PaneIDT inID) {
    LPane* pane = FindPaneByID(inID);
    ThrowIfNil_(pane);
    return pane;
}

LEditText& CModalDialog::EditField(PaneIDT inID) {
    auto* field = dynamic_cast<LEditText*>(FindPaneByIDOrFail(inID));
    // Also throws when the pane exists but is no LEditText, so callers get a usable reference.
    ThrowIfNil_(field);
    return *field;
}

void CModalDialog::SetFirstEditField(PaneIDT inID) { SetLatentSub(&EditField(inID)); }

void CModalDialog::SetItemValue(PaneIDT inID, SInt32 inValue) { FindPaneByIDOrFail(inID)->SetValue(inValue); }

SInt32 CModalDialog::GetItemValue(PaneIDT inID) { return FindPaneByIDOrFail(inID)->GetValue(); }

void CModalDialog::SelectItemText(PaneIDT inID, SInt16 inStart, SInt16 inEnd) {
    LEditText& field = EditField(inID);
    field.SetSelection(inStart, inEnd);
    LCommander::SwitchTarget(&field);
}

void CModalDialog::SetCItemTextMax(PaneIDT inID, const char* inText, SInt16 inMax) {
    SetCItemText(inID, inText);
    // inMax counts the closing zero, like a buffer size: 32 lets 31 characters be typed.
    EditField(inID).SetMaxChars(SInt16(inMax - 1));
}

void CModalDialog::GetItemText(PaneIDT inID, Str255 outText) { FindPaneByIDOrFail(inID)->GetDescriptor(outText); }

void CModalDialog::SetItemText(PaneIDT inID, ConstStringPtr inText) { FindPaneByIDOrFail(inID)->SetDescriptor(inText); }

void CModalDialog::GetCItemText(PaneIDT inID, char* outText) {
    Str255 text;
    GetItemText(inID, text);
    // text[0] is the length and the characters start at text[1]: "abc" copies three bytes and puts
    // the zero at outText[3].
    std::memcpy(outText, text + 1, text[0]);
    outText[text[0]] = '\0';
}

void CModalDialog::SetCItemText(PaneIDT inID, const char* inText) {
    LStr255 text(inText != nullptr ? std::string_view(inText) : std::string_view());
    SetItemText(inID, text);
}

void CModalDialog::SetFloatItemValue(PaneIDT inID, double inValue, long inDecimals) {
    LStr255 text;
    CFloatEditText::FormatFloat(inValue, int(inDecimals), text);
    SetItemText(inID, text);
}

double CModalDialog::GetFloatItemValue(PaneIDT inID) {
    Str255 text;
    GetItemText(inID, text);
    return CFloatEditText::ScanFloat(text);
}

void CModalDialog::SetPopUpString(PaneIDT inID, ConstStringPtr inText) {
    auto* popup = dynamic_cast<LPopupButton*>(FindPaneByIDOrFail(inID));
    ThrowIfNil_(popup);
    for (SInt32 item = 1; item <= popup->CountItems(); ++item) {
        Str255 text;
        // Case is ignored but accents count. Items are numbered from 1, and without a match the
        // popup keeps its value.
        if (EqualString(popup->GetMenuItemText(item, text), inText, false, true)) {
            popup->SetValue(item);
            return;
        }
    }
}

void CModalDialog::GetPopUpString(PaneIDT inID, Str255 outText) {
    auto* popup = dynamic_cast<LPopupButton*>(FindPaneByIDOrFail(inID));
    ThrowIfNil_(popup);
    popup->GetMenuItemText(popup->GetValue(), outText);
}

void CModalDialog::ControlEnable(PaneIDT inID, bool inEnable) {
    LPane* pane = FindPaneByIDOrFail(inID);
    if (inEnable)
        pane->Enable();
    else
        pane->Disable();
}

void CModalDialog::ItemShowHide(PaneIDT inID, bool inShow) {
    LPane* pane = FindPaneByIDOrFail(inID);
    if (inShow)
        pane->Show();
    else
        pane->Hide();
}

bool CModalDialog::ReadCTextField(PaneIDT inID, char* outText, SInt16 inMax, PaneIDT* outBadID, bool inAllowEmpty) {
    Str255 text;
    GetItemText(inID, text);
    // Strictly shorter leaves room for the closing zero: with inMax 32, 31 characters pass and 32
    // are refused. A refusal leaves outText untouched.
    if (text[0] < inMax && (inAllowEmpty || text[0] > 0)) {
        std::memcpy(outText, text + 1, text[0]);
        outText[text[0]] = '\0';
        return true;
    }
    if (outBadID != nullptr) *outBadID = inID;
    return false;
}
