// The driver of a touch-sensitive whiteboard on a serial line, and of an
// interactive panel the panel application hands over: it identifies the model,
// reads the geometry and calibration, converts raw touches into board
// coordinates, turns touches on the printed strip into the application's
// messages, keeps the strip LEDs, touch sounds and panel LEDs in step, returns
// from the eraser to the pen after a pause, and runs the board's own two-point
// calibration.
#pragma once

#include <atomic>
#include <string>

#include "BoardRequestMessages.h"
#include "CBoardIdentifier.h"
#include "CButtonMap.h"
#include "CPhysicalBoard.h"
#include "CSheetLinAdj.h"
#include "CTouchBoardCommand.h"
#include "LListener.h"
#include "STouchBoardInfo.h"
#include "SensorSearch.h"
#include "TPublished.h"

class CTouchBoardInputHandler;

// Extents of a board the panel application hands over, in the order its
// message carries them (y maximum, x minimum, y minimum, x maximum), and the
// board-unit size that follows from them. The panel link sizes the board with
// this reading, so that its metrics and the driver's raw origin agree.
struct SPanelExtents {
    int yMax = 0;
    int xMin = 0;
    int yMin = 0;
    int xMax = 0;
    int Width() const { return xMax > xMin ? xMax - xMin : xMin - xMax; }
    int Height() const { return yMax > yMin ? yMax - yMin : yMin - yMax; }
};
SPanelExtents ReadPanelExtents(int first, int second, int third, int fourth);

class CTouchBoard : public CPhysicalBoard, public LListener, public CTouchCommandTarget {
public:
    explicit CTouchBoard(CPort* port);
    ~CTouchBoard() override;

    // CBoard and CPhysicalBoard.
    void SetColor(int penKind) override;
    void SpendTime(const EventRecord& event) override;
    // The panel's lights blink on tick counts: a panel board gets every pass.
    UInt32 TicksUntilWanted() override { return mPanel ? 0 : CPhysicalBoard::TicksUntilWanted(); }
    void Button_Interrupt(EBoardAction action) override;
    void ConvertRawTouchCoord(int& x, int& y) override;
    void SetRawTouchCoords(bool raw) override;
    void ResetBoard() override;
    void BoardSound(int sound) override;
    void BoardErrorSound(int sound) override;
    CBoardIdentifier GetBoardIdentifier() override;
    void BoardMessage(long message, void* parameter) override;
    void SetBoardDataWithName(char* name, int yMax, int xMin, int yMin, int xMax, int physicalWidth,
                              int physicalHeight) override;
    // The pen taken back after the settings' seconds without a touch.
    UInt32 TicksUntilOwnTimer() override;
    void CheckAutoPen() override;
    void TickleBoard() override;
    void SendFinalCommands() override;
    void AskDiscover() override;
    void AskBoardInfo() override;
    void AskReconnect() override;
    bool IsBoardAction(int x, int y, int* action) override;
    void HandleBoardAction(int action) override;
    bool ExecuteThisCommand(CBoardCommand* command) override;

    // Preferences.
    void ListenToMessage(MessageT message, void* parameter) override;
    virtual void PrefsChanged();

    // Commands.
    virtual void AskWirelessState();
    virtual void SetTouchSound(int sound, bool eraser);
    void SetTouchBoardInfo(const STouchBoardInfo& info);
    void StartCalibration();
    // Ends a calibration, running or queued; answers its result.
    bool EndCalibration();
    // Queues the light-sensor search; the callback hears of its end.
    void BeginSkyrenderSearch(SensorSearchCallback callback, void* context);

    // From the touch commands.
    void HandleAcknowledge(unsigned char* data, int length) override;
    void HandleBoardInfo(unsigned char* data, int length) override;
    bool HandleWirelessState(unsigned char* data, int length) override;
    int GetCalibrationState() const override { return mCalibrationState; }
    void SetCalibrationState(int state) override { mCalibrationState = state; }
    void SetCalibrationResult(bool ok) override { mCalibrationResult = ok; }

    // Strip LEDs, touch sounds and panel LEDs.
    void SetLEDs(EBoardAction action, bool withAction, bool projectorOn);
    void SetLEDs(EBoardAction action);
    void RefreshLEDs();
    void FinalizeLEDs();
    void SetBoardColorAndRefreshLEDs(int penKind);
    void ChangeLEDMode(long message);
    void GetAppState(bool* withAction, bool* projectorOn);
    void SpendTimeOnMerrowindLEDs();
    void SetMerrowindLED(std::string& current, const std::string& code);
    CTouchBoardCommand* MakeMerrowindLEDCommand(const std::string& code);
    void ResetMerrowindLEDState();
    void SendFinalMerrowindLEDCommands();

    // The button action that chooses this pen kind; 0 for none.
    static EBoardAction FindAction(int penKind);

    const std::string& GetModelText() const { return mModelText; }
    const STouchBoardInfo& GetBoardRecord() const { return mBoardRecord; }
    bool IsPanel() const { return mPanel; }
    bool IsLightSensing() const { return mLightSensing; }
    bool IsShortLED() const { return mShortLED; }
    bool IsWirelessUp() const { return mWirelessUp; }
    bool WirelessStateKnown() const { return mWirelessKnown; }
    bool GetCalibrationResult() const { return mCalibrationResult; }
    int GetLastPen() const { return mLastPen; }
    ETouchBoardType GetBoardType() const { return mGeometry.Current().map.GetBoardType(); }
    // Copies of what the input thread reads.
    CButtonMap GetButtonMap() const { return mGeometry.Current().map; }
    CSheetLinAdj GetLinearity() const { return mGeometry.Current().linearity; }

private:
    // What the input thread reads, replaced whole.
    struct SGeometry {
        CButtonMap map;
        CSheetLinAdj linearity;
    };

    void Post(const std::string& command, const std::string& data, CTouchBoardCommand::EKind kind,
              CTouchBoardCommand::EReplyKind replyKind);
    static bool IsPen(int penKind);

    CTouchBoardInputHandler* mHandler;
    std::string mModelText;
    int mLastPen = msg_BlackPen;
    STouchBoardInfo mBoardRecord;
    std::atomic<bool> mPanel{false};
    bool mLightSensing = false;
    bool mShortLED = false;
    TPublished<SGeometry> mGeometry;
    std::atomic<bool> mRawTouch{false};
    int mCalibrationState = 0;
    bool mCalibrationResult = false;
    UInt16 mLastLEDWord = 0;
    bool mLEDsSent = false;
    bool mWirelessUp = true;
    bool mWirelessKnown = false;
    bool mPanelLEDResetPending = true;
    std::string mProjectorLED;
    std::string mPowerLED;
    std::string mInUseLED;
    std::string mPenModeLED;
    std::atomic<int> mBlinkState{0};
    UInt32 mBlinkStart = 0;
    // When a board request last changed the pen: the automatic return counts
    // from the later of this and the last pen sample.
    UInt32 mPenChangeTick = 0;
};
