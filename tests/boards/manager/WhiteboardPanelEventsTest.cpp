// What the manager does with the panel application's events, once the panel
// link has checked them and handed them to the main thread.
#include <gtest/gtest.h>
#include <sys/shm.h>
#include <unistd.h>

#include "CRemoteReceiver.h"
#include "CTouchBoard.h"
#include "Gestalt.h"
#include "ManagerFixtures.h"

namespace {

// The fixture starts the manager idling before each test body runs. Panel gives a touch board with
// easily checked extents: |1000 - 15000| = 14000 units wide and |13000 - 1000| = 12000 units high.
class WhiteboardPanelEvents : public ManagerWithPorts {
protected:
    WhiteboardPanelEvents() { manager.StartIdling(); }

    static MerrowindBoard Panel(const std::string& name, const std::string& device) {
        MerrowindBoard b;
        b.name = name;
        b.device = device;
        b.e1 = 15000;
        b.e2 = 1000;
        b.e3 = 1000;
        b.e4 = 13000;
        b.width = 63;
        b.height = 45;
        return b;
    }
};

}  // namespace

TEST_F(WhiteboardPanelEvents, EachBoardOfABoardListIsAReadyBoardOnANodeOfItsOwnThatIsNeverProbed) {
    // The names choose the kind of board: "Interactive Panel" must become a remote receiver, while
    // the other two become touch boards. The nodes are then read by index, in the order of these
    // calls.
    board.AddMerrowindBoard(Panel("Board 77", "ttyS7"));
    board.AddMerrowindBoard(Panel("Interactive Panel", "usbmodem1"));
    board.AddMerrowindBoard(Panel("x-rr", "usbmodem2"));
    ASSERT_EQ(manager.GetNodes().size(), 3u);

    CPortNode* touchNode = manager.GetNodes()[0];
    auto* touch = dynamic_cast<CTouchBoard*>(touchNode->GetBoard());
    ASSERT_NE(touch, nullptr);
    EXPECT_EQ(touchNode->GetProductSet(), 0u);
    EXPECT_EQ(touch->GetBoardStatus(), kBoardReady);
    EXPECT_FALSE(touch->IsHandedOver()) << "only a released board gives its port back";
    // The port's triple is built from the bare device name: the name itself, its path under /dev,
    // and an empty third part.
    EXPECT_EQ(touch->GetPort()->GetCarbonPortName(), (CCarbonSerialPort_portNameT{"ttyS7", "/dev/ttyS7", ""}));
    EXPECT_EQ(touch->GetBoardMetrics()->mWidth, 14000);
    EXPECT_EQ(touch->GetBoardMetrics()->mHeight, 12000);
    EXPECT_EQ(touch->GetBoardMetrics()->mPhysicalWidth, 63);
    EXPECT_EQ(touch->GetBoardMetrics()->mPenSize, settings.penSize);

    EXPECT_NE(dynamic_cast<CRemoteReceiver*>(manager.GetNodes()[1]->GetBoard()), nullptr);
    EXPECT_NE(dynamic_cast<CTouchBoard*>(manager.GetNodes()[2]->GetBoard()), nullptr) << "x-rr is not x-RR";
    // Listed boards get nodes but no configuration record; it takes TakeMerrowindBoard to add one,
    // as the next test shows.
    EXPECT_TRUE(board.GetBoardConfiguration().GetBoards().empty());
}

TEST_F(WhiteboardPanelEvents, AReleasedBoardIsAppliedWithTheCalibrationItCameWith) {
    settings.useSaved = true;
    // The calibration text must come through unchanged: the same string is expected from
    // GetProjectionText and in the projector's last call.
    board.TakeMerrowindBoard(Panel("Board 77", "ttyS7"), false, "4|4|4|4|1|2|3|4|");

    CVirtualBoard* record = board.GetBoardConfiguration().GetFirstBoard();
    ASSERT_NE(record, nullptr);
    ASSERT_NE(record->GetPhysicalBoard(), nullptr);
    EXPECT_TRUE(record->GetPhysicalBoard()->IsHandedOver());
    EXPECT_EQ(board.GetBoardConfiguration().GetDefaultMetrics().mWidth, 14000);
    EXPECT_EQ(settings.invalidations, 1) << "another geometry than before";
    EXPECT_EQ(settings.saves, 1);
    EXPECT_EQ(app.statuses, std::vector<SInt32>{2});
    EXPECT_TRUE(manager.IsIdling());
    EXPECT_EQ(board.GetProjectionText(), "4|4|4|4|1|2|3|4|");
    // The whole call list is compared, so order counts: automatic projection and the old
    // projection go off before the new calibration is set.
    EXPECT_EQ(projector.calls, (std::vector<std::string>{"automatic off", "off", "quadratic 4|4|4|4|1|2|3|4|"}));
}

