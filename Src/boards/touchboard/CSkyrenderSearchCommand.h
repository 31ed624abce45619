// The light-sensor search of the light-sensing touch board: one board command
// that stays current from start to end. It has the alignment window painted
// black, white and in rectangles through its callback, reads the board's 22
// sensors after each picture, and narrows a rectangle onto every sensor by
// halving it until it is one pixel; it reports the sensors it found with their
// board positions, or that it failed. A caller that goes away first takes its
// callback back with Unregister, and the search then ends at once.
#pragma once

#include <array>

#include "CBoardCommand.h"
#include "SensorSearch.h"

class CSkyrenderSearchCommand : public CBoardCommand {
public:
    static constexpr int kMaxAttempts = 4;
    static constexpr int kStateStackSize = 5;
    static constexpr SInt32 kIntegrationTime = 55000;

    CSkyrenderSearchCommand(SensorSearchCallback callback, void* context);
    ~CSkyrenderSearchCommand() override;

    void StartCommandSelf(CPort* port) override;
    bool HandleResponse(CPhysicalBoard* board, UInt16 code, unsigned char* data, int length) override;
    // A board that stops answering ends the search as failed; waiting for the
    // engine's reconnection would restart it without telling the caller.
    bool TimedOut() override;

    // Every search of this caller forgets its callback and ends, running or queued.
    static void Unregister(void* context);

    SInt32 GetAttempt() const { return SInt32(mAttempt); }
    int GetStateStackDepth() const { return mStateStackDepth; }

private:
    struct SSensor {
        bool active = false;
        bool found = false;
        bool unused = false;
        bool ambiguous = false;
        CSearchRect current;
        CSearchRect a;
        CSearchRect b;
        SInt32 margin = 0;
        SInt32 boardX = 0;
        SInt32 boardY = 0;
        SInt32 black = 0;
        SInt32 reading = 0;
        SInt32 white = 0;
        SInt32 previous = 0;
    };

    void RunState();
    void Send(const char* text, double seconds);
    void SendCommand(const char* text, double seconds);
    void PushState(int state);
    void PopState();
    void PopStateAndRun();
    void RetryCommand();
    void Call(int code, void* data = nullptr);
    void Succeed();
    void Fail();

    void EnterAlignment();
    void ExitAlignment();
    void ReadSensorPositionsOnBoard();
    void HandleSensorPositionsOnBoardData();
    void SetHighIntegration();
    void ReadLightSensors(bool again);
    void ReadSensorsFor(int state);
    void HandleLightSensorData();
    void BeginBlackWhiteCalibration();
    void ReadBlack();
    void ReadWhite();
    void EvaluateBlack();
    void EvaluateWhite();
    void CheckSensitivityAfterBlackWhiteCalibration();
    bool BeginSensorSearch();
    void RunSensorSearch(bool afterReading);
    void ResolveAmbiguousSensors();
    void CheckSensorPositions();
    double RequiredWait() const;

    double mReadStart = 0;
    SensorSearchCallback mCallback;
    void* mContext;
    std::array<SInt32, kStateStackSize> mStateStack{};
    int mStateStackDepth = 0;
    SInt32 mWindowWidth = 0;
    SInt32 mWindowHeight = 0;
    SInt32 mNumSensors = 0;
    std::array<SSensor, kNumSensors> mSensors{};
    SSensorSearchResult mResult;
    double mLongestWhiteRead = 0;
    double mWhiteStart = 0;
    CPhysicalBoard* mBoard = nullptr;
    unsigned char* mReplyData = nullptr;
    SInt32 mReplyLength = 0;
    UInt32 mAttempt = 0;
    bool mFinished = false;
};
