// A touch board on a real pseudo-terminal: the simulator plays the board on
// the master side, the termios back end and the input thread read the slave
// side, and this (the main) thread runs the board's idle passes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "BoardSettings.h"
#include "CBoardHost.h"
#include "CCarbonXSerialPort.h"
#include "CTouchBoard.h"
#include "LException.h"
#include "LListener.h"
#include "SimulatedBoardLine.h"
#include "Ticks.h"
#include "TouchBoardHost.h"
#include "TouchBoardSimProcess.h"
#include "TtyDevices.h"

using namespace std::chrono_literals;

namespace {

// Everything the board broadcasts; it refuses one button message on request.
class BoardLog : public LListener {
public:
    std::vector<CPenPosition> pens;
    std::vector<MessageT> messages;
    MessageT refuse = 0;

    void ListenToMessage(MessageT message, void* parameter) override {
        if (message == msg_PenPosition) {
            pens.push_back(*static_cast<CPenPosition*>(parameter));
        } else if (message == msg_AllowButtonMessage) {
            auto* asked = static_cast<SInt32*>(parameter);
            if (*asked == refuse) *asked = 0;
        } else if (message != msg_BoardReadyChanged) {
            messages.push_back(message);
        }
    }
};

class PrintingHost : public CBoardHost {
public:
    std::atomic<bool> printing{false};
    std::atomic<bool> projector{false};
    bool IsPrinting() override { return printing; }
    bool ProjectorIsOn() override { return projector; }
};

class AppState : public ATouchBoardHost {
public:
    bool annotating = false;
    bool calibrating = false;
    SInt32 positions = 0;
    bool AnnotationRunning() override { return annotating; }
    bool ProjectorCalibrationRunning() override { return calibrating; }
    SInt32 LivePagePositionCount() override { return positions; }
};

class TouchBoardOnAPseudoTerminal : public SimulatedBoardLine<CTouchBoard, TouchBoardSimProcess> {
protected:
    void SetUp() override {
        SetBoardHost(nullptr);
        SetTouchBoardHost(nullptr);
    }
    void TearDown() override { SetBoardHost(nullptr); }

    void Open(std::vector<std::string> options) {
        options.insert(options.end(), {"--interval", "2", "--capture", capture});
        Connect(std::make_unique<TouchBoardSimProcess>(options));
        board->AddListener(&log);
    }

    void PumpFor(std::chrono::milliseconds time) {
        auto until = std::chrono::steady_clock::now() + time;
        while (std::chrono::steady_clock::now() < until) {
            board->SpendTime(EventRecord{});
            std::this_thread::sleep_for(2ms);
        }
    }

    BoardLog log;
};

}  // namespace

TEST_F(TouchBoardOnAPseudoTerminal, StartsIdentifiesMeasuresAndLightsThePenByteForByte) {
    Open({});
    ASSERT_TRUE(board->Start(true));
    EXPECT_EQ(board->GetBoardStatus(), kBoardSearching);
    auto lines = PumpUntil("rx GP5");
    auto rest = Settle();
    lines.insert(lines.end(), rest.begin(), rest.end());
    // Identification, the reset with the LEDs and touch sound it refreshes (no
    // strip known yet, so no LED), the geometry, then the black pen's LED.
    EXPECT_EQ(lines, (std::vector<std::string>{"rx UT", "rx R", "rx LS 0000", "rx AT C10100", "rx GP5", "rx LS 2000",
                                               "rx AT C10100"}));
    EXPECT_EQ(CapturedBytes(capture),
              "\x01UT\r\x01R\r\x01LS\r0000\x01"
              "AT\rC10100\x01GP5\r\x01LS\r2000\x01"
              "AT\rC10100");

    EXPECT_EQ(board->GetBoardStatus(), kBoardReady);
    EXPECT_TRUE(board->Ready());
    EXPECT_EQ(board->GetModelText(), "VB");
    EXPECT_FALSE(board->IsPanel());
    EXPECT_EQ(board->GetBoardType(), kBoard_4x6);
    const CBoardMetrics& metrics = *board->GetBoardMetrics();
    EXPECT_EQ(metrics.mWidth, 15000);
    EXPECT_EQ(metrics.mHeight, 15400);
    EXPECT_EQ(metrics.mPhysicalWidth, 63.0);
    EXPECT_EQ(metrics.mPhysicalHeight, 45.0);
    CBoardIdentifier id = board->GetBoardIdentifier();
    EXPECT_EQ(id.GetKind(), kBoardKindTouch);
    EXPECT_EQ(id.GetModel(), kBoard_4x6);
}

