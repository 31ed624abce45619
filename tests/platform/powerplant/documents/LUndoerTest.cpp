// One-level undo: posting, undoing and redoing, failing actions, actions
// that cannot be posted, and the menu text.
#include <gtest/gtest.h>

#include <stdexcept>

#include "LAction.h"
#include "LCommander.h"
#include "LDocument.h"
#include "LException.h"
#include "LUndoer.h"
#include "TextUtils.h"

namespace {

struct Log {
    std::vector<std::string> events;
};

class LoggedAction : public LAction {
public:
    LoggedAction(Log& log, std::string name, bool postable = true, bool failRedo = false)
        : LAction(151, 1), mLog(log), mName(std::move(name)), mPostable(postable), mFailRedo(failRedo) {}
    ~LoggedAction() override { mLog.events.push_back("delete " + mName); }
    bool IsPostable() const override { return mPostable; }
    void Finalize() override { mLog.events.push_back("finalize " + mName); }

protected:
    void RedoSelf() override {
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
        EXPECT_EQ(log.events, (Events{"redo a", "undo a", "redo a", "finalize a", "redo b", "delete a"}));
        log.events.clear();
    }
    EXPECT_EQ(log.events, (Events{"finalize b", "delete b"}));
}

TEST(Undoer, AFailingActionIsDroppedAndTheHeldOneStays) {
    Log log;
    LUndoer undoer;
    undoer.PostAction(new LoggedAction(log, "a"));
    LAction* held = undoer.GetAction();
    EXPECT_THROW(undoer.PostAction(new LoggedAction(log, "bad", true, true)), std::runtime_error);
    EXPECT_EQ(undoer.GetAction(), held);
    EXPECT_EQ(log.events, (Events{"redo a", "finalize a", "finalize bad", "delete bad"}));
    log.events.clear();
    undoer.ToggleAction();
    EXPECT_EQ(log.events, (Events{"undo a"}));
}

TEST(Undoer, AnActionThatCannotBePostedIsDoneAndDroppedAtOnce) {
    Log log;
    LUndoer undoer;
    undoer.PostAction(new LoggedAction(log, "a"));
    undoer.PostAction(new LoggedAction(log, "once", false));
    EXPECT_EQ(log.events, (Events{"redo a", "redo once", "finalize once", "delete once"}));
    EXPECT_NE(undoer.GetAction(), nullptr);
}

TEST(Undoer, ActionsReachTheNearestUndoerUpTheChain) {
    Log log;
    LCommander top(nullptr);
    auto* undoer = new LUndoer;
    top.AddAttachment(undoer);
    auto* sub = new LCommander(&top);
    LUndoer::PostActionFrom(sub, new LoggedAction(log, "a"));
    EXPECT_NE(undoer->GetAction(), nullptr);
    // Posting through the attachment message works the same way.
    EXPECT_FALSE(top.ExecuteAttachments(msg_PostAction, new LoggedAction(log, "b")));
    EXPECT_EQ(log.events, (Events{"redo a", "finalize a", "redo b", "delete a"}));

    LCommander lonely(nullptr);
    log.events.clear();
    LUndoer::PostActionFrom(&lonely, new LoggedAction(log, "c"));
    EXPECT_EQ(log.events, (Events{"redo c", "finalize c", "delete c"}));
}

TEST(Undoer, TheMenuTextFollowsWhatCanBeDone) {
    Log log;
    LUndoer undoer;
    Boolean enabled = true;
    Str255 text;
    undoer.FindUndoStatus(enabled, text);
    EXPECT_FALSE(enabled);
    EXPECT_EQ(PString::ToString(text), "Can't Undo");

    undoer.PostAction(new LoggedAction(log, "a"));
    undoer.FindUndoStatus(enabled, text);
    EXPECT_TRUE(enabled);
}

TEST(Undoer, TheUndoCommandOfADocumentReachesItsUndoer) {
    Log log;
    auto* doc = new LDocument(nullptr);
    auto* undoer = new LUndoer;
    doc->AddAttachment(undoer);
    auto* window = new LCommander(doc);
    LUndoer::PostActionFrom(window, new LoggedAction(log, "a"));
    EXPECT_TRUE(window->ProcessCommand(cmd_Undo));
    EXPECT_TRUE(window->ProcessCommand(cmd_Undo));
    EXPECT_EQ(log.events, (Events{"redo a", "undo a", "redo a"}));
    Boolean enabled = false, usesMark = false;
    UInt16 mark = 0;
    Str255 name;
    window->ProcessCommandStatus(cmd_Undo, enabled, usesMark, mark, name);
    EXPECT_TRUE(enabled);
    delete doc;
}
