// Test parts for the board manager: recording stand-ins for the application,
// the projector, the settings and scripted board dialogs; a board that
// records the requests it gets (the manager's routing is what is tested,
// not a protocol); and a listener that records the manager's broadcasts.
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
#include "ViewMessages.h"

class RecordingApplication : public AWhiteboardApplication {
public:
    void BroadcastGlobalColor(SInt32 penKind) override { calls.push_back("color " + std::to_string(penKind)); }
    void SetBoardStatus(SInt32 status) override { statuses.push_back(status); }
    void ToggleProjector(bool fromBoard) override { calls.push_back(fromBoard ? "toggle board" : "toggle"); }

    std::vector<std::string> calls;
    std::vector<SInt32> statuses;
};

class RecordingProjector : public AWhiteboardProjector {
public:
    bool IsOn() override { return on; }
    bool IsAutomatic() override { return automatic; }
    bool IsAnnotating() override { return annotating; }
    bool IsRevealing() override { return revealing; }
    bool IsSpotlighting() override { return spotlighting; }
    void SetAutomatic(bool value) override { calls.push_back(value ? "automatic on" : "automatic off"); }
    void TurnOn() override { calls.push_back("on"); }
    void TurnOff() override { calls.push_back("off"); }
    bool ReturnFromAnnotation(bool) override {
        calls.push_back("return");
        const bool any = annotating || revealing || spotlighting;
        annotating = revealing = spotlighting = false;
        return any;
    }
    void Annotate(SInt32 penKind, bool) override { calls.push_back("annotate " + std::to_string(penKind)); }
    void ToggleKeyboard() override { calls.push_back("keyboard"); }
    void SetProjectionFromMerrowind(std::string& text, bool polynomial) override {
        calls.push_back((polynomial ? "polynomial " : "quadratic ") + text);
    }

    bool on = false;
    bool automatic = false;
    bool annotating = false;
    bool revealing = false;
    bool spotlighting = false;
    std::vector<std::string> calls;
};

class RecordingSettings : public AWhiteboardSettings {
public:
    double GetPenSize() override { return penSize; }
    RGBColor GetCustomPenColor() override { return customColor; }
    SInt32 GetErrorSound() override { return errorSound; }
    bool UseSavedCalibration() override { return useSaved; }
    void InvalidateSavedCalibration() override { ++invalidations; }
    void SavePreferences() override { ++saves; }

    double penSize = 0.25;
    RGBColor customColor{1000, 2000, 3000};
    SInt32 errorSound = 3;
    bool useSaved = false;
    int invalidations = 0;
    int saves = 0;
};

// Each dialog answers what the test scripted; the selection hands back the
// record the test chose (nil keeps the one it was given).
class ScriptedDialogs : public AWhiteboardDialogs {
public:
    bool SelectBoard(LCommander*, CVirtualBoard** record, bool* coordinates, bool calibration) override {
        calls.push_back(calibration ? "select calibration" : "select");
        if (onSelect) onSelect();
        if (selectOK && chosen) *record = chosen;
        if (coordinates) *coordinates = chooseCoordinates;
        return selectOK;
    }
    bool SelectTouchBoardType(LCommander*, ETouchBoardType& type) override {
        calls.push_back("type");
        type = touchType;
        return typeOK;
    }
    bool CalibrateTouchBoard(LCommander*, CTouchBoard& board, ETouchBoardType) override {
        calls.push_back("calibrate touch");
        if (calibratedMetrics) board.SetBoardMetrics(*calibratedMetrics);
        return true;
    }
    bool SetBoardCoordinates(LCommander*, CPhysicalBoard&) override {
        calls.push_back("coordinates");
        return true;
    }
    bool CalibrateLaserBoard(LCommander*, CPhysicalBoard&) override {
        calls.push_back("calibrate laser");
        return true;
    }

    bool selectOK = false;
    CVirtualBoard* chosen = nullptr;
    bool chooseCoordinates = false;
    bool typeOK = true;
    ETouchBoardType touchType = kBoard_4x6;
    const CBoardMetrics* calibratedMetrics = nullptr;
    std::function<void()> onSelect;
    std::vector<std::string> calls;
};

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
