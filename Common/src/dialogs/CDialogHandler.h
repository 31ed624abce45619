// The dialog loop of the application's modal dialogs: the framework's
// modal handler with keyboard shortcuts for buttons and their key labels,
// menu commands that stay enabled and end a pass with their number, and
// typed characters that end a pass with msg_DialogKeyTyped.
#pragma once

#include <vector>

#include "CCmdKeyHandler.h"
#include "LException.h"
#include "LWindow.h"
#include "StDialogHandler.h"

constexpr MessageT msg_DialogKeyTyped = 7900;

class CDialogHandler : public StDialogHandler, public CCmdKeyHandler {
public:
    // The dialog of view resource inPPob, shown, its 'RidL' buttons heard by the handler.
    CDialogHandler(ResIDT inPPob, LCommander* inSuper);

    virtual MessageT DoDialog();
    void FindCommandStatus(CommandT inCommand, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                           Str255 outName) override;
    // Every other menu command is disabled while the dialog runs.
    // The parameter of a heard message becomes mParam (a control's value).
    void ListenToMessage(MessageT inMessage, void* ioParam) override;
    bool ObeyCommand(CommandT inCommand, void* ioParam) override;
    bool HandleKeyPress(const EventRecord& inKeyEvent) override;

    void AddPassThroughCmd(CommandT inCommand);
    void RemovePassThroughCmd(CommandT inCommand);
    bool HasPassThroughCmd(CommandT inCommand) const;
    bool HasPassThroughCmd(CommandT inCommand, size_t& outIndex) const;

    SInt32 GetParam() const { return mParam; }

    // The dialog's pane of that id as a T; err_NilPointer when it is missing or of another class.
    template <class T>
    T& RequirePane(PaneIDT inID) const {
        LWindow* dialog = GetDialog();
        ThrowIfNil_(dialog);
        auto* pane = dynamic_cast<T*>(dialog->FindPaneByID(inID));
        ThrowIfNil_(pane);
        return *pane;
    }

    std::vector<CommandT> mPassThroughCmds;
    std::vector<UInt8> mKeyMessages;  // callers append before the loop starts
    SInt32 mParam = 0;

private:
    bool DialogIsSelected() const;
};

// Enables or disables a pane of a dialog, only when its state differs.
void EnablePane(LPane& inPane, bool inEnabled);
