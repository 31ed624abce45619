// libFuzzer entry point for the panel's report path: a report descriptor from
// the device, then its input reports, through the element reader and the
// panel's decoder and mapping. The input is a 16-bit little-endian
// descriptor length, the descriptor, then reports each led by its length.
//
//   clang++ -std=c++20 -fsanitize=fuzzer,address ... (or cmake -DCORVANE_FUZZ=ON with clang)
#include <cstddef>
#include <cstdint>

#include "AInteractivePanel.h"

namespace {

class IdleTimer final : public APanelTimer {
public:
    void Start(double) override {}
    void Stop() override {}
    int Fd() const override { return -1; }
    void Acknowledge() override {}
};

// The device hands out the input's reports one per read.
class ReplayedDevice final : public HidInputDevice {
public:
    std::vector<std::vector<std::uint8_t>> reports;
    std::size_t next = 0;
    int Fd() const override { return -1; }
    HidReadResult ReadReport(std::vector<std::uint8_t>& report) override {
        if (next == reports.size()) return HidReadResult::Gone;
        report = reports[next++];
        return HidReadResult::Report;
    }
};

class FuzzServices final : public APanelServices {
public:
    std::vector<std::uint8_t> descriptor;
    std::unique_ptr<ReplayedDevice> device = std::make_unique<ReplayedDevice>();
    APanelRect DisplayBounds(std::uint32_t) override { return {0, 0, 1024, 768}; }
    std::vector<std::uint8_t> DeviceDescriptor(const HidDeviceIdentity&) override { return descriptor; }
    std::unique_ptr<HidInputDevice> OpenDevice(const HidDeviceIdentity&) override { return std::move(device); }
    std::unique_ptr<APanelTimer> MakeTimer() override { return std::make_unique<IdleTimer>(); }
    void PostMouseEvent(float, float, int, bool, bool) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    std::size_t length = std::size_t(data[0] | data[1] << 8);
    data += 2;
    size -= 2;
    if (length > size) length = size;
    FuzzServices services;
    services.descriptor.assign(data, data + length);
    data += length;
    size -= length;
    while (size > 0) {
        std::size_t reportLength = data[0];
        ++data;
        --size;
        if (reportLength > size) reportLength = size;
        services.device->reports.emplace_back(data, data + reportLength);
        data += reportLength;
        size -= reportLength;
    }
    AInteractivePanel panel(services, HidDeviceIdentity{}, 1);
    if (!panel.IsInitialized()) return 0;
    panel.MyIOHIDCallback();
    for (int step = 0; step < 4; ++step) panel.TimerCallBack();
    return 0;
}
