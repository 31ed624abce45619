// One-level undo: posting, undoing and redoing, failing actions, actions
// that cannot be posted, the menu text, and actions and the Undo command
// finding the nearest undoer up the commander chain.
#include <gtest/gtest.h>

#include <stdexcept>

#include "LAction.h"
#include "LCommander.h"
#include "LDocApplication.h"
#include "LDocument.h"
#include "LException.h"
#include "LUndoer.h"
#include "TextUtils.h"

namespace {

struct Log {
    std::vector<std::string> events;
};

// An action that writes each step of its life to a log, so the tests can check when the undoer
// runs, finalizes and deletes it. The log is held by reference and has to outlive the action,
// whose destructor writes to it.
class LoggedAction : public LAction {
public:
    LoggedAction(Log& log, std::string name, bool postable = true, bool failRedo = false)
        : LAction(151, 1), mLog(log), mName(std::move(name)), mPostable(postable), mFailRedo(failRedo) {}
    ~LoggedAction() override { mLog.events.push_back("delete " + mName); }
    bool IsPostable() const override { return mPostable; }
    void Finalize() override { mLog.events.push_back("finalize " + mName); }
    void GetDescription(Str255 outRedo, Str255 outUndo) const override {
        PString::Assign(outRedo, "Redo " + mName);
        PString::Assign(outUndo, "Undo " + mName);
    }

protected:
    void RedoSelf() override {
        // Throws before logging, so a failed action leaves no redo entry, just its finalize and
        // delete.
        if (mFailRedo) throw std::runtime_error("redo failed");
        mLog.events.push_back("redo " + mName);
    }
    void UndoSelf() override { mLog.events.push_back("undo " + mName); }

private:
    Log& mLog;
    std::string mName;
    bool mPostable;
    bool mFailRedo;
};

using Events = std::vector<std::string>;

}  // namespace

TEST(Undoer, PostingDoesTheActionAndReplacesTheHeldOne) {
    Log log;
    {
        LUndoer undoer;
        undoer.PostAction(new LoggedAction(log, "a"));
        undoer.ToggleAction();
        undoer.ToggleAction();
        undoer.PostAction(new LoggedAction(log, "b"));
        // Posting does the action by way of its redo step. When b arrives, a is finalized first,
        // then b is done, and a is deleted only after that has worked.
        EXPECT_EQ(log.events, (Events{"redo a", "undo a", "redo a", "finalize a", "redo b", "delete a"}));
        log.events.clear();
    }
    // The undoer owns what it holds and ends it on its own destruction, which is why the log is
    // declared outside the block.
    EXPECT_EQ(log.events, (Events{"finalize b", "delete b"}));
}

TEST(Undoer, AFailingActionIsDroppedAndTheHeldOneStays) {
    Log log;
    LUndoer undoer;
    undoer.PostAction(new LoggedAction(log, "a"));
    LAction* held = undoer.GetAction();
    EXPECT_THROW(undoer.PostAction(new LoggedAction(log, "bad", true, true)), std::runtime_error);
    EXPECT_EQ(undoer.GetAction(), held);
    // The held action is finalized before the new one is tried but not deleted, so it is still
    // there when the new one throws. The undoer disposes of the failed action itself; the caller
    // gets the exception and nothing to delete.
    EXPECT_EQ(log.events, (Events{"redo a", "finalize a", "finalize bad", "delete bad"}));
    log.events.clear();
    undoer.ToggleAction();
    // Having been finalized does not stop the held action from being undone.
    EXPECT_EQ(log.events, (Events{"undo a"}));
}

TEST(Undoer, AnActionThatCannotBePostedIsDoneAndDroppedAtOnce) {
    Log log;
    LUndoer undoer;
    undoer.PostAction(new LoggedAction(log, "a"));
    undoer.PostAction(new LoggedAction(log, "once", false));
    // An action that cannot be posted never takes the slot, so a is neither finalized nor deleted
    // and can still be undone.
    EXPECT_EQ(log.events, (Events{"redo a", "redo once", "finalize once", "delete once"}));
    EXPECT_NE(undoer.GetAction(), nullptr);
}

TEST(Undoer, TheMenuTextFollowsWhatCanBeDone) {
    Log log;
    LUndoer undoer;
    // Starts as true so that the false below must come from the call.
    Boolean enabled = true;
    Str255 text;
    undoer.FindUndoStatus(enabled, text);
    EXPECT_FALSE(enabled);
    EXPECT_EQ(PString::ToString(text), "Can't Undo");

    undoer.PostAction(new LoggedAction(log, "a"));
    undoer.FindUndoStatus(enabled, text);
    EXPECT_TRUE(enabled);
}

namespace {

// The application and a document each hold an undoer; a window sits in the
// document and a palette straight under the application.
struct UndoChain : ::testing::Test {
    UndoChain() {
        app.AddAttachment(appUndoer);
        doc->AddAttachment(docUndoer);
    }
    // This body runs before the members are destroyed, so no commander of the chain is still the
    // target when the chain is taken down.
    ~UndoChain() override { LCommander::SwitchTarget(nullptr); }

    static std::string Status(LCommander* from, CommandT command) {
        // The outputs start as off and empty, so whatever the returned text shows beyond that was
        // filled in by the commander chain.
        Boolean enabled = false, usesMark = false;
        UInt16 mark = 0;
        Str255 name = {0};
        from->ProcessCommandStatus(command, enabled, usesMark, mark, name);
        return (enabled ? "on " : "off ") + PString::ToString(name);
    }
    static std::string UndoStatus(LCommander* from) { return Status(from, cmd_Undo); }
    static std::string RedoStatus(LCommander* from) { return Status(from, cmd_Redo); }

