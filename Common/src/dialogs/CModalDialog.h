// A dialog box with accessors for its items by pane id. When OK ends it, it
// hides and hands itself to the application, which deletes it at the start
// of the next event-loop step (it may be ending from inside its own message
// handling). An undoer is attached when it is made.
#pragma once

#include "LDialogBox.h"

class LEditText;

// The message of the OK button of these dialogs.
constexpr MessageT msg_ModalOK = FourCC("Ok  ");

class CModalDialog : public LDialogBox {
public:
    explicit CModalDialog(LStream* inStream);
    static CModalDialog* CreateModalDialogStream(LStream* inStream);

    // Hides the dialog and schedules its deletion when RespondToOK agrees; answers what it said.
    bool HandleDialog();
    virtual bool RespondToOK() { return true; }  // subclasses check their fields here
    virtual bool ForceOK() { return HandleDialog(); }

    void FindCommandStatus(CommandT inCommand, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                           Str255 outName) override;  // only About stays enabled
    void ListenToMessage(MessageT inMessage, void* ioParam) override;

    // The pane of that id; err_NilPointer when there is none.
    virtual LPane* FindPaneByIDOrFail(PaneIDT inID);
    // The field that becomes the target when the dialog is activated.
    virtual void SetFirstEditField(PaneIDT inID);
    virtual void SetItemValue(PaneIDT inID, SInt32 inValue);
    virtual SInt32 GetItemValue(PaneIDT inID);
    // Selects characters inStart up to inEnd of the field and makes it the target.
    virtual void SelectItemText(PaneIDT inID, SInt16 inStart, SInt16 inEnd);
    // The text, and then at most inMax - 1 characters typed into the field.
    virtual void SetCItemTextMax(PaneIDT inID, const char* inText, SInt16 inMax);
    virtual void GetItemText(PaneIDT inID, Str255 outText);
    virtual void SetItemText(PaneIDT inID, ConstStringPtr inText);
    virtual void GetCItemText(PaneIDT inID, char* outText);       // room for 256 bytes
    virtual void SetCItemText(PaneIDT inID, const char* inText);  // null sets an empty text
    void SetFloatItemValue(PaneIDT inID, double inValue, long inDecimals);
    double GetFloatItemValue(PaneIDT inID);  // 0 when the text does not begin with a number
    // Selects the first popup item whose text equals inText (case-insensitively); nothing when none does.
    virtual void SetPopUpString(PaneIDT inID, ConstStringPtr inText);
    virtual void GetPopUpString(PaneIDT inID, Str255 outText);
    virtual void ControlEnable(PaneIDT inID, bool inEnable);
    virtual void ItemShowHide(PaneIDT inID, bool inShow);
    // Copies the field's text into outText when it is shorter than inMax and, unless inAllowEmpty, not
    // empty; otherwise stores inID in *outBadID and answers false.
    virtual bool ReadCTextField(PaneIDT inID, char* outText, SInt16 inMax, PaneIDT* outBadID, bool inAllowEmpty);

private:
    LEditText& EditField(PaneIDT inID);
};
