// The peer side of the daemon's replay device source: a local socket the
// daemon connects to, on which the test plugs in a device, sends its reports
// and unplugs it.
#pragma once

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "HidDevices.h"

// Listens on a Unix socket and writes device events to the connection taken from it. The
// constructor binds and listens, so a daemon can connect before Accept is called. Create, Input
// and Destroy each build one packet, its first byte the kind, and pass it to Send. Accept must
// have returned true before these or PeerPid are used.
class ReplayHidPeer {
public:
    explicit ReplayHidPeer(std::string path) : mPath(std::move(path)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, mPath.c_str(), sizeof address.sun_path - 1);
        // SOCK_SEQPACKET keeps message boundaries, so a packet needs no total length of its own.
        mListener = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
        if (mListener < 0 || ::bind(mListener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(mListener, 4) != 0)
            throw std::runtime_error("replay socket");
    }
    ~ReplayHidPeer() {
        if (mConnection >= 0) ::close(mConnection);
        ::close(mListener);
        ::unlink(mPath.c_str());
    }
    ReplayHidPeer(const ReplayHidPeer&) = delete;
    ReplayHidPeer& operator=(const ReplayHidPeer&) = delete;

    const std::string& Path() const { return mPath; }

    // Waits up to five seconds for the daemon to connect.
    bool Accept() {
        pollfd waiting{mListener, POLLIN, 0};
        // Zero means the wait timed out and -1 that it failed; both answer false.
        if (::poll(&waiting, 1, 5000) != 1) return false;
        mConnection = ::accept4(mListener, nullptr, nullptr, SOCK_CLOEXEC);
        return mConnection >= 0;
    }
    // The process at the other end.
    pid_t PeerPid() const {
        ucred credentials{};
        socklen_t size = sizeof credentials;
        ::getsockopt(mConnection, SOL_SOCKET, SO_PEERCRED, &credentials, &size);
        return credentials.pid;
    }

    void Create(std::uint16_t vendor, std::uint16_t product, const std::string& name,
                const std::vector<std::uint8_t>& descriptor) {
        // The ids go low byte first: vendor 0x1234 becomes 0x34, 0x12. The name's length takes one
        // byte, so a name may have at most 255; the descriptor starts after the name and runs to
        // the packet's end.
        std::vector<std::uint8_t> packet = {std::uint8_t(HidReplay::kCreate), std::uint8_t(vendor),
                                            std::uint8_t(vendor >> 8),        std::uint8_t(product),
                                            std::uint8_t(product >> 8),       std::uint8_t(name.size())};
        packet.insert(packet.end(), name.begin(), name.end());
        packet.insert(packet.end(), descriptor.begin(), descriptor.end());
        Send(packet);
    }
    void Input(const std::vector<std::uint8_t>& report) {
        std::vector<std::uint8_t> packet = {std::uint8_t(HidReplay::kInput)};
        packet.insert(packet.end(), report.begin(), report.end());
        Send(packet);
    }
    void Destroy() { Send({std::uint8_t(HidReplay::kDestroy)}); }

private:
    void Send(const std::vector<std::uint8_t>& packet) {
        // With MSG_NOSIGNAL a peer that has gone away gives an error, and so the exception, where
        // SIGPIPE would end the test process.
        if (::send(mConnection, packet.data(), packet.size(), MSG_NOSIGNAL) != ssize_t(packet.size()))
            throw std::runtime_error("replay send");
    }

    std::string mPath;
    int mListener = -1;
    int mConnection = -1;
};
