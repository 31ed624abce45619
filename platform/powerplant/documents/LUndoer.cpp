/*
 * Keeps one action and moves it between done and undone. A new action comes in by message or by a
 * direct call to PostAction, which performs it through Redo and then replaces the held one.
 * ExecuteSelf routes the Undo and Redo commands and their status requests to that action, and
 * tells the attachment base whether the host should still see the message.
 */
#include "LUndoer.h"

#include <memory>

#include "LAction.h"
#include "LCommander.h"
#include "ResourceStore.h"
#include "TextUtils.h"

LUndoer::LUndoer() : LAttachment(msg_AnyMessage, true) {}

LUndoer::~LUndoer() { DropAction(); }

void LUndoer::DropAction() {
    // The member is cleared before Finalize runs, so code called from there finds no held action,
    // and the local owner deletes the old one even if Finalize throws.
    std::unique_ptr<LAction> old(mAction);
    mAction = nullptr;
    if (old != nullptr) old->Finalize();
}

void LUndoer::PostAction(LAction* inAction) {
    if (inAction == nullptr) {
        DropAction();
        return;
    }
    // An action that can't be posted leaves the held one as it was.
    if (!inAction->IsPostable()) {
        LAction::DoAndDispose(inAction);
        return;
    }
    std::unique_ptr<LAction> incoming(inAction);
    LAction* old = mAction;
    if (old != nullptr) {
        // The held action can no longer come back once a newer one is done.
        old->Finalize();
    }
    try {
        incoming->Redo();
    } catch (...) {
        incoming->Finalize();
        // The old action was already finalised above, so it is kept only if it still reports that
        // it can be undone or redone.
        if (old != nullptr && !old->CanUndo() && !old->CanRedo()) {
            mAction = nullptr;
            delete old;
        }
        throw;
    }
    // The new action is installed before the old one is deleted, so mAction doesn't point at a
    // dead object during that destructor.
    mAction = incoming.release();
    delete old;
}

void LUndoer::ToggleAction() {
    if (mAction == nullptr) return;
    if (mAction->CanUndo()) {
        mAction->Undo();
    } else if (mAction->CanRedo()) {
        mAction->Redo();
    }
}

void LUndoer::FindUndoStatus(Boolean& outEnabled, Str255 outName) const { FindStatus(false, outEnabled, outName); }

void LUndoer::FindRedoStatus(Boolean& outEnabled, Str255 outName) const { FindStatus(true, outEnabled, outName); }

void LUndoer::FindStatus(bool inRedo, Boolean& outEnabled, Str255 outName) const {
    Str255 redo = {0};
    Str255 undo = {0};
    if (mAction != nullptr) mAction->GetDescription(redo, undo);
    outEnabled = mAction != nullptr && (inRedo ? mAction->CanRedo() : mAction->CanUndo());
    if (outEnabled) {
        PString::Copy(outName, inRedo ? redo : undo);
    } else {
        ::GetIndString(outName, STRx_UndoEdit, inRedo ? 2 : 1);
    }
}

void LUndoer::ExecuteSelf(MessageT inMessage, void* ioParam) {
    bool taken = true;
    switch (inMessage) {
        case msg_PostAction:
            PostAction(static_cast<LAction*>(ioParam));
            break;
        case msg_CommandStatus:
            if (auto* status = static_cast<SCommandStatus*>(ioParam); status->command == cmd_Undo) {
                FindUndoStatus(*status->enabled, status->name);
            } else if (status->command == cmd_Redo) {
                FindRedoStatus(*status->enabled, status->name);
            } else {
                taken = false;
            }
            break;
        case MessageT(cmd_Undo):
            // The command counts as taken even with nothing to undo, so the host doesn't go on
            // with it.
            if (mAction != nullptr && mAction->CanUndo()) mAction->Undo();
            break;
        case MessageT(cmd_Redo):
            if (mAction != nullptr && mAction->CanRedo()) mAction->Redo();
            break;
        default:
            taken = false;
            break;
    }
    SetExecuteHost(!taken);
}

void LUndoer::PostActionFrom(LCommander* inCommander, LAction* inAction) {
    if (inAction == nullptr) return;
    if (inCommander != nullptr) {
        inCommander->PostAction(inAction);
    } else {
        LAction::DoAndDispose(inAction);
    }
}
