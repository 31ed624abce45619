// Brings up a laser board whose signal processor has no program yet: two
// binary boot blocks to the board's boot loader at 2400 baud, a loader and then
// the signal-processor program as hexadecimal text records at 19200 baud, and
// a check that the board answers at 9600 baud. It reads the port through its
// own input handler, reports stage and progress as messages, and ends with
// msg_DownloadStopped whether it succeeded or not.
//
// The images are resources: 'SBBT' 1000 and 1001 the boot blocks (raw bytes,
// sent as little-endian words), 'SBBT' 1002 the loader, and the 'SBBT' that
// 'DSP ' 1000 names in its first (little-endian) word the program. Text records
// are lines ":CCAAAATT" with CC bytes of data as words (high byte first) and a
// checksum byte that makes the line's bytes add up to zero.
#pragma once

#include <string>

#include "CCarbonSerialPort.h"
#include "COSQueue.h"
#include "CPortInputHandler.h"
#include "DSPText.h"
#include "LBroadcaster.h"
#include "LPeriodical.h"
#include "StringListIDs.h"

constexpr MessageT msg_DownloadStarted = 3900;       // the CLaserDSPDownload*
constexpr MessageT msg_DownloadBootAccepted = 3901;  // the CLaserDSPDownload*
constexpr MessageT msg_DownloadStopped = 3902;       // the CLaserDSPDownload*
constexpr MessageT msg_DownloadProgress = 3903;      // double* from 0 to 1
constexpr MessageT msg_DownloadStatusText = 3904;    // std::string* (Mac OS Roman)

class CLaserDSPDownload;

// Only queues the bytes the board sends.
class CDSPDownloadInputHandler : public CPortInputHandler {
public:
    CDSPDownloadInputHandler(CPort* port, CLaserDSPDownload* download)
        : CPortInputHandler(port, true), mDownload(download) {}
    ~CDSPDownloadInputHandler() override { Stop(); }

protected:
    void ParseData(unsigned char* data, int length) override;
    void StartSelf() override {}
    void StopSelf() override {}

private:
    CLaserDSPDownload* mDownload;
};

class CLaserDSPDownload : public LBroadcaster, public LPeriodical {
public:
    static constexpr ResType kImageResource = FourCC("SBBT");
    static constexpr ResType kProgramResource = FourCC("DSP ");
    static constexpr ResIDT kFirstBootBlock = 1000;
    static constexpr ResIDT kSecondBootBlock = 1001;
    static constexpr ResIDT kLoader = 1002;
    static constexpr ResIDT kDefaultProgram = 5000;
    static constexpr int kFreeBytes = 50;
    static constexpr int kSendings = 5;  // of one record before the download fails

    enum EStatus : SInt32 { kReady = 0, kPortInUse = 2, kPortLost = 3 };
    enum EStage : SInt32 {
        kNotRunning = 0,
        kFirstBlock = 1,
        kSecondBlock = 2,
        kLoaderStage = 3,
        kProgramStage = 4,
        kAwaitingAnswer = 5,
        kVerifying = 6,
    };

    // Installs its input handler on the port, which owns it from then on.
    explicit CLaserDSPDownload(CCarbonSerialPort* port);
    ~CLaserDSPDownload() override;

    // False when the port is in use.
    bool Start();
    void Stop();
    void SpendTime(const EventRecord& event) override;
    // Input thread: queues one byte; dropped when no element is free.
    virtual void Response_Interrupt(unsigned char b);

    double GetProgress() const;
    // The board took the download, or at least its first block.
    bool VerifiedLT() const { return mVerified || mStage >= kSecondBlock; }
    bool IsVerified() const { return mVerified; }
    SInt32 GetStatus() const { return mStatus; }
    SInt32 GetStage() const { return mStage; }
    // Why the last download failed; empty after success.
    const std::string& GetError() const { return mError; }

    bool InputWaiting();
    unsigned char NextChar();
    void FlushInput();

    // One step of a stage per call; true when the stage has completed.
    bool InitialDownload(ResIDT resourceID, unsigned char expected);
    bool SecondaryDownload(ResIDT resourceID, UInt16 startAddress, CarbonSerialPortBaudRate baud, bool setBaud,
                           unsigned char expected);

    // 'DSP ' 1000's program id when that program exists, else 5000.
    static ResIDT GetDSPCodeResID();

private:
    void Idle();
    void Fail(const std::string& why);
    bool LoadImage(ResIDT id);
    void ReleaseImage();
    void WriteByte(UInt8 b, bool dwell);
    bool AwaitByte(UInt8& b);
    bool AwaitAnswer(UInt8 expected, const std::string& who, const std::string& what);
    bool ReadRecord();
    bool ProgressIsCurrent() const;
    void ReportProgress();
    void CompleteStage();

    CCarbonSerialPort* mPort;
    COSDualQueue mInput;
    SInt32 mStatus = kReady;
    SInt32 mRetries = 0;
    SInt32 mStage = kNotRunning;
    bool mVerified = false;
    Handle mImage = nullptr;
    SInt32 mPosition = 0;
    SInt32 mSize = 0;
    UInt32 mNextStep = 0;
    UInt16 mBlockChecksum = 0;
    UInt32 mDeadline = 0;
    UInt32 mVerifyDeadline = 0;
    UInt16 mRecordBytes = 0;
    UInt16 mRecordWords = 0;
    UInt16 mRecordAddress = 0;
    UInt16 mRecordType = 0;
    SInt32 mRecordStart = 0;
    SInt32 mRecordData = 0;
    UInt16 mRecordChecksum = 0;
    SInt32 mStep = 0;
    std::string mError;
    static ResIDT sDSPCodeID;
};