TEST_F(TouchBoardOnAPseudoTerminal, StrokesArriveInBoardCoordinatesAndStripButtonsAsMessages) {
    Open({});
    ASSERT_TRUE(board->Start(true));
    PumpUntil("rx GP5");
    Settle();

    // Raw (5000, 8000) with y up: x from the writing area's left edge (1000),
    // y down from its top (raw 16000).
    EXPECT_TRUE(Do("stroke 5000,8000 5300,8000").empty());
    ASSERT_EQ(log.pens.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(log.pens[i].mX, 4000 + 100 * std::min(i, 3));
        EXPECT_EQ(log.pens[i].mY, 8000);
        EXPECT_EQ(log.pens[i].mPenDown, i < 4);
        EXPECT_EQ(log.pens[i].mPenKind, msg_BlackPen);
    }

    // The blue pen on the strip: its LED once, the touch sound, the button
    // sound, the touch sound again with the refresh, then the message.
    EXPECT_EQ(Do("button blue"),
              (std::vector<std::string>{"rx LS 0800", "rx AT C10100", "rx AT 012010", "rx AT C10100"}));
    EXPECT_EQ(log.messages, (std::vector<MessageT>{msg_BluePen}));
    EXPECT_EQ(board->GetColor(), msg_BluePen);
    EXPECT_EQ(log.pens.size(), 5u) << "a press on the strip draws nothing";

    // A refused button plays the error sound and says nothing.
    log.refuse = msg_SnapshotButton;
    EXPECT_EQ(Do("button snapshot"), (std::vector<std::string>{"rx AT 03201020504090"}));
    EXPECT_EQ(log.messages, (std::vector<MessageT>{msg_BluePen}));

    // The remote's red pen arrives as a hardware button.
    Do("remote red");
    EXPECT_EQ(log.messages, (std::vector<MessageT>{msg_BluePen, msg_RedPen}));
    EXPECT_EQ(board->GetColor(), msg_RedPen);
}

TEST_F(TouchBoardOnAPseudoTerminal, StopsWithDarkLEDsAndTheFlopSound) {
    Open({});
    ASSERT_TRUE(board->Start(true));
    PumpUntil("rx GP5");
    Settle();
    board->Stop();
    EXPECT_EQ(board->GetBoardStatus(), kBoardStopped);
    std::vector<std::string> lines;
    while (auto got = sim->ReadLine(300ms)) lines.push_back(*got);
    EXPECT_EQ(lines, (std::vector<std::string>{"rx LS 0000", "rx AT C10100", "rx AT 03201020504090"}));
}

TEST_F(TouchBoardOnAPseudoTerminal, ALightSensingPanelDrivesItsStatusLEDsAndAsksForItsLink) {
    PrintingHost host;
    SetBoardHost(&host);
    Open({"--model", "QO7", "--wireless-down"});
    ASSERT_TRUE(board->Start(true));
    PumpUntil("rx GP5");
    auto lines = Settle();
    PumpFor(100ms);
    auto more = Settle();
    lines.insert(lines.end(), more.begin(), more.end());
    EXPECT_TRUE(board->IsPanel());
    EXPECT_TRUE(board->IsLightSensing());
    // After the geometry only the touch sound: a panel has no strip LEDs; then
    // the four status LEDs with the light-sensing suffix.
    EXPECT_EQ(lines,
              (std::vector<std::string>{"rx AT C10100", "rx LS 1E00", "rx LS 2000", "rx LS 3000", "rx LS 4000"}));

    // A panel has no strip: the strip's place is ink.
    Do("button red");
    EXPECT_EQ(log.pens.size(), 3u);
    EXPECT_TRUE(log.messages.empty());

    // A board button flashes the power LED yellow, then it turns green again.
    lines = Do("remote blue");
    more = Settle();
    lines.insert(lines.end(), more.begin(), more.end());
    // The ink's touch sound goes out at the board's next pass, which under load can come after the press.
    std::erase(lines, std::string("rx AT C10100"));
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "rx LS 5F00");
    EXPECT_EQ(lines.back(), "rx LS 1E00");

    // Printing shows on the power LED; a reset asks for the wireless link,
    // which is down.
    host.printing = true;
    PumpFor(50ms);
    EXPECT_EQ(Settle(), (std::vector<std::string>{"rx LS 5300"}));
    board->ResetBoard();
    PumpFor(200ms);
    EXPECT_EQ(Settle(), (std::vector<std::string>{"rx R", "rx AT C10100", "rx GW", "rx LS 5300", "rx LS 2000",
                                                  "rx LS 3000", "rx LS 4000"}));
    EXPECT_FALSE(board->IsWirelessUp());
    EXPECT_EQ(board->GetBoardStatus(), kBoardWirelessDown);
}

