// A dialog window: Return and Enter press its default button, Escape and
// Command-period its cancel button, and its close box asks the super
// commander (the modal handler, which hides it and ends the pass with
// msg_Cancel).
#pragma once

#include "LWindow.h"

class LDialogBox : public LWindow {
public:
    static constexpr ClassIDT class_ID = FourCC("dlog");

    LDialogBox(LCommander* inSuper, const Rect& inBounds, ConstStringPtr inTitle,
               UInt32 inAttributes = windAttr_Modal | windAttr_CloseBox | windAttr_Targetable);
    // Window data, then the pane ids of the default and the cancel button.
    explicit LDialogBox(LStream* inStream);

    void SetDefaultButton(PaneIDT inButtonID);
    void SetCancelButton(PaneIDT inButtonID) { mCancelButtonID = inButtonID; }
    PaneIDT GetDefaultButtonID() const { return mDefaultButtonID; }
    PaneIDT GetCancelButtonID() const { return mCancelButtonID; }

    bool HandleKeyPress(const EventRecord& inKeyEvent) override;
    void AttemptClose() override;

protected:
    void FinishCreateSelf() override;

private:
    bool PressButton(PaneIDT inButtonID);

    PaneIDT mDefaultButtonID = 0;
    PaneIDT mCancelButtonID = 0;
};
