// The remote receiver on a real pseudo-terminal (the simulator plays the
// remote), recognised by the USB identity that a fake udev tree gives the
// port's name.
#include <gtest/gtest.h>

#include <sstream>

#include "BoardRequestMessages.h"
#include "CRemoteReceiver.h"
#include "DiscoveryFixtures.h"
#include "SimulatedBoardLine.h"
#include "TouchBoardSimProcess.h"

namespace {

// Open uses this name twice, for the adapter in the fake tree and for the port, so a lookup by
// port name lands on that adapter. If the two differed, the receiver would find no USB identity.
constexpr const char* kReceiverName = "usb-Veltramark_Remote_Receiver_1-if00-port0";

class RemoteReceiverOnAPseudoTerminal : public ::testing::Test {
protected:
    // A receiver adapter with this USB product id (sysfs hex), and the
    // simulator's port opened under the adapter's name.
    void Open(const std::string& product) {
        // The identity and the bytes come from different places: the tree supplies vendor and
        // product for the name, while the path in the port's names leads to the simulator's
        // pseudo-terminal. Only the product id varies between tests.
        tree.AddAdapter("1-1", "ttyUSB0", "1b79", product, FakeUdevTree::kReceiverProduct, kReceiverName);
        sim = std::make_unique<TouchBoardSimProcess>(std::vector<std::string>{"--capture", capture});
        port = std::make_unique<CCarbonXSerialPort>(CCarbonSerialPort_portNameT{kReceiverName, sim->PortPath(), ""});
        receiver = std::make_unique<CRemoteReceiver>(port.get());
        receiver->AddListener(&log);
    }
    // The receiver holds a raw pointer to the port and another to the log, so it is stopped and
    // destroyed here while both still exist. It is null if a test ended before Open made it.
    void TearDown() override {
        if (receiver) receiver->Stop();
        receiver.reset();
    }

    // The order matters: capture is built from folder, and sim's command line takes capture. The
    // log is declared last and so would be destroyed first, which is why TearDown doesn't leave
    // the receiver to the member destructors.
    TempFolder folder;
    std::string capture = folder / "capture";
    FakeUdevTree tree;
    std::unique_ptr<TouchBoardSimProcess> sim;
    std::unique_ptr<CCarbonXSerialPort> port;
    std::unique_ptr<CRemoteReceiver> receiver;
    AnnouncementLog log;
};

}  // namespace

TEST_F(RemoteReceiverOnAPseudoTerminal, IsDiscoveredByItsUsbIdentityAndTakesTheFixedGeometry) {
    Open("0011");
    ASSERT_TRUE(receiver->StartCheck());
    ASSERT_TRUE(PumpUntil([&] { return receiver->Ready(); }));
    EXPECT_EQ(receiver->GetBoardStatus(), kBoardReady);
    EXPECT_EQ(*receiver->GetBoardMetrics(), CBoardMetrics(8000, 8000, 50.0, 50.0, 0.16, false));
    const CBoardIdentifier id = receiver->GetBoardIdentifier();
    EXPECT_EQ(id.GetKind(), kBoardKindRemoteReceiver);
    EXPECT_EQ(id.GetModel(), 0);
    EXPECT_FALSE(id.IsPanelRemote() || id.IsLightSensing());
    EXPECT_TRUE(receiver->NeedsAutomaticProjection());
    EXPECT_FALSE(receiver->SupportsCalibration());
    EXPECT_FALSE(receiver->SupportsCoordinates());

    // Requests meant for touch boards have no effect on a receiver.
    receiver->BoardMessage(msg_BoardSound, reinterpret_cast<void*>(std::intptr_t(15)));
    receiver->BoardMessage(msg_BluePen, nullptr);
    receiver->BoardMessage(msg_ProjectionModeOn, nullptr);
    // Pumping for a while gives a wrongly sent command time to reach the capture; checking at once
    // could pass too early.
    PumpFor(std::chrono::milliseconds(100));
    EXPECT_EQ(CapturedBytes(capture), "") << "the receiver never writes to its port";
}

TEST_F(RemoteReceiverOnAPseudoTerminal, AnotherProductOfTheSameMakerIsNotDiscovered) {
    Open("0010");
    ASSERT_TRUE(receiver->StartCheck());
    // Waiting for the timeout message proves that the probe ended by itself. Checking Ready()
    // straight after StartCheck would also give false, but only because nothing had been decided
    // yet.
    ASSERT_TRUE(PumpUntil([&] { return log.Count(msg_BoardCheckTimedOut) > 0; }));
    EXPECT_FALSE(receiver->Ready());
    EXPECT_EQ(receiver->GetBoardStatus(), kBoardStopped) << "a probe that times out stops the board";
}

TEST_F(RemoteReceiverOnAPseudoTerminal, TurnsTheRemotesButtonsIntoMessages) {
    Open("0011");
    ASSERT_TRUE(receiver->Start(true));
    ASSERT_TRUE(PumpUntil([&] { return receiver->Ready(); }));

    const std::vector<std::pair<std::string, MessageT>> buttons = {
        {"erase-all", msg_EraseAllButton},
        {"pageup", msg_PageUpButton},
        {"pagedown", msg_PageDownButton},
        {"annotate", msg_AnnotateButton},
        {"dashboard", msg_ToggleDashboardButton},
        {"keyboard", msg_ToggleKeyboardButton},
        {"red", msg_RedPen},
        {"green", msg_GreenPen},
        {"blue", msg_BluePen},
        {"black", msg_BlackPen},
        {"snapshot", msg_SnapshotButton},
        {"print", msg_PrintButton},
    };
    for (const auto& [name, message] : buttons) {
        // Emptied before each button, so messages from starting up or from the previous button
        // can't satisfy the wait. The comparison with a one-element vector then also catches a
        // second message arriving with the first.
        log.messages.clear();
        sim->Send("remote " + name);
        ASSERT_TRUE(PumpUntil([&] { return !log.messages.empty(); })) << name;
        EXPECT_EQ(log.messages, std::vector<MessageT>{message}) << name;
    }

    // The projector button and the eraser broadcast nothing; a button after
    // them shows that they were read.
    log.messages.clear();
    sim->Send("remote projector");
    sim->Send("remote eraser");
    // Input is read in order, so by the time print is reported the two silent buttons have been
    // handled. Had either broadcast something, the list would hold more than msg_PrintButton, or
    // another message in its place.
    sim->Send("remote print");
    ASSERT_TRUE(PumpUntil([&] { return !log.messages.empty(); }));
    EXPECT_EQ(log.messages, std::vector<MessageT>{msg_PrintButton});
}