    // Declared first and so destroyed last: the undoers still finalize and delete their held
    // actions while the application goes down, and those actions write here.
    Log log;
    LDocApplication app;
    LDocument* doc = new LDocument(&app);
    LCommander* window = new LCommander(doc);
    LCommander* palette = new LCommander(&app);
    LUndoer* appUndoer = new LUndoer;
    LUndoer* docUndoer = new LUndoer;
};

}  // namespace

TEST_F(UndoChain, ActionsReachTheNearestUndoer) {
    window->PostAction(new LoggedAction(log, "a"));
    palette->PostAction(new LoggedAction(log, "b"));
    app.PostAction(new LoggedAction(log, "c"));
    LUndoer::PostActionFrom(window, new LoggedAction(log, "d"));
    // Actions a and d go from the window to the document's undoer, b and c to the application's.
    // Each undoer replaces its own action only, so c ends b, and a lives on until d arrives.
    EXPECT_EQ(log.events,
              (Events{"redo a", "redo b", "finalize b", "redo c", "delete b", "finalize a", "redo d", "delete a"}));
    EXPECT_EQ(UndoStatus(window), "on Undo d");
    EXPECT_EQ(UndoStatus(palette), "on Undo c");

    // Posting through the attachment message works the same way.
    log.events.clear();
    // False tells the sender that the message has been dealt with and that the host need not act
    // on it. The undoer has taken the action over by then.
    EXPECT_FALSE(doc->ExecuteAttachments(msg_PostAction, new LoggedAction(log, "e")));
    EXPECT_EQ(log.events, (Events{"finalize d", "redo e", "delete d"}));
}

TEST_F(UndoChain, TheUndoAndRedoCommandsAndTheirStatusComeFromTheNearestUndoer) {
    app.PostAction(new LoggedAction(log, "app"));
    EXPECT_EQ(UndoStatus(window), "off Can't Undo");  // the document's undoer answers, though it holds nothing
    window->PostAction(new LoggedAction(log, "doc"));
    log.events.clear();

    LCommander::SwitchTarget(window);
    EXPECT_EQ(RedoStatus(window), "off Can't Redo") << "done, not undone";
    // The held action is done, not undone, so there is nothing to redo. The command still counts
    // as handled and leaves no event in the log.
    EXPECT_TRUE(LCommander::GetTarget()->ProcessCommand(cmd_Redo));
    EXPECT_TRUE(LCommander::GetTarget()->ProcessCommand(cmd_Undo));
    EXPECT_EQ(UndoStatus(window), "off Can't Undo");
    EXPECT_EQ(RedoStatus(window), "on Redo doc");
    EXPECT_TRUE(LCommander::GetTarget()->ProcessCommand(cmd_Undo)) << "taken, though there is nothing to undo";
    EXPECT_TRUE(LCommander::GetTarget()->ProcessCommand(cmd_Redo));
    EXPECT_EQ(UndoStatus(window), "on Undo doc");
    // The palette hangs straight under the application, so its undo passes the document by and
    // undoes the application's action.
    EXPECT_TRUE(palette->ProcessCommand(cmd_Undo));
    // Five commands were sent and three had an effect; the first redo and the second undo found
    // nothing to do.
    EXPECT_EQ(log.events, (Events{"undo doc", "redo doc", "undo app"}));
    EXPECT_EQ(RedoStatus(palette), "on Redo app");
    // Other commands still reach the commanders that obey them.
    EXPECT_FALSE(window->ProcessCommand(1505));
}

TEST_F(UndoChain, PostingNothingDropsTheHeldActionOfTheNearestUndoer) {
    window->PostAction(new LoggedAction(log, "a"));
    app.PostAction(new LoggedAction(log, "b"));
    LUndoer::PostActionFrom(window, nullptr);  // the older entry point ignores a null action
    EXPECT_NE(docUndoer->GetAction(), nullptr);
    log.events.clear();
    // Posting null through a commander does reach the undoer and empties it, finalizing the action
    // before deleting it. The search stops at the document, so the application's action is kept.
    window->PostAction(nullptr);
    EXPECT_EQ(log.events, (Events{"finalize a", "delete a"}));
    EXPECT_EQ(docUndoer->GetAction(), nullptr);
    EXPECT_NE(appUndoer->GetAction(), nullptr);
    EXPECT_EQ(UndoStatus(window), "off Can't Undo");
}

TEST(Undoer, AnActionNobodyTakesIsDoneAndDroppedEvenWhenItFails) {
    Log log;
    LCommander top(nullptr);
    auto* sub = new LCommander(&top);
    // No commander in this chain has an undoer. The action is still carried out, then finalized
    // and deleted at once, since nobody is there to keep it for undo.
    sub->PostAction(new LoggedAction(log, "a"));
    // The exception reaches the caller, but the action is finalized and deleted all the same, so
    // the caller must not delete it.
    EXPECT_THROW(sub->PostAction(new LoggedAction(log, "bad", true, true)), std::runtime_error);
    // With no undoer to empty, a null action does nothing and adds no event.
    sub->PostAction(nullptr);
    EXPECT_EQ(log.events, (Events{"redo a", "finalize a", "delete a", "finalize bad", "delete bad"}));
}