TEST_F(WhiteboardPanelEvents, AReleasedRemoteReceiverSwitchesAutomaticProjectionOn) {
    settings.useSaved = true;
    board.TakeMerrowindBoard(Panel("x-RR", "usbmodem1"), true, "");
    ASSERT_NE(board.GetBoardConfiguration().GetFirstBoard(), nullptr);
    EXPECT_EQ(projector.calls.back(), "automatic on");
    EXPECT_TRUE(board.GetProjectionText().empty());
}

TEST_F(WhiteboardPanelEvents, OnlyPortsThisComputerListsAreKnownAndTheRunningFlagIsThePortManagers) {
    // Only ttyUSB0 is put into the fake device tree, so ttyUSB1 stands for a well-formed name
    // without a device.
    tree.AddAdapter("1-2", "ttyUSB0", "0403", "6001", "Serial Adapter", "");
    EXPECT_TRUE(board.IsKnownPort("ttyUSB0"));
    EXPECT_FALSE(board.IsKnownPort("ttyUSB1"));
    // Both values are set in turn, so a flag that stayed fixed would fail one of the two checks.
    board.SetMerrowindRunning(true);
    EXPECT_TRUE(manager.IsMerrowindRunning());
    board.SetMerrowindRunning(false);
    EXPECT_FALSE(manager.IsMerrowindRunning());
}

TEST_F(WhiteboardPanelEvents, WithoutAConfiguredBoardNoReleaseIsAskedAtStartUp) {
    EXPECT_FALSE(board.SendReleaseCommandOnStartUp());
}

// On the systems whose outside readers use the segment, it names the
// configured board's port, and "*" once the manager is gone.
TEST(WhiteboardSharedMemory, NamesTheConfiguredBoardsPortAndAStarAfterQuitting) {
    // The low 24 bits of the process id go into the key, so test runs side by side get segments of
    // their own: process 0x1234 uses 0x71001234.
    const key_t key = key_t(0x71000000 | (getpid() & 0xFFFFFF));
    // The earlier system version is kept and put back below, so that later tests in this process
    // do not run under the one set here.
    const SInt32 previous = SetGestaltValue(gestaltSystemVersion, 0x1028);
    TempFolder folder;
    FakeUdevTree tree;
    CPortManager manager(folder / "no-panel");
    {
        CWhiteboard board(folder.Path().string(), key);
        ASSERT_NE(board.GetSharedMemory(), nullptr);
        board.WriteShm();
        EXPECT_EQ(board.GetSharedMemory()->ReadShm(), "*") << "no board yet";
        MerrowindBoard panelBoard;
        panelBoard.name = "Board 77";
        panelBoard.device = "ttyS7";
        // No WriteShm follows here: taking the board must by itself put its port name into the
        // segment.
        board.TakeMerrowindBoard(panelBoard, false, "");
        EXPECT_EQ(board.GetSharedMemory()->ReadShm(), "ttyS7");
    }
    SetGestaltValue(gestaltSystemVersion, previous);
    // The reader is opened after the whiteboard's scope has ended, so it checks what is found
    // under the key once the whiteboard is destroyed.
    MacOS102Shm reader(key);
    EXPECT_EQ(reader.ReadShm(), "*");
    // A System V segment outlives its process until it is removed. Size 0 without flags only looks
    // up an existing segment, and a negative id means there is none to remove.
    if (int id = shmget(key, 0, 0); id >= 0) shmctl(id, IPC_RMID, nullptr);
}