TEST_F(TouchBoardOnAPseudoTerminal, PlaysTheSoundsBoardRequestsAskFor) {
    Open({});
    ASSERT_TRUE(board->Start(true));
    PumpUntil("rx GP5");
    Settle();
    board->BoardMessage(msg_BoardSound, reinterpret_cast<void*>(std::intptr_t(15)));
    board->BoardMessage(msg_BoardErrorSound, reinterpret_cast<void*>(std::intptr_t(99)));
    board->BoardMessage(msg_ProjectionModeOn, nullptr);
    EXPECT_EQ(Settle(), (std::vector<std::string>{"rx AT C10100", "rx AT 810000"}));
    // The small eraser: its LED and the eraser variant of the eraser touch sound.
    board->BoardMessage(msg_SmallEraser, nullptr);
    EXPECT_EQ(Settle(), (std::vector<std::string>{"rx LS 0400", "rx AT C1FFF0"}));
    EXPECT_EQ(board->GetColor(), msg_SmallEraser);
    EXPECT_EQ(board->GetLastPen(), msg_BlackPen);
}

TEST_F(TouchBoardOnAPseudoTerminal, RunsTheTwoPointCalibrationAndDropsOneEndedWhileQueued) {
    Open({});
    ASSERT_TRUE(board->Start(true));
    PumpUntil("rx GP5");
    Settle();
    board->SetRawTouchCoords(true);
    board->StartCalibration();
    EXPECT_EQ(board->GetCalibrationState(), 1);
    PumpUntil("rx CX");
    PumpFor(50ms);
    EXPECT_EQ(board->GetCalibrationState(), 2);
    Do("calpoint ok");
    EXPECT_EQ(board->GetCalibrationState(), 3);
    Do("calpoint ok");
    EXPECT_EQ(board->GetCalibrationState(), 0);
    EXPECT_TRUE(board->EndCalibration());

    // Ended while still queued behind a sound: the "CX" is never sent.
    board->BoardSound(1);
    board->StartCalibration();
    EXPECT_FALSE(board->EndCalibration());
    EXPECT_EQ(Settle(), (std::vector<std::string>{"rx AT 012010"}));
    EXPECT_FALSE(board->CommandsPending());
}

TEST_F(TouchBoardOnAPseudoTerminal, AppliesTheSheetLinearityOfTheRecord) {
    // Extents 0-16000 on both axes and a y bend of 250/2500 = 0.1: the centre
    // moves down by a tenth of half the height.
    std::string record =
        "00003E803E800000"
        "3F2D"
        "0000"
        "5555";
    // y coefficient c0 = 250 is bits 0-9 of the second 40-bit number (bytes
    // B5-B9), stored as words with swapped bytes: B5 = 0xFA lands in record byte 18.
    record +=
        "0000"
        "0000"
        "FA00"
        "0000"
        "0000";
    Open({"--record", record});
    ASSERT_TRUE(board->Start(true));
    PumpUntil("rx GP5");
    Settle();
    Do("tap 8000,8000");
    ASSERT_EQ(log.pens.size(), 2u);
    EXPECT_EQ(log.pens[0].mX, 8000);
    EXPECT_EQ(log.pens[0].mY, 8800);  // 16000 - (8000 - 0.1 * 8000)
    EXPECT_EQ(board->GetButtonMap().CountButtons(), 0) << "a record with linearity leaves the strip as it was";
}

