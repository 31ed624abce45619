/*
 * Links commanders into a tree and passes commands, status queries, key presses and actions from
 * one commander up through its supers, with the attachments of each asked first. One static target
 * marks where the user is working; it and the commanders above it are on duty. SwitchTarget moves
 * that chain, and the latent subs it records let RestoreTarget find the way back down.
 */
#include "LCommander.h"

#include <algorithm>

#include "LAction.h"

LCommander* LCommander::sTarget = nullptr;
LCommander* LCommander::sDefaultCommander = nullptr;
bool LCommander::sUpdateCommandStatus = false;

LCommander::LCommander() : LCommander(sDefaultCommander) {}

LCommander::LCommander(LCommander* inSuper) { SetSuperCommander(inSuper); }

LCommander::~LCommander() {
    // A commander owns its subs. Each sub's destructor takes it out of this list, which ends the
    // loop, and hands the target up if it was on duty.
    while (!mSubCommanders.empty()) {
        delete mSubCommanders.back();  // each one unlinks itself
    }
    if (mOnDuty == ETriState::On) {
        // The derived part is already gone, so for this commander the duty hooks reach only the
        // empty versions here.
        SwitchTarget(mSuperCommander);
    }
    if (sTarget == this) {
        sTarget = nullptr;
    }
    if (sDefaultCommander == this) {
        sDefaultCommander = nullptr;
    }
    if (mSuperCommander != nullptr) {
        mSuperCommander->RemoveSubCommander(this);
    }
}

// Neither the target nor the duty states change here. The new super must not be this commander or
// one below it, since walks up the chain end only at null.
void LCommander::SetSuperCommander(LCommander* inSuper) {
    if (inSuper == mSuperCommander) {
        return;
    }
    if (mSuperCommander != nullptr) {
        mSuperCommander->RemoveSubCommander(this);
    }
    mSuperCommander = inSuper;
    if (inSuper != nullptr) {
        inSuper->AddSubCommander(this);
    }
}

void LCommander::AddSubCommander(LCommander* inSub) {
    if (std::find(mSubCommanders.begin(), mSubCommanders.end(), inSub) == mSubCommanders.end()) {
        mSubCommanders.push_back(inSub);
    }
}

void LCommander::RemoveSubCommander(LCommander* inSub) {
    std::erase(mSubCommanders, inSub);
    if (mLatentSub == inSub) {
        mLatentSub = nullptr;
    }
}

bool LCommander::AllowSubRemoval(LCommander*) { return true; }

// Only the part of the chain that differs changes duty: from field A to field B of one window, the
// window is the common commander and stays on duty, A goes off and B comes on. A null target takes
// the whole old chain off.
void LCommander::SwitchTarget(LCommander* inNewTarget) {
    LCommander* oldTarget = sTarget;
    if (inNewTarget == oldTarget) {
        return;
    }
    std::vector<LCommander*> newChain;  // new target first, up to the root
    for (LCommander* c = inNewTarget; c != nullptr; c = c->mSuperCommander) {
        newChain.push_back(c);
    }
    LCommander* common = nullptr;
    for (LCommander* c = oldTarget; c != nullptr; c = c->mSuperCommander) {
        if (std::find(newChain.begin(), newChain.end(), c) != newChain.end()) {
            common = c;
            break;
        }
    }

    // Set before the hooks run, so they already see the new target.
    sTarget = inNewTarget;
    if (oldTarget != nullptr) {
        oldTarget->DontBeTarget();
        for (LCommander* c = oldTarget; c != nullptr && c != common; c = c->mSuperCommander) {
            c->mOnDuty = ETriState::Latent;
            c->TakeOffDuty();
        }
    }
    auto end = common != nullptr ? std::find(newChain.begin(), newChain.end(), common) : newChain.end();
    // Walks from just below the common commander down to the new target, so a super is on duty
    // before its sub. If the new target is itself the common one, nothing runs here and its latent
    // sub is kept.
    for (auto it = std::make_reverse_iterator(end); it != newChain.rend(); ++it) {
        LCommander* c = *it;
        if (c->mSuperCommander != nullptr) {
            c->mSuperCommander->mLatentSub = c;
        }
        c->mOnDuty = ETriState::On;
        c->PutOnDuty(inNewTarget);
    }
    if (inNewTarget != nullptr) {
        inNewTarget->BeTarget();
    }
    // The menus show what the new target can do: a dialog that closes gives them back to its window at once.
    SetUpdateCommandStatus(true);
}

void LCommander::SetLatentSub(LCommander* inSub) { mLatentSub = inSub; }

void LCommander::RestoreTarget() {
    // Follows the latent subs down to the last one, which becomes the target.
    LCommander* target = this;
    while (target->mLatentSub != nullptr) {
        target = target->mLatentSub;
    }
    SwitchTarget(target);
}

bool LCommander::ObeyCommand(CommandT inCommand, void* ioParam) {
    // Goes through the super's ProcessCommand, so its attachments are asked too. False means that
    // the top was reached unanswered.
    return mSuperCommander != nullptr && mSuperCommander->ProcessCommand(inCommand, ioParam);
}

bool LCommander::ProcessCommand(CommandT inCommand, void* ioParam) {
    if (!ExecuteAttachments(MessageT(inCommand), ioParam)) {
        // A command stopped by an attachment counts as handled.
        return true;
    }
    return ObeyCommand(inCommand, ioParam);
}

void LCommander::FindCommandStatus(CommandT inCommand, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                                   Str255 outName) {
    if (mSuperCommander != nullptr) {
        mSuperCommander->ProcessCommandStatus(inCommand, outEnabled, outUsesMark, outMark, outName);
    } else {
        // Nobody up the chain knew the command, so it is disabled; the mark and name stay as the
        // caller set them.
        outEnabled = false;
    }
}

void LCommander::ProcessCommandStatus(CommandT inCommand, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                                      Str255 outName) {
    // Points at the caller's variables, so what an attachment writes stands even when the search
    // stops here.
    SCommandStatus status{inCommand, &outEnabled, &outUsesMark, &outMark, outName};
    if (!ExecuteAttachments(msg_CommandStatus, &status)) {
        return;
    }
    FindCommandStatus(inCommand, outEnabled, outUsesMark, outMark, outName);
}

// The caller gives the action up: if no attachment stops it, the topmost commander does and
// deletes it. A null action also travels up and is dropped there.
void LCommander::PostAction(LAction* inAction) {
    if (!ExecuteAttachments(msg_PostAction, inAction)) {
        return;  // an undoer took it
    }
    if (mSuperCommander != nullptr) {
        mSuperCommander->PostAction(inAction);
    } else if (inAction != nullptr) {
        LAction::DoAndDispose(inAction);
    }
}

bool LCommander::HandleKeyPress(const EventRecord& inKeyEvent) {
    return mSuperCommander != nullptr && mSuperCommander->ProcessKeyPress(inKeyEvent);
}

bool LCommander::ProcessKeyPress(const EventRecord& inKeyEvent) {
    if (!ExecuteAttachments(msg_KeyPress, const_cast<EventRecord*>(&inKeyEvent))) {
        // True tells the caller that the key was used up.
        return true;
    }
    return HandleKeyPress(inKeyEvent);
}

void LCommander::PutOnDuty(LCommander*) {}
void LCommander::TakeOffDuty() {}
void LCommander::BeTarget() {}
void LCommander::DontBeTarget() {}
