/*
 * Checks how LCommander hands duty, commands, keys and command status along a chain of supers. The
 * test commanders write their hook calls to one shared log, so a test typically picks a target,
 * clears the log, acts, and compares what was written. The target and the default commander are
 * static and not part of the fixture, so tests set the ones they rely on. An attachment that
 * filters messages shows what is decided before a commander gets its turn.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LCommander.h"

namespace {

std::vector<std::string> gLog;

// A commander that logs its duty hooks and obeys one command.
struct Cmdr : LCommander {
    Cmdr(const char* name, LCommander* super, CommandT obeys = 0) : LCommander(super), mName(name), mObeys(obeys) {}
    ~Cmdr() override { gLog.push_back("~" + mName); }
    bool ObeyCommand(CommandT cmd, void* param) override {
        if (cmd == mObeys) {
            gLog.push_back(mName + " obeys");
            return true;
        }
        return LCommander::ObeyCommand(cmd, param);
    }
    void FindCommandStatus(CommandT cmd, Boolean& enabled, Boolean& usesMark, UInt16& mark, Str255 name) override {
        if (cmd == mObeys) {
            enabled = true;
            usesMark = true;
            // The check mark is a trace of who answered: it stays 0 unless the commander that
            // obeys the command was reached.
            mark = checkMark;
            return;
        }
        LCommander::FindCommandStatus(cmd, enabled, usesMark, mark, name);
    }
    bool HandleKeyPress(const EventRecord& e) override {
        // The mask leaves only the character, so each commander takes the key that begins its
        // name: 'w' is for window.
        if ((e.message & charCodeMask) == UInt32(mName[0])) {
            gLog.push_back(mName + " key");
            return true;
        }
        return LCommander::HandleKeyPress(e);
    }
    void PutOnDuty(LCommander*) override { gLog.push_back(mName + " on"); }
    void TakeOffDuty() override { gLog.push_back(mName + " off"); }
    void BeTarget() override { gLog.push_back(mName + " be"); }
    void DontBeTarget() override { gLog.push_back(mName + " dont"); }
    std::string mName;
    CommandT mObeys;
};

// app > window > {list, board}
struct Chain : ::testing::Test {
    Chain() {
        app = new Cmdr("app", nullptr, 1);
        window = new Cmdr("window", app, 4);
        list = new Cmdr("list", window, 13);
        board = new Cmdr("board", window, 1505);
        // Drops whatever building the tree logged, so that a test sees only its own calls.
        gLog.clear();
    }
    ~Chain() override {
        // Deleting the root deletes the whole tree. Tests may delete list or window earlier
        // because a deleted commander first leaves its super's list.
        delete app;
        gLog.clear();
    }
    Cmdr* app;
    Cmdr* window;
    Cmdr* list;
    Cmdr* board;
};

}  // namespace

TEST_F(Chain, SwitchingTellsTheOldChainToLeaveAndTheNewOneToComeOnDuty) {
    LCommander::SwitchTarget(list);
    EXPECT_EQ(gLog, (std::vector<std::string>{"app on", "window on", "list on", "list be"}));
    EXPECT_TRUE(list->IsTarget());
    EXPECT_TRUE(window->IsOnDuty());
    EXPECT_FALSE(board->IsOnDuty());

    gLog.clear();
    LCommander::SwitchTarget(board);
    // Only the part of the chain that differs is told: app and window are above both targets, so
    // they stay on duty and log nothing.
    EXPECT_EQ(gLog, (std::vector<std::string>{"list dont", "list off", "board on", "board be"}));
    EXPECT_EQ(list->GetOnDutyState(), ETriState::Latent);
    EXPECT_EQ(window->GetLatentSub(), board);

    gLog.clear();
    LCommander::SwitchTarget(board);
    EXPECT_TRUE(gLog.empty());
}

TEST_F(Chain, RestoreTargetReturnsToTheLatentSub) {
    LCommander::SwitchTarget(list);
    LCommander::SwitchTarget(app);  // up to an ancestor
    EXPECT_FALSE(window->IsOnDuty());
    EXPECT_TRUE(app->IsOnDuty());
    // While off duty, window still remembers list as its latent sub, so the target becomes list
    // and not window itself.
    window->RestoreTarget();
    EXPECT_EQ(LCommander::GetTarget(), list);
}

TEST_F(Chain, CommandsAndKeysGoUpFromTheTarget) {
    LCommander::SwitchTarget(list);
    struct Row {
        CommandT cmd;
        bool handled;
        const char* who;
    };
    // From list the way up is list, window, app. Command 1505 belongs to board, a sibling that is
    // not on that way, so it goes unhandled.
    for (Row row : {Row{13, true, "list obeys"}, Row{4, true, "window obeys"}, Row{1, true, "app obeys"},
                    Row{1505, false, nullptr}}) {
        gLog.clear();
        EXPECT_EQ(LCommander::GetTarget()->ProcessCommand(row.cmd), row.handled) << row.cmd;
        if (row.who != nullptr) {
            EXPECT_EQ(gLog, std::vector<std::string>{row.who}) << row.cmd;
        }
    }
    // As enabled starts true, it proves little for command 4; the mark changing from 0 shows that
    // window answered.
    Boolean enabled = true, usesMark = false;
    UInt16 mark = 0;
    Str255 name = {0};
    list->ProcessCommandStatus(4, enabled, usesMark, mark, name);
    EXPECT_TRUE(enabled);
    EXPECT_EQ(mark, checkMark);
    list->ProcessCommandStatus(1505, enabled, usesMark, mark, name);
    EXPECT_FALSE(enabled);  // nobody above the board's sibling knows it

    gLog.clear();
    EventRecord key;
    key.what = keyDown;
    key.message = 'w';
    EXPECT_TRUE(list->ProcessKeyPress(key));
    key.message = 'z';
    EXPECT_FALSE(list->ProcessKeyPress(key));
    EXPECT_EQ(gLog, std::vector<std::string>{"window key"});
}

namespace {

// Keeps command 4 and its status from its host; lets everything else through.
struct Guard : LAttachment {
    Guard() : LAttachment(msg_AnyMessage, true) {}
    void ExecuteSelf(MessageT message, void* param) override {
        seen.push_back(message);
        bool take = message == 4;
        if (message == msg_CommandStatus) {
            auto* status = static_cast<SCommandStatus*>(param);
            take = status->command == 4;
            if (take) *status->enabled = false;
        }
        // Set for every message, so that a refusal of command 4 does not carry over to the next
        // one.
        SetExecuteHost(!take);
    }
    std::vector<MessageT> seen;
};

}  // namespace

TEST_F(Chain, AttachmentsSeeCommandsAndTheirStatusBeforeTheirCommander) {
    auto* guard = new Guard;
    window->AddAttachment(guard);
    LCommander::SwitchTarget(list);
    gLog.clear();
    // The result is true although window never logs "obeys": a command the attachment keeps counts
    // as handled and goes no further up.
    EXPECT_TRUE(list->ProcessCommand(4));  // kept from the window, and handled
    EXPECT_TRUE(list->ProcessCommand(1));
    EXPECT_EQ(gLog, std::vector<std::string>{"app obeys"});

    Boolean enabled = true, usesMark = false;
    UInt16 mark = 0;
    Str255 name = {0};
    list->ProcessCommandStatus(4, enabled, usesMark, mark, name);
    EXPECT_FALSE(enabled);  // the window would have enabled it
    EXPECT_EQ(mark, 0);
    list->ProcessCommandStatus(1, enabled, usesMark, mark, name);
    EXPECT_TRUE(enabled);
    // The guard sits on window but sees what was sent to list, since list passes on what it does
    // not know.
    EXPECT_EQ(guard->seen, (std::vector<MessageT>{4, 1, msg_CommandStatus, msg_CommandStatus}));
}

TEST_F(Chain, DeletingTheTargetHandsTheTargetToItsSuper) {
    LCommander::SwitchTarget(list);
    delete list;
    EXPECT_EQ(LCommander::GetTarget(), window);
    // The deleted sub must not stay behind as the latent one, or a later RestoreTarget would use a
    // dangling pointer.
    EXPECT_EQ(window->GetLatentSub(), nullptr);
    EXPECT_EQ(window->GetSubCommanders().size(), 1u);
}

TEST_F(Chain, DeletingACommanderDeletesItsSubsAndNewOnesJoinTheDefault) {
    LCommander::SetDefaultCommander(board);
    auto* made = new Cmdr("made", LCommander::GetDefaultCommander());
    // The default is static, so it is reset at once; made has already joined board.
    LCommander::SetDefaultCommander(nullptr);
    EXPECT_EQ(made->GetSuperCommander(), board);
    LCommander::SwitchTarget(made);
    gLog.clear();
    delete window;
    // The target was two levels below window, and it ends at the nearest commander that survives.
    EXPECT_EQ(LCommander::GetTarget(), app);
    EXPECT_EQ(app->GetSubCommanders().size(), 0u);
    // Searches rather than comparing the whole log, which also holds the duty hooks called during
    // the deletion.
    EXPECT_NE(std::find(gLog.begin(), gLog.end(), "~made"), gLog.end());
    EXPECT_NE(std::find(gLog.begin(), gLog.end(), "~list"), gLog.end());
}