TEST_F(TouchBoardOnAPseudoTerminal, ReturnsFromTheEraserToTheLastPenAfterTheDelay) {
    Open({});
    ASSERT_TRUE(board->Start(true));
    PumpUntil("rx GP5");
    Settle();
    FakeClock clock(TickCount());
    board->BoardMessage(msg_LargeEraser, nullptr);
    Settle();
    clock.AdvanceTicks(45 * 60 - 1);
    PumpFor(50ms);
    EXPECT_EQ(board->GetColor(), msg_LargeEraser);
    clock.AdvanceTicks(1);
    PumpFor(50ms);
    Settle();
    EXPECT_EQ(board->GetColor(), msg_BlackPen);
    EXPECT_EQ(log.messages, (std::vector<MessageT>{msg_BlackPen}));

    // With a pen chosen nothing returns.
    clock.AdvanceTicks(100 * 60);
    PumpFor(50ms);
    EXPECT_EQ(log.messages.size(), 1u);

    // Nor when the option is off.
    class NoReturn : public ABoardSettingsSource {
    public:
        SBoardSettings GetBoardSettings() const override {
            SBoardSettings s;
            s.mAutoPenReturn = false;
            return s;
        }
    } noReturn;
    BoardSettings::SetSource(&noReturn);
    board->BoardMessage(msg_SmallEraser, nullptr);
    Settle();
    clock.AdvanceTicks(100 * 60);
    PumpFor(50ms);
    BoardSettings::SetSource(nullptr);
    EXPECT_EQ(board->GetColor(), msg_SmallEraser);
    EXPECT_EQ(log.messages.size(), 1u);
}

TEST_F(TouchBoardOnAPseudoTerminal, TakesAHandedOverBoardsExtentsInOneReading) {
    Open({});
    char name[] = "VB";
    SPanelExtents extents = ReadPanelExtents(16000, 1000, 600, 15000);
    board->SetBoardDataWithName(name, extents.yMax, extents.xMin, extents.yMin, extents.xMax, 63, 45);
    EXPECT_EQ(extents.Width(), 14000);
    EXPECT_EQ(extents.Height(), 15400);
    CSheetLinAdj linearity = board->GetLinearity();
    EXPECT_EQ(linearity.GetWidthExtent(), 14000.0);
    EXPECT_EQ(linearity.GetHeightExtent(), 15400.0);
    EXPECT_EQ(board->GetBoardType(), kBoard_4x6);
    EXPECT_FALSE(board->IsPanel());
    int x = 1000, y = 16000;  // the writing area's top left corner
    board->ConvertRawTouchCoord(x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);

    char panel[] = "Merrowind Skyrender";
    board->SetBoardDataWithName(panel, 16000, 1000, 600, 15000, 63, 45);
    EXPECT_TRUE(board->IsPanel());
    EXPECT_TRUE(board->IsLightSensing());
}

namespace {

// The simulator's line, listed as the touch board's USB adapter of the model
// that takes the short LED data.
class ShortLEDAdapter : public TtyDeviceSource {
public:
    explicit ShortLEDAdapter(std::string path) : mPath(std::move(path)) {}
    std::vector<TtyDevice> ListTtyDevices() override {
        TtyDevice tty;
        tty.sysName = "sim";
        tty.devNode = mPath;
        tty.onUsb = true;
        tty.usbVendor = 7033;
        tty.usbProduct = 23;
        return {tty};
    }
    std::vector<UsbDevice> ListUsbDevices() override { return {{7033, 23}}; }

private:
    std::string mPath;
};

}  // namespace

TEST_F(TouchBoardOnAPseudoTerminal, TheShortLEDAdapterPlaysItsSoundAndTakesShortLEDData) {
    Open({"--model", "VB"});
    CCarbonXSerialPort::SetDeviceSource(std::make_unique<ShortLEDAdapter>(sim->PortPath()));
    ASSERT_TRUE(board->Start(true));
    PumpUntil("rx GP5");
    auto lines = Settle();
    CCarbonXSerialPort::SetDeviceSource(nullptr);
    EXPECT_TRUE(board->IsShortLED());
    EXPECT_EQ(lines, (std::vector<std::string>{"rx AT C10100", "rx LS 1f00", "rx LS 0020", "rx AT C10100"}));
}

