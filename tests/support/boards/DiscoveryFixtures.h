// Test parts for port discovery and board records: a fake udev tree with USB
// adapters and digitizers, bare pseudo-terminals, a board manager that applies
// boards the way the application's does, a listener that records what the
// port manager and the records announce, and a pump that runs the event
// loop's periodicals on this (the main) thread.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "BoardMessages.h"
#include "CBoardConfiguration.h"
#include "CCarbonXSerialPort.h"
#include "CPhysicalBoard.h"
#include "CPortManager.h"
#include "CPortNode.h"
#include "CVirtualBoard.h"
#include "LListener.h"
#include "LPeriodical.h"
#include "TempFolder.h"
#include "TtyDevices.h"

namespace fs = std::filesystem;

// A pseudo-terminal nobody answers on: the test holds the master side.
class BarePty {
public:
    BarePty() {
        mMaster = posix_openpt(O_RDWR | O_NOCTTY);
        if (mMaster < 0 || grantpt(mMaster) != 0 || unlockpt(mMaster) != 0) throw std::runtime_error("no pty");
        mPath = ptsname(mMaster);
    }
    ~BarePty() { close(mMaster); }
    BarePty(const BarePty&) = delete;
    BarePty& operator=(const BarePty&) = delete;
    const std::string& Path() const { return mPath; }

private:
    int mMaster = -1;
    std::string mPath;
};

// The sysfs and /dev layout udev reads, under a test folder; it becomes the
// serial back end's device source while it lives.
class FakeUdevTree {
public:
    static constexpr const char* kReceiverProduct = "Veltramark Remote Receiver";

    // The tty class folder is there from the start, as on a running system, so that its changes can be watched.
    FakeUdevTree() {
        fs::create_directories(mFolder.Path() / "sys/class/tty");
        CCarbonXSerialPort::SetDeviceSource(TtyDeviceSource::MakeTreeSource(mFolder.Path().string()));
    }
    ~FakeUdevTree() {
        CCarbonXSerialPort::SetDeviceSource(nullptr);
        CCarbonXSerialPort::SetExtraPortPaths({});
    }

    // A USB serial adapter; vendor and product in sysfs hex ("1b79").
    void AddAdapter(const std::string& usb, const std::string& tty, const std::string& vendor,
                    const std::string& product, const std::string& productName, const std::string& byId) {
        const fs::path root = mFolder.Path();
        const fs::path device = root / "sys/devices/usb1" / usb;
        const fs::path node = device / (usb + ":1.0") / tty / "tty" / tty;
        fs::create_directories(node);
        std::ofstream(device / "idVendor") << vendor << "\n";
        std::ofstream(device / "idProduct") << product << "\n";
        std::ofstream(device / "product") << productName << "\n";
        fs::create_directory_symlink(node.parent_path().parent_path(), node / "device");
        fs::create_directories(root / "sys/class/tty");
        fs::create_directory_symlink(node, root / "sys/class/tty" / tty);
        LinkUsb(usb, device);
        if (!byId.empty()) {
            fs::create_directories(root / "dev/serial/by-id");
            fs::create_symlink("../../" + tty, root / "dev/serial/by-id" / byId);
        }
    }
    // The adapter unplugged: its device, its class entry and its link go.
    void RemoveAdapter(const std::string& usb, const std::string& tty, const std::string& byId) {
        const fs::path root = mFolder.Path();
        fs::remove(root / "sys/class/tty" / tty);
        fs::remove(root / "sys/bus/usb/devices" / usb);
        fs::remove_all(root / "sys/devices/usb1" / usb);
        if (!byId.empty()) fs::remove(root / "dev/serial/by-id" / byId);
    }
    const fs::path& Root() const { return mFolder.Path(); }
    // One of the pen display's digitizers.
    void PlugDigitizer() {
        const fs::path device = mFolder.Path() / "sys/devices/usb1/1-9";
        fs::create_directories(device);
        std::ofstream(device / "idVendor") << "08ca\n";
        std::ofstream(device / "idProduct") << "0010\n";
        LinkUsb("1-9", device);
    }

private:
    void LinkUsb(const std::string& usb, const fs::path& device) {
        fs::create_directories(mFolder.Path() / "sys/bus/usb/devices");
        fs::create_directory_symlink(device, mFolder.Path() / "sys/bus/usb/devices" / usb);
    }

    TempFolder mFolder;
};

// Applies boards the way the board manager does: the record replaces the
// configuration, its board starts, the other port nodes go.
class TestBoardManager : public ABoardConfigurationOwner {
public:
    TestBoardManager() : configuration(this) {
        if (CPortManager* manager = CPortManager::GetPortManager()) manager->SetActiveBoardSource(&configuration);
    }

    void ApplyBoard(CVirtualBoard* record, bool, bool) override {
        ++applied;
        configuration.DeleteBoards();
        record->StartBoard();
        configuration.AddBoard(record);
        configuration.GetDefaultMetrics() = *record->GetBoardMetrics();
        if (CPortManager* manager = CPortManager::GetPortManager())
            manager->KillAllNodesExcept(record->GetPhysicalBoard());
    }
    void WriteShm() override { ++shmWrites; }

    CBoardConfiguration configuration;
    int applied = 0;
    int shmWrites = 0;
};

// What the projector is asked by records and the configuration.
class TestRecordHost : public ABoardRecordHost {
public:
    TestRecordHost() { SetBoardRecordHost(this); }
    ~TestRecordHost() override { SetBoardRecordHost(nullptr); }
    bool ProjectorAnnotating() override { return annotating; }
    void ToggleDashboardVisibility() override { ++dashboardToggles; }
    void SetProjectorAutomatic(bool on) override { automatic.push_back(on); }

    bool annotating = false;
    int dashboardToggles = 0;
    std::vector<bool> automatic;
};

// Records what a broadcaster announces: offered boards (kind and port name at
// the offer), created nodes and node changes, record statuses; and, as a
// record's sink, counts the samples it passes on.
class AnnouncementLog : public LListener, public ALiveInkSink {
public:
    struct Offer {
        UInt16 kind;
        std::string portName;
    };
    void ListenToMessage(MessageT message, void* parameter) override {
        messages.push_back(message);
        if (message == msg_OfferBoard) {
            CPhysicalBoard* board = *static_cast<CPhysicalBoard**>(parameter);
            if (board) offers.push_back({board->GetBoardIdentifier().GetKind(), board->GetPortName().GetString()});
        } else if (message == msg_PhysicalBoardStatus) {
            statuses.push_back(int(reinterpret_cast<std::intptr_t>(parameter)));
        }
    }
    void TakePenSample(const CPenPosition& /*sample*/) override { ++pens; }
    int Count(MessageT message) const { return int(std::count(messages.begin(), messages.end(), message)); }

    std::vector<MessageT> messages;
    std::vector<Offer> offers;
    std::vector<int> statuses;
    int pens = 0;
};

// Runs the idle and repeating periodicals until the condition holds; false
// when it does not within the time.
inline bool PumpUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds timeout = std::chrono::milliseconds(8000)) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    const EventRecord event{};
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        LPeriodical::DevoteTimeToRepeaters(event);
        LPeriodical::DevoteTimeToIdlers(event);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

inline void PumpFor(std::chrono::milliseconds time) {
    PumpUntil([] { return false; }, time);
}
