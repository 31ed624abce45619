// Ports found through hot-plug notices in the running event loop: with the
// clock standing still no 120-tick scan ever falls due, so a port that turns
// up was found through its notice; and at rest the loop is not woken for scans.
#include <gtest/gtest.h>

#include "CBoardCommand.h"
#include "DiscoveryFixtures.h"
#include "EventPump.h"
#include "LApplication.h"
#include "Ticks.h"
#include "WindowTestSupport.h"

namespace {

class PortHotPlug : public ::testing::Test {
protected:
    PortHotPlug() {
        TestApp();
        app.SetSleepTime(120);  // a stopgap: a lost notice fails the test rather than hanging it
        manager.StartIdling();
    }
    // Passes of the event loop until the condition holds; false after a few.
    bool RunUntil(const std::function<bool()>& done) {
        for (int pass = 0; pass < 6; ++pass) {
            if (done()) return true;
            app.ProcessNextEvent();
        }
        return done();
    }

    FakeClock clock{1000};
    FakeUdevTree tree;
    TestRecordHost projector;
    LApplication app;
    CPortManager manager{(tree.Root() / "no-panel").string()};
    TestBoardManager boards;
};

TEST_F(PortHotPlug, APortPluggedWhileTheLoopSleepsIsFoundThroughItsNotice) {
    app.ProcessNextEvent();  // the first scan: no ports, and the notices are watched from now on
    app.ProcessNextEvent();
    ASSERT_TRUE(manager.GetNodes().empty());
    EXPECT_EQ(manager.TicksUntilWanted(), LPeriodical::kNoDeadline) << "nothing to poll: the loop may sleep for good";

    tree.AddAdapter("1-2", "ttyUSB0", "0403", "6001", "FT232R USB UART", "usb-FTDI_FT232R-if00-port0");
    ASSERT_TRUE(RunUntil([&] { return manager.GetNodes().size() == 1; }));
    EXPECT_EQ(manager.GetNodes()[0]->GetPort()->GetPortName().GetString(), std::string("usb-FTDI_FT232R-if00-port0"));

    tree.RemoveAdapter("1-2", "ttyUSB0", "usb-FTDI_FT232R-if00-port0");
    EXPECT_TRUE(RunUntil([&] { return manager.GetNodes().empty(); })) << "unplugged: the node goes with the notice";
}

TEST_F(PortHotPlug, PortsASettingNamesKeepThe120TickScan) {
    app.ProcessNextEvent();
    ASSERT_EQ(manager.TicksUntilWanted(), LPeriodical::kNoDeadline);
    BarePty pty;
    CCarbonXSerialPort::SetExtraPortPaths({pty.Path()});
    EXPECT_LE(manager.TicksUntilWanted(), CPortManager::kScanTicks) << "a pseudo-terminal comes with no notice";
    clock.AdvanceTicks(CPortManager::kScanTicks);
    EXPECT_EQ(manager.TicksUntilWanted(), 0u);
    ASSERT_TRUE(RunUntil([&] { return manager.GetNodes().size() == 1; }));
    EXPECT_GT(manager.TicksUntilWanted(), 0u) << "a node whose probe runs waits for its board";

    // Nothing answers on the pseudo-terminal: the probe board asks for its first command at once,
    // then for no pass before that command's deadline.
    CPhysicalBoard* probe = manager.GetNodes()[0]->GetBoard();
    ASSERT_NE(probe, nullptr);
    ASSERT_TRUE(RunUntil([&] { return probe->GetCurrentCommand() != nullptr; }));
    EXPECT_EQ(probe->TicksUntilWanted(), UInt32(probe->GetCurrentCommand()->GetTimeoutTicks()));
    clock.AdvanceTicks(UInt32(probe->GetCurrentCommand()->GetTimeoutTicks()));
    EXPECT_EQ(probe->TicksUntilWanted(), 0u) << "the deadline has come: the board wants its pass";
}

}  // namespace