TEST_F(TouchBoardOnAPseudoTerminal, PanelStatusLEDsFollowTheApplication) {
    PrintingHost host;
    AppState app;
    SetBoardHost(&host);
    SetTouchBoardHost(&app);
    Open({"--model", "Q2"});
    ASSERT_TRUE(board->Start(true));
    PumpUntil("rx GP5");
    Settle();
    PumpFor(100ms);
    EXPECT_EQ(Settle(), (std::vector<std::string>{}));  // "1E", "20", "30", "40" went out with the start

    app.positions = 12;
    app.calibrating = true;
    PumpFor(50ms);
    EXPECT_EQ(Settle(), (std::vector<std::string>{"rx LS 2E", "rx LS 45"}));
    host.projector = true;
    app.annotating = true;
    PumpFor(50ms);
    EXPECT_EQ(Settle(), (std::vector<std::string>{"rx LS 3E", "rx LS 4E"}));

    // Without a board manager the pass cannot tell what the live page holds.
    app.positions = -1;
    EXPECT_THROW(board->SpendTime(EventRecord{}), LException);
    app.positions = 0;
    board->Stop();
    std::vector<std::string> lines;
    while (auto got = sim->ReadLine(300ms)) lines.push_back(*got);
    EXPECT_EQ(lines, (std::vector<std::string>{"rx AT C10100", "rx AT 03201020504090", "rx LS 5F", "rx LS 40",
                                               "rx LS 30", "rx LS 20"}));
    SetTouchBoardHost(nullptr);
}

TEST_F(TouchBoardOnAPseudoTerminal, InProjectorModeTheStripAlwaysShowsTheProjectorButton) {
    PrintingHost host;
    SetBoardHost(&host);
    Open({});
    ASSERT_TRUE(board->Start(true));
    PumpUntil("rx GP5");
    Settle();
    host.projector = true;
    board->BoardMessage(msg_RedPen, nullptr);
    EXPECT_EQ(Settle(), (std::vector<std::string>{"rx LS C000", "rx AT C10100"}));
    board->BoardMessage(msg_RedPen, nullptr);  // the same word is not sent again
    EXPECT_EQ(Settle(), (std::vector<std::string>{"rx AT C10100"}));
}

TEST_F(TouchBoardOnAPseudoTerminal, AProbeFindsTheBoardAndASilentLineTimesOut) {
    Open({});
    ASSERT_TRUE(board->StartCheck());
    EXPECT_TRUE(board->IsChecking());
    PumpUntil("rx GP5");
    Settle();
    EXPECT_TRUE(board->IsAcknowledged());
    EXPECT_TRUE(board->Ready());

    // A line nobody answers: the identification times out and the probe stops.
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    CCarbonXSerialPort silent({"silent", ptsname(master), ""});
    CTouchBoard nobody(&silent);
    BoardLog silentLog;
    nobody.AddListener(&silentLog);
    ASSERT_TRUE(nobody.StartCheck());
    auto until = std::chrono::steady_clock::now() + 5s;
    while (nobody.GetBoardStatus() != kBoardStopped && std::chrono::steady_clock::now() < until) {
        nobody.SpendTime(EventRecord{});
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_EQ(nobody.GetBoardStatus(), kBoardStopped);
    EXPECT_EQ(silentLog.messages, (std::vector<MessageT>{msg_BoardCheckTimedOut, msg_BoardCheckStopped}));
    EXPECT_FALSE(nobody.IsAcknowledged());
    close(master);
}

TEST_F(TouchBoardOnAPseudoTerminal, AHandedOverPanelAsksForItsLinkWhenItStarts) {
    Open({"--model", "QO", "--size", "63x45"});
    char name[] = "Merrowind Skyrender";
    board->SetBoardDataWithName(name, 16000, 1000, 600, 16000, 63, 45);
    ASSERT_TRUE(board->Start(true));
    PumpUntil("rx GP5");
    Settle();
    // No strip LEDs on a panel: the reset brings the touch sound and the
    // wireless query, then the geometry, the touch sound again and the four
    // status LEDs.
    EXPECT_EQ(CapturedBytes(capture),
              "\x01UT\r\x01R\r\x01"
              "AT\rC10100\x01GW\r\x01GP5\r\x01"
              "AT\rC10100"
              "\x01LS\r1E00\x01LS\r2000\x01LS\r3000\x01LS\r4000");
    EXPECT_TRUE(board->IsWirelessUp());
    EXPECT_TRUE(board->WirelessStateKnown());
    EXPECT_EQ(board->GetBoardStatus(), kBoardReady);
}
