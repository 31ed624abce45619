// Applying a board and the configuration and hardware calibration commands,
// over a port manager that watches no port, with scripted dialogs.
#include <gtest/gtest.h>

#include "CTouchBoard.h"
#include "ManagerFixtures.h"

namespace {

// Runs the commands of the board manager against scripted dialogs and a port manager whose nodes
// come from AddNode. A test wraps a node's board in a CVirtualBoard record and either adds it to
// the configuration itself or lets the scripted selection hand it over. It then calls one command
// and reads the outcome from the recorded dialog, projector, settings and application calls, and
// from the nodes that are left. With selectOK left at false, the selection counts as cancelled.
class WhiteboardCommands : public ManagerWithPorts {
protected:
    WhiteboardCommands() { board.AddListener(&log); }

    CBoardConfiguration& Configuration() { return board.GetBoardConfiguration(); }
    // The configuration takes the boards the port manager offers by listening to it, so being
    // registered as its listener is what counts as checking here.
    bool Checking() { return manager.HasListener(&Configuration()); }

    // A port node holding a board, as a probe leaves it.
    RequestBoard* AddNode(const std::string& name, UInt16 kind = kBoardKindTouch) {
        auto* physical = new RequestBoard(name, kind);
        // The board's own port belongs to its UnopenedPort base, so the node gets a second port
        // object instead of sharing that one.
        auto* node = new CPortNode(new CCarbonXSerialPort(CCarbonSerialPort_portNameT{name + "-node", "", ""}));
        node->ClearProductSet();
        node->SetBoard(physical);
        manager.AppendNode(node);
        return physical;
    }

    ManagerLog log;
};

}  // namespace

TEST_F(WhiteboardCommands, ApplyingABoardMakesItTheOneConfiguredBoardSavesAndReportsItWorking) {
    RequestBoard* first = AddNode("first");
    RequestBoard* second = AddNode("second");
    first->SetBoardMetrics(CBoardMetrics(12000, 9000, 72, 48, 0.16, false));
    // A record for the second board is configured first, so that applying the first board has
    // something to displace.
    Configuration().AddBoard(new CVirtualBoard(second, 0, 0));

    auto* record = new CVirtualBoard(first, 0, 0);
    board.ApplyBoard(record, false, true);

    // Pointers are compared: the very record passed in must end up in the configuration, not a
    // copy of it.
    ASSERT_EQ(Configuration().GetBoards(), std::vector<CVirtualBoard*>{record});
    EXPECT_EQ(Configuration().GetDefaultMetrics().mWidth, 12000);
    EXPECT_EQ(board.GetBoardMetrics()->mWidth, 12000);
    EXPECT_EQ(board.GetLivePage().GetMetrics().mWidth, 12000);
    EXPECT_EQ(settings.invalidations, 1) << "another geometry: the stored calibration is no longer valid";
    EXPECT_EQ(settings.saves, 1);
    // The fake projector reports that it is off and not automatic, yet both calls are still made,
    // in this order.
    EXPECT_EQ(projector.calls, (std::vector<std::string>{"automatic off", "off"}));
    EXPECT_EQ(app.statuses.back(), 2);
    EXPECT_TRUE(board.Ready());
    ASSERT_EQ(manager.GetNodes().size(), 1u) << "the other port nodes go";
    EXPECT_EQ(manager.GetNodes()[0]->GetBoard(), first);

    // The same geometry keeps the stored calibration.
    board.ApplyBoard(new CVirtualBoard(first, 0, 0), true, true);
    // The new record wraps the same physical board, whose width is still 12000, so the geometry
    // matches the configured one: preferences are saved a second time but the calibration is left
    // alone.
    EXPECT_EQ(settings.invalidations, 1);
    EXPECT_EQ(settings.saves, 2);
}

TEST_F(WhiteboardCommands, AConfigurationThatHandsBackTheConfiguredRecordKeepsIt) {
    RequestBoard* physical = AddNode("only");
    auto* record = new CVirtualBoard(physical, 0, 0);
    Configuration().AddBoard(record);
    // With chosen left null, SelectBoard does not write to its record argument, so the manager
    // gets back the pointer it passed in. Replacing the configured record must therefore cope with
    // old and new being the same object.
    dialogs.selectOK = true;  // the dialog leaves the configured record chosen
    board.ConfigureBoard(nullptr);
    ASSERT_EQ(Configuration().GetBoards(), std::vector<CVirtualBoard*>{record});
    // Reading through the record also needs it to be still alive after the command.
    EXPECT_EQ(record->GetPhysicalBoard(), physical);
    EXPECT_TRUE(Checking());
}

