// The replay source: a peer on a local sequenced-packet socket plays one
// device at a time. Reports reach the opened device through a socket pair, so
// the device reads one report per read, as from a hidraw node.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include "HidDevices.h"
#include "UniqueFd.h"

namespace {

constexpr std::size_t kMaxPacket = 8192;

class ReplayInputDevice final : public HidInputDevice {
public:
    explicit ReplayInputDevice(UniqueFd fd) : mFd(std::move(fd)) {}
    int Fd() const override { return mFd.Get(); }

    HidReadResult ReadReport(std::vector<std::uint8_t>& report) override {
        report.resize(kMaxPacket);
        for (;;) {
            const ssize_t count = ::recv(mFd.Get(), report.data(), report.size(), MSG_DONTWAIT);
            if (count > 0) {
                report.resize(std::size_t(count));
                return HidReadResult::Report;
            }
            if (count < 0 && errno == EINTR) continue;
            report.clear();
            return count < 0 && errno == EAGAIN ? HidReadResult::NoData : HidReadResult::Gone;
        }
    }

private:
    UniqueFd mFd;
};

class ReplayHidDeviceSource final : public HidDeviceSource {
public:
    explicit ReplayHidDeviceSource(const std::string& path) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (path.size() >= sizeof address.sun_path) throw HidDeviceError{ENAMETOOLONG};
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        mPeer.Reset(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
        if (!mPeer.IsOpen()) throw HidDeviceError{errno};
        if (::connect(mPeer.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            throw HidDeviceError{errno};
    }

    int EventFd() const override { return mPeer.Get(); }

    // Lists what the events taken so far made present. Reading the peer here
    // would leave its arrivals queued with nothing on the descriptor to say so.
    std::vector<HidDeviceIdentity> ListDevices() override {
        if (mPresent) return {mDevice};
        return {};
    }

    std::vector<HidDeviceEvent> TakeEvents() override {
        ReadPeer();
        return std::exchange(mEvents, {});
    }

    std::vector<std::uint8_t> ReadDescriptor(const HidDeviceIdentity& device) override {
        if (!IsCurrent(device)) throw HidDeviceError{ENODEV};
        return mDescriptor;
    }

    std::unique_ptr<HidInputDevice> Open(const HidDeviceIdentity& device) override {
        if (!IsCurrent(device)) throw HidDeviceError{ENODEV};
        int pair[2];
        if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, pair) != 0)
            throw HidDeviceError{errno};
        mOpened.Reset(pair[1]);
        return std::make_unique<ReplayInputDevice>(UniqueFd(pair[0]));
    }

private:
    bool IsCurrent(const HidDeviceIdentity& device) const { return mPresent && device.key == mDevice.key; }

    void ReadPeer() {
        std::uint8_t packet[kMaxPacket];
        while (mPeer.IsOpen()) {
            const ssize_t count = ::recv(mPeer.Get(), packet, sizeof packet, MSG_DONTWAIT);
            if (count < 0 && errno == EINTR) continue;
            if (count < 0 && errno == EAGAIN) return;
            if (count <= 0) {  // the peer is gone: so is its device
                Destroy();
                mPeer.Reset();
                return;
            }
            Handle(packet, std::size_t(count));
        }
    }

    // Malformed packets are dropped: the peer is outside data too.
    void Handle(const std::uint8_t* packet, std::size_t length) {
        switch (packet[0]) {
            case HidReplay::kCreate: {
                if (length < 6 || length < 6 + std::size_t(packet[5])) return;
                Destroy();
                mDevice = HidDeviceIdentity{};
                mDevice.key = "replay:" + std::to_string(++mSerial);
                mDevice.vendor = std::uint16_t(packet[1] | packet[2] << 8);
                mDevice.product = std::uint16_t(packet[3] | packet[4] << 8);
                mDevice.name.assign(reinterpret_cast<const char*>(packet + 6), packet[5]);
                mDescriptor.assign(packet + 6 + packet[5], packet + length);
                mPresent = true;
                mEvents.push_back({true, mDevice});
                break;
            }
            case HidReplay::kInput:
                // A report no one holds the device for is lost, as with hidraw.
                if (mOpened.IsOpen() && length > 1)
                    ::send(mOpened.Get(), packet + 1, length - 1, MSG_DONTWAIT | MSG_NOSIGNAL);
                break;
            case HidReplay::kDestroy:
                Destroy();
                break;
            default:
                break;
        }
    }

    void Destroy() {
        if (!mPresent) return;
        mPresent = false;
        mOpened.Reset();
        mEvents.push_back({false, mDevice});
    }

    UniqueFd mPeer;
    UniqueFd mOpened;  // our end of the opened device's pair
    HidDeviceIdentity mDevice;
    std::vector<std::uint8_t> mDescriptor;
    bool mPresent = false;
    unsigned mSerial = 0;
    std::vector<HidDeviceEvent> mEvents;
};

}  // namespace

std::unique_ptr<HidDeviceSource> HidDeviceSource::MakeReplaySource(const std::string& socketPath) {
    return std::make_unique<ReplayHidDeviceSource>(socketPath);
}
