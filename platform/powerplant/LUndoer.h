// The one-level undo of a commander: an attachment that holds the last
// posted action and answers the Undo command for it. Posting a new action
// finalises the held one; an action that cannot be posted is done at once.
// Actions reach the nearest undoer up the commander chain (PostAction).
#pragma once

#include "LAttachment.h"
#include "ToolboxTypes.h"

class LAction;
class LCommander;

// String list 151 item 1: the menu text when there is nothing to undo.
constexpr ResIDT STRx_UndoEdit = 151;

class LUndoer : public LAttachment {
public:
    LUndoer();
    ~LUndoer() override;  // finalises and deletes the held action

    // Takes ownership. When the action's Redo throws, it is finalised and deleted,
    // the held action stays, and the error goes on.
    void PostAction(LAction* inAction);
    // Undo when the held action can be undone, else redo it.
    void ToggleAction();
    LAction* GetAction() const { return mAction; }

    // Menu status of the Undo command: enabled when something can be undone or
    // redone, with the action's own text (else string list 151 item 1).
    void FindUndoStatus(Boolean& outEnabled, Str255 outName) const;

    // The undoer attached to inCommander or the nearest commander above it; nullptr when none.
    static LUndoer* FindFor(LCommander* inCommander);
    // Posts to the nearest undoer from inCommander up; with none, the action is done and deleted.
    static void PostActionFrom(LCommander* inCommander, LAction* inAction);

    // The Undo command for a commander with an undoer of its own (documents, the application):
    // true when inCommand is cmd_Undo and the commander has one.
    static bool ObeyUndoCommand(LCommander* inCommander, CommandT inCommand);
    static bool FindUndoCommandStatus(LCommander* inCommander, CommandT inCommand, Boolean& outEnabled, Str255 outName);

protected:
    // msg_PostAction (ioParam: LAction*) posts the action.
    void ExecuteSelf(MessageT inMessage, void* ioParam) override;

private:
    LAction* mAction = nullptr;
};