TEST_F(WhiteboardCommands, AChosenBoardIsAppliedAndTheProjectorComesBackWhenItWasOn) {
    RequestBoard* chosen = AddNode("chosen");
    AddNode("other");
    auto* record = new CVirtualBoard(chosen, 0, 0);
    dialogs.selectOK = true;
    dialogs.chosen = record;
    // TurnOff of the fake just records the call and leaves this flag set, so the closing "on" has
    // to come from the manager switching the projector back itself.
    projector.on = true;

    board.ConfigureBoard(nullptr);

    EXPECT_EQ(dialogs.calls, std::vector<std::string>{"select"});
    EXPECT_EQ(Configuration().GetFirstBoard(), record);
    EXPECT_EQ(manager.GetNodes().size(), 1u);
    EXPECT_EQ(settings.saves, 1);
    EXPECT_EQ(settings.invalidations, 1);
    EXPECT_EQ(app.statuses, std::vector<SInt32>{2});
    EXPECT_EQ(projector.calls, (std::vector<std::string>{"automatic off", "off", "on"}));
    EXPECT_TRUE(Checking()) << "checking resumes after the dialog";
}

TEST_F(WhiteboardCommands, ACancelledConfigurationWhileThePanelApplicationRunsScansThePortsAgain) {
    // Scanning has to run beforehand, or the check inside the dialog and the one after it would
    // say nothing about stopping and resuming.
    manager.StartIdling();
    manager.SetMerrowindRunningFlag(true);  // its FIFO is missing: the board list is not asked for
    dialogs.onSelect = [&] { EXPECT_FALSE(manager.IsIdling()) << "no scan while the dialog runs"; };

    board.ConfigureBoard(nullptr);

    EXPECT_EQ(dialogs.calls, std::vector<std::string>{"select"});
    EXPECT_TRUE(manager.IsIdling()) << "a cancelled configuration must not leave the ports unwatched";
    EXPECT_TRUE(Checking());
    EXPECT_TRUE(Configuration().GetBoards().empty());
}

TEST_F(WhiteboardCommands, ACancelledConfigurationResumesCheckingAndKeepsOnlyTheConfiguredBoardsNode) {
    RequestBoard* configured = AddNode("configured");
    AddNode("other");
    Configuration().AddBoard(new CVirtualBoard(configured, 0, 0));
    // The hook runs inside SelectBoard, which is the one moment when the paused state can be seen;
    // once ConfigureBoard returns, checking is on again.
    dialogs.onSelect = [&] { EXPECT_FALSE(Checking()); };
    board.ConfigureBoard(nullptr);
    EXPECT_TRUE(Checking());
    ASSERT_EQ(manager.GetNodes().size(), 1u);
    EXPECT_EQ(manager.GetNodes()[0]->GetBoard(), configured);
    EXPECT_EQ(settings.saves, 0);
}

TEST_F(WhiteboardCommands, ConfiguringANimboBoardSwitchesTheProjectorOn) {
    RequestBoard* nimbo = AddNode("nimbo", kBoardKindNimbo);
    dialogs.selectOK = true;
    dialogs.chosen = new CVirtualBoard(nimbo, 0, 0);
    board.ConfigureBoard(nullptr);
    // projector.on was never set, so this switch-on comes from the kind of the board and not from
    // restoring an earlier state.
    EXPECT_EQ(projector.calls.back(), "on");

    projector.calls.clear();
    projector.automatic = true;
    // A fresh record around the same board, since the earlier one was handed to the configuration
    // by the first pass.
    dialogs.chosen = new CVirtualBoard(nimbo, 0, 0);
    board.ConfigureBoard(nullptr);
    EXPECT_NE(projector.calls.back(), "on") << "not over automatic mode";
}

