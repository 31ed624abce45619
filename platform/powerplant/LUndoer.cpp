/*
 * Keeps at most one finished action for undo and redo, and owns it until a newer one replaces it
 * or the undoer dies. Actions arrive either as a msg_PostAction message or through PostActionFrom,
 * which searches up the commander chain. PostAction then performs them with Redo, so a caller
 * posts an action that has not been done yet. The static command helpers look only at the
 * commander's own attachment, not up the chain.
 */
#include "LUndoer.h"

#include <memory>

#include "LAction.h"
#include "LCommander.h"
#include "ResourceStore.h"
#include "TextUtils.h"

namespace {

// Done at once, finalised and deleted, whatever Redo does.
void DoAndDrop(LAction* inAction) {
    std::unique_ptr<LAction> action(inAction);
    try {
        action->Redo();
    } catch (...) {
        action->Finalize();
        throw;
    }
    action->Finalize();
}

}  // namespace

// The host never acts on a posted action itself: the undoer takes it.
LUndoer::LUndoer() : LAttachment(msg_PostAction, false) {}

LUndoer::~LUndoer() {
    // The member is cleared first, so code reached from Finalize finds no held action.
    if (mAction != nullptr) {
        LAction* action = mAction;
        mAction = nullptr;
        action->Finalize();
        delete action;
    }
}

void LUndoer::PostAction(LAction* inAction) {
    if (inAction == nullptr) return;
    if (!inAction->IsPostable()) {
        DoAndDrop(inAction);
        return;
    }
    std::unique_ptr<LAction> incoming(inAction);
    LAction* old = mAction;
    if (old != nullptr) {
        // The held action can no longer come back once a newer one is done.
        old->Finalize();
    }
    // The old action stays held while the new one runs. If Redo throws, the old one is dropped
    // only when finalising has left it able neither to undo nor to redo; otherwise it remains
    // available.
    try {
        incoming->Redo();
    } catch (...) {
        incoming->Finalize();
        if (old != nullptr && !old->CanUndo() && !old->CanRedo()) {
            mAction = nullptr;
            delete old;
        }
        throw;
    }
    mAction = incoming.release();
    delete old;
}

void LUndoer::ToggleAction() {
    if (mAction == nullptr) return;
    // Undo is tried first, and FindUndoStatus tests in the same order, so the menu text names what
    // this will do.
    if (mAction->CanUndo()) {
        mAction->Undo();
    } else if (mAction->CanRedo()) {
        mAction->Redo();
    }
}

void LUndoer::FindUndoStatus(Boolean& outEnabled, Str255 outName) const {
    Str255 redo = {0};
    Str255 undo = {0};
    if (mAction != nullptr) mAction->GetDescription(redo, undo);
    if (mAction != nullptr && mAction->CanUndo()) {
        outEnabled = true;
        PString::Copy(outName, undo);
    } else if (mAction != nullptr && mAction->CanRedo()) {
        outEnabled = true;
        PString::Copy(outName, redo);
    } else {
        outEnabled = false;
        ::GetIndString(outName, STRx_UndoEdit, 1);
    }
}

void LUndoer::ExecuteSelf(MessageT inMessage, void* ioParam) {
    if (inMessage == msg_PostAction) {
        PostAction(static_cast<LAction*>(ioParam));
    }
}

LUndoer* LUndoer::FindFor(LCommander* inCommander) {
    for (LCommander* c = inCommander; c != nullptr; c = c->GetSuperCommander()) {
        if (auto* undoer = c->FindAttachment<LUndoer>()) return undoer;
    }
    return nullptr;
}

void LUndoer::PostActionFrom(LCommander* inCommander, LAction* inAction) {
    if (inAction == nullptr) return;
    if (LUndoer* undoer = FindFor(inCommander)) {
        undoer->PostAction(inAction);
    } else {
        DoAndDrop(inAction);
    }
}

bool LUndoer::ObeyUndoCommand(LCommander* inCommander, CommandT inCommand) {
    LUndoer* undoer = inCommand == cmd_Undo ? inCommander->FindAttachment<LUndoer>() : nullptr;
    if (undoer == nullptr) return false;
    // The command counts as handled even when nothing is held, in which case the toggle does
    // nothing.
    undoer->ToggleAction();
    return true;
}

bool LUndoer::FindUndoCommandStatus(LCommander* inCommander, CommandT inCommand, Boolean& outEnabled, Str255 outName) {
    LUndoer* undoer = inCommand == cmd_Undo ? inCommander->FindAttachment<LUndoer>() : nullptr;
    if (undoer == nullptr) return false;
    undoer->FindUndoStatus(outEnabled, outName);
    return true;
}
