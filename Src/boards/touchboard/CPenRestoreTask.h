// The remote's return from its eraser to its pen: one second after the pen
// is lifted, a button action for the remembered pen, unless another remote
// button cancels it first. One thread per input handler, made up front, so
// that arming and cancelling from the input thread allocate nothing.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "BoardActions.h"

class CPenRestoreTask {
public:
    using Action = std::function<void(EBoardAction action)>;

    explicit CPenRestoreTask(Action act, std::chrono::milliseconds delay = std::chrono::seconds(1));
    ~CPenRestoreTask();
    CPenRestoreTask(const CPenRestoreTask&) = delete;
    CPenRestoreTask& operator=(const CPenRestoreTask&) = delete;

    // Any thread: (re)arms the return to this action.
    void Start(EBoardAction action);
    void Cancel();
    bool IsPending();

private:
    void Run();

    Action mAct;
    std::chrono::milliseconds mDelay;
    std::mutex mMutex;
    std::condition_variable mWake;
    bool mPending = false;
    bool mQuit = false;
    EBoardAction mAction = EBoardAction::None;
    std::chrono::steady_clock::time_point mDue;
    std::thread mThread;
};
