// The link with the Merrowind panel application: requests go into its FIFO,
// one per open, ending with a zero byte; its events come back as lines on a
// FIFO of our own, which a reader thread reads and parses. Handling happens
// on the main thread: the reader only posts checked events there.
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "IMerrowindHost.h"
#include "UniqueFd.h"

class CMerrowindCommunication {
public:
    // The folder the panel application uses.
    static constexpr const char* kDefaultFolder = "/tmp";
    // 12 seconds.
    static constexpr UInt32 kBoardListWaitTicks = 720;

    // Removes the FIFOs of this user's copies that ended without removing
    // theirs (no one reads them), creates our FIFO (the first free
    // "Corvane<N>" in the folder, owner only) and starts the reader. Throws
    // when no FIFO can be made. Main thread.
    explicit CMerrowindCommunication(IMerrowindHost& host, std::string folder = kDefaultFolder);
    // Stops and joins the reader, tells the panel application to rescan and
    // removes our FIFO; events not yet handled are dropped. Main thread.
    ~CMerrowindCommunication();
    CMerrowindCommunication(const CMerrowindCommunication&) = delete;
    CMerrowindCommunication& operator=(const CMerrowindCommunication&) = delete;

    const std::string& GetClientName() const { return mClientName; }
    const std::string& GetFifoPath() const { return mFifoPath; }
    const std::string& GetServicePath() const { return mServicePath; }

    // Writes "<client>|<text>" and its zero byte into the panel
    // application's FIFO; false when it was not written (no FIFO, nobody
    // reading it, or a FIFO that is not this user's or root's).
    bool SendRequest(std::string_view text);

    // Asks for the board list (twice when the first open fails) and waits
    // up to 12 seconds on the tick clock for the answer, which is handled
    // before this returns. False without an answer, and at once when a line
    // too long to read comes instead. Main thread.
    bool RequestBoardListAndWait(UInt32 timeoutTicks = kBoardListWaitTicks);
    bool RequestRelease(std::string_view portName);
    bool SendBoardAvailable(std::string_view portName);
    // Board size in units and inches of the configured board.
    bool SendReleaseOnStartUp(SInt32 width, SInt32 height, double physicalWidth, double physicalHeight);

private:
    // What the posted calls reach; the link clears it when it goes, so a
    // call still queued then does nothing.
    struct Target {
        IMerrowindHost* host = nullptr;
    };

    static void RemoveDeadFifos(const std::string& folder);
    void CreateOwnFifo(const std::string& folder);
    void ReadEvents();
    bool ReopenAfterLastWriter();
    void CountRefusedLine();
    void HandleLine(std::string_view line);
    static void Dispatch(IMerrowindHost& host, const MerrowindEvent& event);

    std::string mServicePath;
    std::string mFifoPath;
    std::string mClientName;
    UniqueFd mFifo;
    UniqueFd mWake;  // an eventfd that ends the reader's wait
    std::shared_ptr<Target> mTarget;

    // Board-list answers parsed so far; a request waits for the count to grow,
    // so an answer that comes before the wait starts still counts.
    std::mutex mMutex;
    std::condition_variable mBoardListAnswered;
    UInt32 mBoardListAnswers = 0;
    UInt32 mRefusedLines = 0;

    std::atomic<bool> mStop{false};
    std::thread mReader;
};
