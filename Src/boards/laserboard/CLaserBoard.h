// The driver of a laser-tracked whiteboard on a serial line: it speaks the
// board's binary command protocol, turns its position packets into pen samples
// with a pen colour, lets the board sleep and wakes it through the
// carrier-detect line, lights the green LED through RTS and arms the reset
// button through DTR, maps the soft-key strips printed on the board to
// board-button messages, and keeps the alignment readings the laser alignment
// dialog shows. The Nimbo board derives from it.
#pragma once

#include <vector>

#include "CBoardIdentifier.h"
#include "CLaserBoardParser.h"
#include "CPhysicalBoard.h"
#include "CPortInputHandler.h"
#include "LListener.h"
#include "TPublished.h"

class CLaserBoardCommand;

// One active soft key: its rectangle in board units (bottom and right
// exclusive) and the board-button message it sends.
struct LaserButton {
    SInt32 top = 0;
    SInt32 left = 0;
    SInt32 bottom = 0;
    SInt32 right = 0;
    SInt32 message = 0;
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// The input handler of a laser or Nimbo board's port: each read goes through
// the protocol parser, whose results go to the board's interrupt entries.
class CLaserBoardInputHandler : public CPortInputHandler, private CLaserBoardParser::Sink {
public:
    CLaserBoardInputHandler(CPort* port, CLaserBoardParser::EDialect dialect = CLaserBoardParser::kLaser);
    ~CLaserBoardInputHandler() override;

    // Set by the board once it is built; nil drops the input.
    void SetBoard(class CLaserBoard* board) { mBoard.store(board, std::memory_order_release); }
    CLaserBoardParser& Parser() { return mParser; }

protected:
    void ParseData(unsigned char* data, int length) override { mParser.Parse(data, length); }
    void StartSelf() override { mParser.Reset(); }
    void StopSelf() override {}

private:
    void ColorPen_Interrupt(bool down, int penKind, int x, int y) override;
    void Response_Interrupt(UInt16 id, const UInt8* data, int length) override;

    std::atomic<class CLaserBoard*> mBoard{nullptr};
    CLaserBoardParser mParser;
};

class CLaserBoard : public CPhysicalBoard, public LListener {
public:
    static constexpr int kTickleTicks = 360;
    static constexpr UInt32 kPenQuietTicks = 600;
    static constexpr SInt16 kHeightUnknown = SInt16(0x8000);

    explicit CLaserBoard(CPort* port);
    // For a derived board that brings its own input handler (the port owns it).
    CLaserBoard(CPort* port, CLaserBoardInputHandler* handler);
    ~CLaserBoard() override;

    // Preferences.
    void ListenToMessage(MessageT message, void* parameter) override;
    virtual void PrefsChanged();

    virtual void HandleStandby();
    virtual bool AllowTwiddling() { return mAllowTwiddling; }
    virtual void SetLaserTimeout(int value);
    virtual void SendStartRecording();
    virtual void SendStopRecording();
    virtual void SendQueryIdealHeights();
    virtual CLaserBoardCommand* CreateLaserCommand(int code, int timeoutTicks);
    // The board's own values stand.
    virtual void AdjustBoardExtents(double& /*physicalWidth*/, int& /*x0*/, int& /*y0*/, int& /*x1*/, int& /*y1*/) {}

