/*
 * Checks the behaviour of the serial port base class through a fake port, with no device involved.
 * Writes collect in a buffer, Idle sends them, and Stop throws away what is left. The tests set
 * error fields on the fake and then read the status calls, which shows how long an error lasts.
 * Timing comes from a fake clock, so the carrier-detect hold-off is tested without waiting.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "EngineFixtures.h"
#include "Ticks.h"

TEST(CCarbonSerialPort, BuffersWritesUntilIdleAndDropsThemWhenStopped) {
    FakeSerialPort port;
    EXPECT_TRUE(port.Write("closed"));
    EXPECT_EQ(port.PendingOutput(), 6) << "writing while closed buffers";
    port.Stop();
    EXPECT_EQ(port.PendingOutput(), 0) << "StopSelf discards unsent output";

    ASSERT_TRUE(port.Start());
    port.Write("GP5");
    port.Write('\r');
    EXPECT_EQ(port.Sent(), "") << "nothing goes out before the idle pass";
    port.Idle();
    EXPECT_EQ(port.Sent(), "GP5\r");

    port.Write("");  // an empty text writes nothing and is no error
    port.Idle();
    EXPECT_EQ(port.Sent(), "GP5\r");
}

TEST(CCarbonSerialPort, ReportsOpenAndRunStatus) {
    struct Case {
        bool open;
        bool inUse;
        SInt32 writeError;
        SInt32 openStatus;
        SInt32 runStatus;
    };
    const Case cases[] = {
        {false, false, 0, kPortClosedCanOpen, kPortNotOpen},
        {false, true, 0, kPortClosedInUse, kPortNotOpen},
        {true, false, 0, kPortOpen, kPortRunning},
        {true, false, EIO, kPortOpenWriteFailed, kPortWriteFailed},
    };
    for (const auto& c : cases) {
        // A new port for each case, because a failed send stays reported and would leak into the
        // next one.
        FakeSerialPort port;
        port.inUse = c.inUse;
        port.writeError = c.writeError;
        if (c.open) {
            ASSERT_TRUE(port.Start());
        }
        // The write error can show only after a send has been tried, so both the write and the
        // idle pass are needed before the status is read.
        port.Write("x");
        port.Idle();
        EXPECT_EQ(port.OpenStatus(), c.openStatus);
        EXPECT_EQ(port.RunStatus(), c.runStatus);
    }
    FakeSerialPort failing;
    failing.openResult = -1;
    EXPECT_FALSE(failing.Start());
    EXPECT_FALSE(failing.IsConnected());
}

TEST(CCarbonSerialPort, AFailedSendStaysReportedUntilThePortStops) {
    FakeSerialPort port;
    ASSERT_TRUE(port.Start());
    port.writeError = EIO;
    port.Write("x");
    port.Idle();
    port.writeError = 0;
    // This pass meets no error, yet the status must stay failed: success later doesn't hide that
    // output was lost.
    port.Idle();
    EXPECT_EQ(port.RunStatus(), kPortWriteFailed);
    port.Stop();
    ASSERT_TRUE(port.Start());
    EXPECT_EQ(port.RunStatus(), kPortRunning);
}

TEST(CCarbonSerialPort, ComparesAllThreeNames) {
    FakeSerialPort a;
    FakeSerialPort b;
    EXPECT_TRUE(a.IsEqual(&b));
    b.SetPortNames({"fake", "/dev/fake", "other"});
    EXPECT_FALSE(a.IsEqual(&b)) << "a different third name is another port";
    EXPECT_FALSE(a.IsEqual(static_cast<CPort*>(nullptr)));
}

TEST(CCarbonSerialPort, SetsRtsOnlyWhenSettingDtrWorked) {
    FakeSerialPort port;
    EXPECT_EQ(port.SetDTRandRTS(1, 1), 0);
    EXPECT_EQ(port.dtr, 1);
    EXPECT_EQ(port.rts, 1);
    port.dtrError = ENOTTY;
    EXPECT_EQ(port.SetDTRandRTS(0, 0), ENOTTY);
    // The count is still 1 from the first call, so RTS wasn't even attempted after DTR failed.
    EXPECT_EQ(port.rtsCalls, 1) << "RTS must be left alone";
    EXPECT_EQ(port.rts, 1);
}

TEST(CCarbonSerialPort, ReportsFallingDcdEdgesAtMostOnceASecond) {
    FakeClock clock(1000);
    FakeSerialPort port;
    port.Open();  // no edge before tick 1060
    struct Step {
        UInt32 advance;
        UInt8 dcd;
        bool edge;
    };
    // Traced from tick 1000: the fall at 1010 comes before 1060 and is lost, the one at 1070 is
    // reported, the one at 1072 is only 2 ticks later and is lost, and the last, at 1132, is 62
    // ticks after the reported one and counts.
    const Step steps[] = {
        {0, 1, false},                  // the first look only records the level
        {10, 0, false},                 // falling, but inside the hold-off after Open: lost
        {0, 1, false},  {60, 0, true},  // a falling edge
        {1, 1, false},  {1, 0, false},  // the next one within 60 ticks is lost
        {60, 0, false},                 // low stays low: no edge
        {0, 1, false},  {0, 0, true},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        clock.AdvanceTicks(steps[i].advance);
        port.dcd = steps[i].dcd;
        // Starts nonzero, so a call that forgets to write the result would look like an edge and
        // fail the steps that expect none.
        UInt8 event = 2;
        EXPECT_EQ(port.DetectedDCDEvent(&event), 0);
        EXPECT_EQ(event != 0, steps[i].edge) << "step " << i;
    }
    port.dcdError = EIO;
    UInt8 event = 1;
    EXPECT_EQ(port.DetectedDCDEvent(&event), EIO);
    EXPECT_EQ(event, 0) << "an error reports no edge";
}
