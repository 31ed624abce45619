// A dialog window: Return and Enter press its default button, Escape and
// Command-period its cancel button, and the close box cancels. Its buttons'
// messages go to its super commander when that listens (the dialog handler).
#pragma once

#include "LListener.h"
#include "LWindow.h"

class LDialogBox : public LWindow, public LListener {
public:
    LDialogBox(LCommander* inSuper, const Rect& inBounds, ConstStringPtr inTitle,
               UInt32 inAttributes = windAttr_Modal | windAttr_CloseBox | windAttr_Targetable);
    // Window data, then the default and cancel buttons' pane ids.
    explicit LDialogBox(LStream* inStream);

    void SetDefaultButton(PaneIDT inButtonID);
    void SetCancelButton(PaneIDT inButtonID);
    PaneIDT GetDefaultButton() const { return mDefaultButtonID; }
    PaneIDT GetCancelButton() const { return mCancelButtonID; }

    void FinishCreateSelf() override;
    bool HandleKeyPress(const EventRecord& inKeyEvent) override;
    void AttemptClose() override;  // hides the dialog and answers msg_Cancel
    void ListenToMessage(MessageT inMessage, void* ioParam) override;

private:
    bool PressButton(PaneIDT inButtonID);
    PaneIDT mDefaultButtonID = 0;
    PaneIDT mCancelButtonID = 0;
};