TEST_F(WhiteboardCommands, ConvertingRawCoordinatesGoesThroughTheConfiguredBoardAndResumesChecking) {
    int x = 100;
    int y = 200;
    board.ConvertRawTouchCoord(x, y);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(100, 200)) << "no board: unchanged";
    EXPECT_TRUE(Checking());

    RequestBoard* physical = AddNode("board");
    Configuration().AddBoard(new CVirtualBoard(physical, 0, 0));
    board.ConvertRawTouchCoord(x, y);
    // RequestBoard adds 1 to x and mirrors y: 100 + 1 = 101 and 16384 - 200 = 16184.
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(101, 16184));
    EXPECT_TRUE(Checking()) << "boards the port manager offers afterwards must still be taken";
}

TEST_F(WhiteboardCommands, CalibratingATouchBoardTakesItsNewGeometryIntoTheConfiguration) {
    auto* touch = new CTouchBoard(new CCarbonXSerialPort(CCarbonSerialPort_portNameT{"touch", "", ""}));
    // Unlike in AddNode, node and board share one port here, the one the touch board was built
    // with.
    auto* node = new CPortNode(touch->GetPort());
    node->SetBoard(touch);
    manager.AppendNode(node);
    auto* record = new CVirtualBoard(touch, 0, 0);
    Configuration().AddBoard(record);
    const CBoardMetrics calibrated(15000, 11000, 77, 48, 0.16, false);
    // chosen stays null, so the configured record itself is the one calibrated.
    dialogs.selectOK = true;
    dialogs.calibratedMetrics = &calibrated;

    board.CalibrateHardware(nullptr);

    EXPECT_EQ(dialogs.calls, (std::vector<std::string>{"select calibration", "type", "calibrate touch"}));
    // The dialog changed the metrics of the physical board; the record, the configuration's
    // default and the manager must all show the new width of 15000.
    EXPECT_EQ(record->GetBoardMetrics()->mWidth, 15000);
    EXPECT_EQ(Configuration().GetDefaultMetrics().mWidth, 15000);
    EXPECT_EQ(board.GetBoardMetrics()->mWidth, 15000);
    EXPECT_EQ(settings.invalidations, 1);
    EXPECT_EQ(settings.saves, 1);
    EXPECT_EQ(projector.calls, (std::vector<std::string>{"automatic off", "off"}));
    EXPECT_TRUE(Checking());
}

TEST_F(WhiteboardCommands, CalibrationRunsTheDialogOfTheChosenKindAndDropsARecordItDidNotKeep) {
    struct Case {
        UInt16 kind;
        bool coordinates;
        std::vector<std::string> calls;
    };
    // Laser and Nimbo share one dialog, a request for coordinates replaces the type and
    // calibration dialogs of a touch board, and a remote receiver gets no second dialog.
    for (const Case& c : std::vector<Case>{
             {kBoardKindLaser, false, {"select calibration", "calibrate laser"}},
             {kBoardKindNimbo, false, {"select calibration", "calibrate laser"}},
             {kBoardKindTouch, true, {"select calibration", "coordinates"}},
             {kBoardKindRemoteReceiver, false, {"select calibration"}},
         }) {
        RequestBoard* physical = AddNode("board-" + std::to_string(c.kind), c.kind);
        dialogs.calls.clear();
        dialogs.selectOK = true;
        dialogs.chooseCoordinates = c.coordinates;
        dialogs.chosen = new CVirtualBoard(physical, 0, 0);  // not configured: deleted afterwards
        board.CalibrateHardware(nullptr);
        EXPECT_EQ(dialogs.calls, c.calls) << "kind " << c.kind;
        // This also gives the next pass an empty node list to start from. The physical pointer is
        // not used again after this point.
        EXPECT_TRUE(manager.GetNodes().empty()) << "no board configured: every node goes";
        EXPECT_TRUE(Checking());
        EXPECT_EQ(settings.saves, 0);
    }
}

TEST_F(WhiteboardCommands, ACancelledCalibrationResumesChecking) {
    board.CalibrateHardware(nullptr);
    // The list ends with the selection: after a cancel no calibration dialog may follow.
    EXPECT_EQ(dialogs.calls, std::vector<std::string>{"select calibration"});
    EXPECT_TRUE(Checking());
}
