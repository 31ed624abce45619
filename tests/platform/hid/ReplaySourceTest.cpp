/*
 * Plays a device's life through a replay source, with ReplayHidPeer at the other end of a socket.
 * What the peer sends makes the source's descriptor readable, and TakeEvents then turns it into
 * arrivals and departures, while reports are read from the opened device. The udev source is tried
 * against whatever devices the machine has.
 */
#include <gtest/gtest.h>

#include "HidDevices.h"
#include "ReplayHidPeer.h"
#include "TempFolder.h"
#include "TestDigitizer.h"

namespace {

// Waits for the source's descriptor, then takes its events.
std::vector<HidDeviceEvent> NextEvents(HidDeviceSource& source) {
    // The result of the wait is not looked at: after five seconds without input the events are
    // taken anyway, and the callers' checks on their number fail.
    pollfd waiting{source.EventFd(), POLLIN, 0};
    ::poll(&waiting, 1, 5000);
    return source.TakeEvents();
}

TEST(ReplaySource, PlaysADevicesArrivalReportsAndDeparture) {
    TempFolder folder("hid-replay");
    ReplayHidPeer peer(folder / "replay.sock");
    // The peer has to be listening before the source is made, because making it connects at once
    // and throws if nobody is there.
    std::unique_ptr<HidDeviceSource> source = HidDeviceSource::MakeReplaySource(peer.Path());
    ASSERT_TRUE(peer.Accept());
    EXPECT_TRUE(source->ListDevices().empty());

    peer.Create(0x08CA, 0x0010, "V2.12", TestDigitizer::kDescriptor);
    std::vector<HidDeviceEvent> events = NextEvents(*source);
    ASSERT_EQ(events.size(), 1u);
    ASSERT_TRUE(events[0].added);
    const HidDeviceIdentity device = events[0].device;
    EXPECT_EQ(device.vendor, 0x08CA);
    EXPECT_EQ(device.product, 0x0010);
    EXPECT_EQ(device.name, "V2.12");
    EXPECT_EQ(source->ReadDescriptor(device), TestDigitizer::kDescriptor);

    std::unique_ptr<HidInputDevice> input = source->Open(device);
    std::vector<std::uint8_t> report;
    EXPECT_EQ(input->ReadReport(report), HidReadResult::NoData);
    peer.Input(TestDigitizer::Report(1, 2));
    peer.Input(TestDigitizer::Report(3, 4));
    // Called for its effect and not its result: it waits for the peer's data and lets the source
    // take it in before the reports are read.
    NextEvents(*source);
    ASSERT_EQ(input->ReadReport(report), HidReadResult::Report);
    EXPECT_EQ(report, TestDigitizer::Report(1, 2));
    ASSERT_EQ(input->ReadReport(report), HidReadResult::Report);
    EXPECT_EQ(report, TestDigitizer::Report(3, 4));

    peer.Destroy();
    events = NextEvents(*source);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_FALSE(events[0].added);
    EXPECT_EQ(events[0].device.key, device.key);
    // A device opened before the departure stays usable as an object and answers Gone, while
    // opening the same identity again throws.
    EXPECT_EQ(input->ReadReport(report), HidReadResult::Gone);
    EXPECT_THROW(source->Open(device), HidDeviceError);
}

TEST(ReplaySource, AListingLeavesAnArrivalToTheDescriptorAndItsEvents) {
    TempFolder folder("hid-replay");
    ReplayHidPeer peer(folder / "replay.sock");
    std::unique_ptr<HidDeviceSource> source = HidDeviceSource::MakeReplaySource(peer.Path());
    ASSERT_TRUE(peer.Accept());
    peer.Create(0x08CA, 0x0010, "V2.12", TestDigitizer::kDescriptor);
    pollfd waiting{source->EventFd(), POLLIN, 0};
    ASSERT_EQ(::poll(&waiting, 1, 5000), 1);

    // Its result is not needed; the point is that listing must not use up the waiting arrival, or
    // a program that lists before it watches would miss the device.
    source->ListDevices();
    EXPECT_EQ(::poll(&waiting, 1, 0), 1) << "a watcher that listed first still hears of the arrival";
    const std::vector<HidDeviceEvent> events = source->TakeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_TRUE(events[0].added);
    // Once its event has been taken, the device appears in the listing under the same key.
    ASSERT_EQ(source->ListDevices().size(), 1u);
    EXPECT_EQ(source->ListDevices()[0].key, events[0].device.key);
}

TEST(ReplaySource, FailsWithoutAPeer) {
    TempFolder folder("hid-replay");
    EXPECT_THROW(HidDeviceSource::MakeReplaySource(folder / "nobody.sock"), HidDeviceError);
}

TEST(UdevSource, ListsTheSystemsHidDevicesWithoutFailing) {
    std::unique_ptr<HidDeviceSource> source = HidDeviceSource::MakeUdevSource();
    // A machine without HID devices passes too, since the loop then has nothing to check.
    for (const HidDeviceIdentity& device : source->ListDevices()) EXPECT_FALSE(device.key.empty());
    EXPECT_GE(source->EventFd(), 0);
}

}  // namespace
