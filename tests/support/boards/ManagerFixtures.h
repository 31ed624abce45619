// Test parts for the board manager: a board that records the requests it gets
// (the manager's routing is what is tested, not a protocol), a listener that
// records the manager's broadcasts, and a manager beside a port manager.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CCarbonXSerialPort.h"
#include "CPhysicalBoard.h"
#include "CTouchBoard.h"
#include "CVirtualBoard.h"
#include "CWhiteboard.h"
#include "DiscoveryFixtures.h"
#include "LListener.h"
#include "ManagerServices.h"
#include "ViewMessages.h"

// The port of a RequestBoard, a base so that it outlives the board.
struct UnopenedPort {
    explicit UnopenedPort(const std::string& name)
        : port(std::make_unique<CCarbonXSerialPort>(CCarbonSerialPort_portNameT{name, "/nonexistent/" + name, ""})) {}
    std::unique_ptr<CCarbonXSerialPort> port;
};

// Requests a board gets, in order; it never touches its port.
class RequestBoard : private UnopenedPort, public CPhysicalBoard {
public:
    explicit RequestBoard(const std::string& name = "fake-port", UInt16 kind = kBoardKindTouch)
        : UnopenedPort(name), CPhysicalBoard(UnopenedPort::port.get(), nullptr), mKind(kind) {}

    CBoardIdentifier GetBoardIdentifier() override { return CBoardIdentifier(mKind, 0); }
    void BoardMessage(long message, void* parameter) override {
        requests.emplace_back(message, std::intptr_t(parameter));
    }
    void SetBoardDataWithName(char*, int, int, int, int, int, int) override {}
    void AskDiscover() override {}
    void AskBoardInfo() override {}
    void AskReconnect() override {}
    void HandleBoardAction(int) override {}
    void ConvertRawTouchCoord(int& x, int& y) override {
        x += 1;
        y = 16384 - y;
    }

    std::vector<std::pair<long, std::intptr_t>> requests;

private:
    UInt16 mKind;
};

// Everything the manager broadcasts, with the live page's pen count at the
// moment of msg_LiveInkArriving.
class ManagerLog : public LListener {
public:
    void ListenToMessage(MessageT message, void* parameter) override {
        if (message == msg_BoardReadyChanged) ++readyChanges;
        if (message == msg_LiveInkArriving && parameter)
            inkArrivingAt.push_back(int(static_cast<CPenList*>(parameter)->GetPens().size()));
        messages.emplace_back(message, parameter);
    }
    std::vector<MessageT> Messages() const {
        std::vector<MessageT> out;
        for (auto& [message, parameter] : messages) out.push_back(message);
        return out;
    }
    std::vector<std::pair<MessageT, void*>> messages;
    std::vector<int> inkArrivingAt;
    int readyChanges = 0;
};

// A board manager beside a port manager that watches no port but those a
// test adds, with recording services.
class ManagerWithPorts : public ::testing::Test {
protected:
    ManagerWithPorts() : manager(folder / "no-panel"), board(folder.Path().string()) {
        board.SetServices({&app, &projector, &settings, &dialogs});
    }

    TempFolder folder;
    FakeUdevTree tree;
    RecordingApplication app;
    RecordingProjector projector;
    RecordingSettings settings;
    ScriptedDialogs dialogs;
    CPortManager manager;
    CWhiteboard board;
};
