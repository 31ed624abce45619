/*
 * Runs an action's Self hooks and keeps mIsDone in step, and for an unkept action sees to its
 * finalising and deletion.
 */
#include "LAction.h"

#include <memory>

#include "ResourceStore.h"

LAction::LAction(ResIDT inStringResID, SInt16 inStringIndex, bool inAlreadyDone)
    : mStringResID(inStringResID), mStringIndex(inStringIndex), mIsDone(inAlreadyDone) {}

LAction::~LAction() = default;

void LAction::Redo() {
    if (CanRedo()) {
        RedoSelf();
        // Set only after RedoSelf returns, so a hook that throws leaves the action still redoable.
        mIsDone = true;
    }
}

void LAction::Undo() {
    if (CanUndo()) {
        UndoSelf();
        mIsDone = false;
    }
}

void LAction::GetDescription(Str255 outRedoString, Str255 outUndoString) const {
    ::GetIndString(outRedoString, mStringResID, mStringIndex);
    ::GetIndString(outUndoString, ResIDT(mStringResID + 1), mStringIndex);
}

void LAction::DoAndDispose(LAction* inAction) {
    // Deletes the action on both ways out, after Finalize has run.
    std::unique_ptr<LAction> action(inAction);
    try {
        action->Redo();
    } catch (...) {
        action->Finalize();
        throw;
    }
    action->Finalize();
}
