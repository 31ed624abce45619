// The one-level undo of a commander: an attachment that holds the last
// posted action and answers the Undo and Redo commands and their menu
// status for it, as two items as a Linux desktop shows them.
// Posting a new action finalises the held one; an action that cannot be
// posted is done at once. Actions reach the nearest undoer up the commander
// chain (LCommander::PostAction), and so do the Undo and Redo commands.
#pragma once

#include "LAttachment.h"
#include "ToolboxTypes.h"

class LAction;
class LCommander;

// String list 151: the menu texts when there is nothing to undo (item 1) or to redo (item 2).
constexpr ResIDT STRx_UndoEdit = 151;

class LUndoer : public LAttachment {
public:
    LUndoer();
    ~LUndoer() override;  // finalises and deletes the held action

    // Takes ownership. When the action's Redo throws, it is finalised and deleted, the held action
    // stays while it can still be undone or redone, and the error goes on. nullptr drops the held action.
    void PostAction(LAction* inAction);
    // Undo when the held action can be undone, else redo it.
    void ToggleAction();
    LAction* GetAction() const { return mAction; }

    // Menu status of the Undo command: enabled when something can be undone, with the action's own
    // text (else string list 151 item 1).
    void FindUndoStatus(Boolean& outEnabled, Str255 outName) const;
    // The same for Redo: enabled when the held action was undone (else string list 151 item 2).
    void FindRedoStatus(Boolean& outEnabled, Str255 outName) const;

    // inCommander->PostAction(inAction); a null action is ignored here, and with no commander
    // the action is done and deleted.
    static void PostActionFrom(LCommander* inCommander, LAction* inAction);

protected:
    // Takes msg_PostAction (ioParam: LAction*), cmd_Undo, cmd_Redo, and msg_CommandStatus for both;
    // the host goes on with everything else.
    void ExecuteSelf(MessageT inMessage, void* ioParam) override;

private:
    void DropAction();  // finalises and deletes the held action
    void FindStatus(bool inRedo, Boolean& outEnabled, Str255 outName) const;
    LAction* mAction = nullptr;
};
