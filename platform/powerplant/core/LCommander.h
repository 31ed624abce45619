// The chain of command: commanders form a tree under the application; one of
// them is the target, which gets commands and keys first, and each passes
// what it does not handle to its super commander. A commander remembers the
// sub-commander that was last on duty below it (the latent sub), so that
// switching back restores the same target. A commander's attachments see its
// commands, status requests, keys and posted actions before it does: the
// undoer of a document or of the application is such an attachment.
#pragma once

#include <vector>

#include "Events.h"
#include "FrameworkMessages.h"
#include "LAttachment.h"
#include "PaneTypes.h"

class LAction;

// The parameter of msg_CommandStatus: where the answers of FindCommandStatus go.
struct SCommandStatus {
    CommandT command;
    Boolean* enabled;
    Boolean* usesMark;
    UInt16* mark;
    StringPtr name;
};

class LCommander : public virtual LAttachable {
public:
    LCommander();  // under the default commander
    explicit LCommander(LCommander* inSuper);
    LCommander(const LCommander&) = delete;
    LCommander& operator=(const LCommander&) = delete;
    // Deletes the sub-commanders; when on duty, the target moves to the super commander.
    ~LCommander() override;

    LCommander* GetSuperCommander() const { return mSuperCommander; }
    virtual void SetSuperCommander(LCommander* inSuper);
    const std::vector<LCommander*>& GetSubCommanders() const { return mSubCommanders; }
    virtual bool AllowSubRemoval(LCommander* inSub);

    static LCommander* GetTarget() { return sTarget; }
    // Calls DontBeTarget and TakeOffDuty up the old chain, then PutOnDuty and BeTarget down the new.
    static void SwitchTarget(LCommander* inNewTarget);
    bool IsTarget() const { return sTarget == this; }
    bool IsOnDuty() const { return mOnDuty == ETriState::On; }  // it or a sub is the target
    ETriState GetOnDutyState() const { return mOnDuty; }
    LCommander* GetLatentSub() const { return mLatentSub; }
    void SetLatentSub(LCommander* inSub);
    void RestoreTarget();  // the target becomes the deepest latent sub below this one

    static LCommander* GetDefaultCommander() { return sDefaultCommander; }
    static void SetDefaultCommander(LCommander* inCommander) { sDefaultCommander = inCommander; }

    // Commands: unhandled ones go up the chain.
    virtual bool ObeyCommand(CommandT inCommand, void* ioParam);
    // The attachments first, with the command number as the message and ioParam as theirs; ObeyCommand
    // unless one of them kept the command from the commander (then the command counts as handled).
    virtual bool ProcessCommand(CommandT inCommand, void* ioParam = nullptr);
    // outName (length-prefixed) may replace the item text; outMark 18 is a check mark.
    virtual void FindCommandStatus(CommandT inCommand, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                                   Str255 outName);
    // The attachments first (msg_CommandStatus with an SCommandStatus*); FindCommandStatus unless one answered.
    virtual void ProcessCommandStatus(CommandT inCommand, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                                      Str255 outName);

    // Hands an action (ownership included) to the first attachment up the chain that takes msg_PostAction,
    // the nearest undoer. When none does, the action is done, finalised and deleted; an error of its Redo goes
    // on after that. nullptr asks the nearest undoer to drop its held action.
    virtual void PostAction(LAction* inAction);

    virtual bool HandleKeyPress(const EventRecord& inKeyEvent);
    virtual bool ProcessKeyPress(const EventRecord& inKeyEvent);

    // Raised when command status may have changed: menus and command buttons are recomputed at the next pass.
    static bool sUpdateCommandStatus;
    static void SetUpdateCommandStatus(bool inUpdate) { sUpdateCommandStatus = inUpdate; }
    static bool GetUpdateCommandStatus() { return sUpdateCommandStatus; }

    // Hooks of a target switch.
    virtual void PutOnDuty(LCommander* inNewTarget);
    virtual void TakeOffDuty();

protected:
    virtual void BeTarget();
    virtual void DontBeTarget();

private:
    void AddSubCommander(LCommander* inSub);
    void RemoveSubCommander(LCommander* inSub);

    LCommander* mSuperCommander = nullptr;
    std::vector<LCommander*> mSubCommanders;
    LCommander* mLatentSub = nullptr;
    ETriState mOnDuty = ETriState::Off;

    static LCommander* sTarget;
    static LCommander* sDefaultCommander;
};