    // CPhysicalBoard.
    bool BoardIsAsleep() override { return mAsleep; }
    void WakeUp() override;
    void GoToSleep() override;
    bool BoardRequestsWakeup() override;
    bool BoardRequestsSleep() override;
    void ResetBoard() override;
    void BoardSound(int sound) override;
    void BoardErrorSound(int sound) override;
    CBoardIdentifier GetBoardIdentifier() override;
    void BoardMessage(long message, void* parameter) override;
    void SetBoardDataWithName(char*, int, int, int, int, int, int) override {}
    bool HandleAsyncResponse(UInt16 id, unsigned char* data, int length) override;
    void ClearedStall() override {}
    int GetTickleDelayInTicks() override { return kTickleTicks; }
    // The carrier line that puts the board to sleep and wakes it tells no descriptor: it is looked at
    // kLineWatchTicks apart, on the adapters that wire it.
    UInt32 TicksUntilOwnTimer() override { return AllowTwiddling() ? kLineWatchTicks : kNoDeadline; }
    static constexpr UInt32 kLineWatchTicks = 6;
    void TickleBoard() override;
    void SendFinalCommands() override;
    void AskDiscover() override;
    void AskBoardInfo() override;
    void AskReconnect() override;
    bool IsBoardAction(int x, int y, int* message) override;
    void HandleBoardAction(int message) override;

    // From the commands' replies.
    void HandleBoardInfo(const unsigned char* data, int length);
    void HandleAcknowledge(const unsigned char* data, int length);
    void HandleModelInfo(const unsigned char* data, int length);
    void HandleIdealHeights(const unsigned char* data, int length);
    void HandleActualHeights(const unsigned char* data, int length);
    void HandleFlatness(const unsigned char* data, int length);

    void ResetSoftKeyMap();
    static SInt32 RemapSoftKeyCommand(OSType code);
    // Input thread.
    void ColorPen_Interrupt(bool down, int penKind, int x, int y);
    bool DetectedDCDEvent();
    void SetGreenLED(bool on);
    void EnableResetButton(bool on);
    // The alignment readings stream between these two.
    void StartCalibration();
    void StopCalibration();

    // What the laser alignment dialog reads.
    UInt32 GetReadingCount() const { return mReadingCount; }
    bool FlatnessValid() const { return mFlatnessValid; }
    bool IdealHeightsValid() const { return mIdealHeightsValid; }
    bool ActualHeightsValid() const { return mActualHeightsValid; }
    SInt8 GetFlatness() const { return mFlatness; }
    SInt16 GetIdealHeight(int i) const { return mIdealHeights[i]; }
    SInt16 GetActualHeight(int i) const { return mActualHeights[i]; }

    UInt16 GetModel() const { return mModel; }
    int GetLaserTimeout() const { return mLaserTimeout; }
    bool WaitsForPenQuiet() const { return mWaitForPenQuiet; }
    bool SoftKeysEnabled() const { return mSoftKeys.Current().enabled; }
    std::vector<LaserButton> GetSoftKeyButtons() const { return mSoftKeys.Current().buttons; }
    LaserButton GetSoftKeyArea() const { return mSoftKeys.Current().area; }

protected:
    void Post(int code, int timeoutTicks = 0, std::vector<UInt8> data = {});
    void StoreLaserTimeout(int value) { mLaserTimeout = value; }
    void ClearAsleep() { mAsleep = false; }

private:
    // What the input thread reads of the soft keys, replaced whole.
    struct SSoftKeyMap {
        bool enabled = false;
        LaserButton area;  // the union of the strips; its message is unused
        std::vector<LaserButton> buttons;
    };

    void Initialize();
    void ReadTwiddlingRules();
    class CCarbonSerialPort* SerialPort();

    bool mFlatnessValid = false;
    bool mIdealHeightsValid = false;
    bool mActualHeightsValid = false;
    SInt8 mFlatness = 0;
    SInt16 mIdealHeights[4] = {kHeightUnknown, kHeightUnknown, kHeightUnknown, kHeightUnknown};
    SInt16 mActualHeights[4] = {kHeightUnknown, kHeightUnknown, kHeightUnknown, kHeightUnknown};
    UInt32 mReadingCount = 0;
    TPublished<SSoftKeyMap> mSoftKeys;
    UInt16 mModel = 0;
    int mLaserTimeout = 0;
    bool mAsleep = false;
    bool mAllowTwiddling = false;
    bool mWaitForPenQuiet = false;
    std::atomic<UInt32> mLastPenTicks{0};
};
