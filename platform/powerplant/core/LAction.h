// An undoable action: one change that can be redone and undone, with the
// menu texts that name it. Redo and Undo run their Self hooks only when the
// action is in the state they leave, so a repeated call does nothing.
#pragma once

#include "ToolboxTypes.h"

class LAction {
public:
    // The texts are items inStringIndex of string lists inStringResID (redo)
    // and inStringResID + 1 (undo).
    LAction(ResIDT inStringResID = 0, SInt16 inStringIndex = 0, bool inAlreadyDone = false);
    virtual ~LAction();
    LAction(const LAction&) = delete;
    LAction& operator=(const LAction&) = delete;

    virtual void Redo();
    virtual void Undo();
    virtual bool CanRedo() const { return !IsDone(); }
    virtual bool CanUndo() const { return IsDone(); }
    virtual bool IsPostable() const { return true; }
    // The action is dropped for good (a newer one replaces it, or its undoer goes).
    virtual void Finalize() {}
    bool IsDone() const { return mIsDone; }

    // The redo and undo texts of the menu item.
    virtual void GetDescription(Str255 outRedoString, Str255 outUndoString) const;

    // For an action nobody keeps: redone, finalised and deleted, also when Redo throws (the error goes on).
    static void DoAndDispose(LAction* inAction);

protected:
    virtual void RedoSelf() {}
    virtual void UndoSelf() {}

    ResIDT mStringResID;
    SInt16 mStringIndex;
    bool mIsDone;
};
