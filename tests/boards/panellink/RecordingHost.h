// A board manager stand-in that records what the panel link hands it.
#pragma once

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Eventually.h"
#include "IMerrowindHost.h"
#include "MainThreadCall.h"

class RecordingHost : public IMerrowindHost {
public:
    struct Taken {
        MerrowindBoard board;
        bool atStartUp;
        std::string projection;
    };

    bool IsKnownPort(const std::string& device) override {
        NoteThread();
        return mKnownPorts.count(device) != 0;
    }
    void SetMerrowindRunning(bool running) override {
        NoteThread();
        mRunning.push_back(running);
    }
    void AddMerrowindBoard(const MerrowindBoard& board) override {
        NoteThread();
        mAdded.push_back(board);
    }
    void TakeMerrowindBoard(const MerrowindBoard& board, bool atStartUp, const std::string& projection) override {
        NoteThread();
        mTaken.push_back({board, atStartUp, projection});
    }

    // Every call came on the thread that made the host (the test's main thread).
    bool mAllOnMainThread = true;

    std::set<std::string> mKnownPorts = {"usbmodem1", "ttyUSB0"};
    std::vector<bool> mRunning;
    std::vector<MerrowindBoard> mAdded;
    std::vector<Taken> mTaken;

private:
    void NoteThread() {
        if (std::this_thread::get_id() != mMainThread) mAllOnMainThread = false;
    }

    std::thread::id mMainThread = std::this_thread::get_id();
};

// Runs the main-thread calls until the condition holds.
template <class Predicate>
bool HandledEventually(Predicate predicate) {
    return Eventually([&] {
        DrainMainThreadCalls();
        return predicate();
    });
}
