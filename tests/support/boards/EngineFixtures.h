// Test parts for the port and board engine: an in-memory serial port whose
// modem lines and device results the test sets, a small board protocol with
// scripted commands, and a listener that records what a board broadcasts.
#pragma once

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "CBoardCommand.h"
#include "CCarbonSerialPort.h"
#include "CPhysicalBoard.h"
#include "CPortInputHandler.h"
#include "LListener.h"
#include "MainThreadCall.h"

// A serial port over memory. What the board writes collects in Sent(); what
// the test feeds is read back by Read_Interrupt.
class FakeSerialPort : public CCarbonSerialPort {
public:
    FakeSerialPort() : CCarbonSerialPort(CString("SerialX"), {"fake", "/dev/fake", ""}) {}
    ~FakeSerialPort() override { Stop(); }

    CString GetDriverIdentifier() override { return CString("fake"); }
    SInt32 SerialReset() override { return 0; }
    SInt32 SetPortOptions(CarbonSerialPortBaudRate, bool, CarbonSerialPortDataBits, CarbonSerialPortParity,
                          CarbonSerialPortStopBits) override {
        return 0;
    }
    SInt32 SetDTR(UInt8 on) override {
        ++dtrCalls;
        if (dtrError) return dtrError;
        dtr = on;
        return 0;
    }
    SInt32 SetRTS(UInt8 on) override {
        ++rtsCalls;
        rts = on;
        return 0;
    }
    SInt32 GetDCDState(UInt8* level) override {
        if (dcdError) return dcdError;
        *level = dcd;
        return 0;
    }

    void Feed(const std::string& bytes) {
        std::lock_guard lock(mMutex);
        mInbound.insert(mInbound.end(), bytes.begin(), bytes.end());
    }
    std::string Sent() const { return mSent; }
    void ClearSent() { mSent.clear(); }

    // Set by the test.
    SInt32 openResult = 0;
    SInt32 writeError = 0;            // returned by every send while non-zero
    unsigned long writeLimit = ~0ul;  // the most one send takes
    bool inUse = false;
    UInt8 dtr = 0, rts = 0, dcd = 0;
    SInt32 dtrError = 0, dcdError = 0;
    int dtrCalls = 0, rtsCalls = 0, closeCalls = 0;
    std::atomic<int> reads{0};
    std::atomic<int> mainThreadReads{0};
    std::function<void(const std::string&)> onSend;  // a board that answers what it is sent

protected:
    SInt16 ServiceWrites(LHandleStream& buffer) override {
        if (buffer.GetLength() == 0) return 0;
        if (writeError) {
            buffer.SetLength(0);
            return SInt16(writeError);
        }
        const unsigned long count = std::min<unsigned long>(writeLimit, unsigned(buffer.GetLength()));
        mSent.append(*buffer.GetDataHandle(), count);
        if (onSend) onSend(std::string(*buffer.GetDataHandle(), count));
        const SInt32 rest = buffer.GetLength() - SInt32(count);
        std::memmove(*buffer.GetDataHandle(), *buffer.GetDataHandle() + count, size_t(rest));
        buffer.SetLength(rest);
        return 0;
    }
    bool WriteInProgress() override { return false; }
    bool CanOpenSelf(bool* used) override {
        *used = inUse;
        return true;
    }
    SInt32 DoOpenSelf() override { return openResult; }
    SInt32 DoCloseSelf() override {
        ++closeCalls;
        return 0;
    }
    SInt32 DoReadSelf(unsigned char* buffer, unsigned long* count) override {
        return DoReadSelf_Interrupt(buffer, count);
    }
    SInt32 DoWriteSelf(const unsigned char* bytes, unsigned long* count) override {
        mSent.append(reinterpret_cast<const char*>(bytes), *count);
        return 0;
    }
    SInt32 DoReadSelf_Interrupt(unsigned char* buffer, unsigned long* count) override {
        ++reads;
        if (IsMainThread()) ++mainThreadReads;
        std::lock_guard lock(mMutex);
        unsigned long n = 0;
        while (n < *count && !mInbound.empty()) {
            buffer[n++] = static_cast<unsigned char>(mInbound.front());
            mInbound.pop_front();
        }
        *count = n;
        return n ? 0 : EAGAIN;
    }

private:
    std::mutex mMutex;
    std::deque<char> mInbound;
    std::string mSent;
};

