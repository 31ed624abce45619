/*
 * Loads the session framework at run time and asks it for a board session, waiting while it
 * answers wait. The framework's callback sets an atomic flag, and the wait loop polls that flag
 * while it keeps main-thread calls running. Library, entry points and flag are globals shared by
 * all functions here, and ReleaseWhiteboards undoes the loading.
 */
#include "BoardSessionCalls.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "CSessionLibrary.h"
#include "MainThreadCall.h"
#include "Ticks.h"

namespace {

using RequestSessionProc = long (*)(BoardRequestCallback callback, void* context, unsigned long flags);
using RequestSessionForClientProc = long (*)(const char* client, BoardRequestCallback callback, void* context,
                                             unsigned long flags);
using EndSessionProc = void (*)();

constexpr const char* kClientName = "Corvane";
constexpr UInt32 kWaitWindowTicks = 600;  // 10 seconds

std::string gFrameworkPath = "/usr/lib/KestrelServices/libKestrelServices.so";
std::unique_ptr<CSessionLibrary> gFramework;
BoardRequestCallback gCallback = nullptr;
RequestSessionProc gRequestSession = nullptr;
RequestSessionForClientProc gRequestSessionForClient = nullptr;
EndSessionProc gEndSession = nullptr;
std::atomic<bool> sBoardIsAvailable{false};

void RunMainThreadCallsFor(double seconds) {
    const UInt32 until = TickCount() + UInt32(seconds * 60.0);
    // The signed difference keeps the test right when the tick counter wraps. A request for 0.1
    // seconds runs for 6 ticks.
    while (SInt32(until - TickCount()) > 0) {
        DrainMainThreadCalls();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

std::function<void(double)> gRunEventLoop = RunMainThreadCallsFor;

// gFramework must be loaded before this is called.
template <class Proc>
Proc Find(const char* name) {
    return reinterpret_cast<Proc>(gFramework->FindSymbol(name));
}

}  // namespace

bool CorvaneBoardRequestCallback(void* /*context*/, unsigned long event) {
    if (event == kBoardSessionBoardAvailable) sBoardIsAvailable = true;
    return false;
}

// A 0 can come from the framework or mean that neither entry point is set.
long MyRequestSession(BoardRequestCallback callback, void* context, unsigned long flags) {
    if (gRequestSessionForClient != nullptr) return gRequestSessionForClient(kClientName, callback, context, flags);
    if (gRequestSession != nullptr) return gRequestSession(callback, context, flags);
    return 0;
}

void WaitForWhiteboards() {
    gCallback = CorvaneBoardRequestCallback;
    // A library that is already loaded is reused with its entry points, so a new path has no
    // effect until ReleaseWhiteboards has run.
    if (gFramework == nullptr) {
        gFramework = CSessionLibrary::Open(gFrameworkPath);
        if (gFramework == nullptr) return;
        gRequestSession = Find<RequestSessionProc>("KSRequestSession");
        gRequestSessionForClient = Find<RequestSessionForClientProc>("KSRequestSessionForClient");
        gEndSession = Find<EndSessionProc>("KSEndSession");
    }
    if (MyRequestSession(gCallback, nullptr, 0) != kBoardSessionWait) return;
    for (;;) {
        // Each round gets a new window of 600 ticks; a window that passes without an event ends
        // the wait.
        const UInt32 start = TickCount();
        while (!sBoardIsAvailable && TickCount() - start <= kWaitWindowTicks) gRunEventLoop(0.1);
        if (!sBoardIsAvailable) return;
        // Main-thread calls run for one more second between the event and the new request.
        gRunEventLoop(1.0);
        const long result = MyRequestSession(gCallback, nullptr, 0);
        // Cleared so that another wait answer needs a new event before the next request; a result
        // of 0 leaves the flag set.
        if (result != 0) sBoardIsAvailable = false;
        if (result != kBoardSessionWait) return;
    }
}

void ReleaseWhiteboards() {
    // The session ends while the library is still loaded. The pointers are cleared before the
    // unload, so a later MyRequestSession returns 0 instead of calling into unloaded code.
    if (gEndSession != nullptr) gEndSession();
    gRequestSession = nullptr;
    gRequestSessionForClient = nullptr;
    gEndSession = nullptr;
    gFramework.reset();
}

bool IsBoardSessionBoardAvailable() { return sBoardIsAvailable; }

void SetBoardSessionFrameworkPath(std::string path) { gFrameworkPath = std::move(path); }

void SetBoardSessionEventLoop(std::function<void(double seconds)> runEventLoop) {
    // An empty function restores the default loop, so gRunEventLoop can always be called.
    gRunEventLoop = runEventLoop ? std::move(runEventLoop) : RunMainThreadCallsFor;
}