// Hands every read to a function (nothing by default).
class TestInputHandler : public CPortInputHandler {
public:
    using Parser = std::function<void(unsigned char*, int)>;
    explicit TestInputHandler(CPort* port, Parser parser = {}) : CPortInputHandler(port), mParser(std::move(parser)) {}
    ~TestInputHandler() override { Stop(); }
    int starts = 0;

protected:
    void ParseData(unsigned char* data, int length) override {
        if (mParser) mParser(data, length);
    }
    void StartSelf() override { ++starts; }
    void StopSelf() override {}

private:
    Parser mParser;
};

// A command that writes its text and finishes on the reply code it waits for.
class TestCommand : public CBoardCommand {
public:
    TestCommand(std::string text, UInt16 replyCode, std::function<void()> onDone = {})
        : mText(std::move(text)), mCode(replyCode), mOnDone(std::move(onDone)) {}
    ~TestCommand() override { ++sDeleted; }

    void StartCommandSelf(CPort* port) override {
        ++starts;
        port->Write(mText.c_str());
    }
    bool HandleResponse(CPhysicalBoard*, UInt16 code, unsigned char*, int) override {
        if (code != mCode) return false;
        ++mStep;
        mReplyCode = code;
        mDone = true;
        mOK = true;
        if (mOnDone) mOnDone();
        return true;
    }

    int starts = 0;
    static inline int sDeleted = 0;

private:
    std::string mText;
    UInt16 mCode;
    std::function<void()> mOnDone;
};

// A board whose identification answers code 1 ("ID"), geometry code 2 ("GP5",
// which sets the metrics) and reconnection code 3 ("RC"). Raw x at or beyond
// 16000 lies on its button strip, whose action is y / 1000.
class TestBoard : public CPhysicalBoard {
public:
    explicit TestBoard(CPort* port, CPortInputHandler* handler = nullptr)
        : CPhysicalBoard(port, handler ? handler : new TestInputHandler(port)) {}
    ~TestBoard() override { Stop(); }

    CBoardIdentifier GetBoardIdentifier() override { return CBoardIdentifier(kBoardKindTouch, 0); }
    void BoardMessage(long, void*) override {}
    void SetBoardDataWithName(char*, int, int, int, int, int, int) override {}
    void AskDiscover() override {
        PostCommand(new TestCommand("ID", 1, [this] { SetAcknowledged(true); }));
    }
    void AskBoardInfo() override {
        PostCommand(
            new TestCommand("GP5", 2, [this] { SetBoardMetrics(CBoardMetrics(16000, 12000, 60, 45, 0.16, false)); }));
    }
    void AskReconnect() override { PostCommand(new TestCommand("RC", 3)); }
    bool IsBoardAction(int x, int y, int* action) override {
        if (x < 16000) return false;
        *action = y / 1000;
        return true;
    }
    void HandleBoardAction(int action) override { actions.push_back(action); }
    bool HandleAsyncResponse(UInt16 code, unsigned char*, int length) override {
        asyncReplies.push_back({code, length});
        return takeAsync;
    }
    void ResetBoard() override { PostCommand(new TestCommand("RESET", 9)); }

    using CPhysicalBoard::SetAcknowledged;
    using CPhysicalBoard::SetRawOrigin;

    std::vector<int> actions;
    std::vector<std::pair<UInt16, int>> asyncReplies;
    bool takeAsync = false;
};

// Records what a broadcaster sends; pen samples are copied.
class MessageLog : public LListener {
public:
    void ListenToMessage(MessageT message, void* param) override {
        messages.push_back(message);
        if (message == msg_PenPosition) pens.push_back(*static_cast<CPenPosition*>(param));
        if (message == msg_PhysicalBoardStatus) statuses.push_back(int(reinterpret_cast<std::intptr_t>(param)));
        if (message == msg_AllowButtonMessage && refuse) *static_cast<SInt32*>(param) = 0;
        if (onMessage) onMessage(message);
    }
    int Count(MessageT message) const { return int(std::count(messages.begin(), messages.end(), message)); }

    std::vector<MessageT> messages;
    std::vector<CPenPosition> pens;
    std::vector<int> statuses;
    bool refuse = false;
    std::function<void(MessageT)> onMessage;
};
