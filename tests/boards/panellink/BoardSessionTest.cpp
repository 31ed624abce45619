/*
 * Runs the board session calls against a loaded library that plays the framework, with a fake
 * clock and an event loop supplied by the test. The answers are scripted first; WaitForWhiteboards
 * then turns the loop, which moves the clock and may fire the callback. Requests and ends are
 * counted in the library and read back from there.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

#include "BoardSessionCalls.h"
#include "Ticks.h"

namespace {

// The fake framework as the test sees it: the same loaded copy the calls use.
class FakeFramework {
public:
    explicit FakeFramework(const char* name)
        : mPath(std::string(CORVANE_BINARY_DIR) + "/tests/boards/panellink/" + name + ".so"),
          mHandle(dlopen(mPath.c_str(), RTLD_NOW | RTLD_LOCAL)) {
        SetBoardSessionFrameworkPath(mPath);
    }
    // The release comes while the handle still keeps the library loaded, since it calls the
    // framework's end function. The loop is cleared because it holds references to the test's own
    // variables.
    ~FakeFramework() {
        ReleaseWhiteboards();
        SetBoardSessionEventLoop(nullptr);
        if (mHandle != nullptr) dlclose(mHandle);
    }
    bool Loaded() const { return mHandle != nullptr; }
    template <class Proc>
    Proc Get(const char* name) const {
        return reinterpret_cast<Proc>(dlsym(mHandle, name));
    }
    // The library copies at most eight answers and resets its counts, entry name and callback, so
    // this must come before the wait being measured.
    void Script(std::initializer_list<long> results) {
        Get<void (*)(const long*, int)>("FakeSession_Script")(results.begin(), int(results.size()));
    }
    int Requests() const { return Get<int (*)()>("FakeSession_Requests")(); }
    int Ends() const { return Get<int (*)()>("FakeSession_Ends")(); }
    std::string LastEntry() const { return Get<const char* (*)()>("FakeSession_LastEntry")(); }
    void Fire(unsigned long event) const { Get<void (*)(unsigned long)>("FakeSession_Fire")(event); }

private:
    // Must stay declared before mHandle: members are initialized in this order, and dlopen reads
    // the path.
    std::string mPath;
    void* mHandle;
};

}  // namespace

TEST(BoardSession, WithoutTheFrameworkNothingHappens) {
    SetBoardSessionFrameworkPath("/nonexistent/KestrelServices.so");
    WaitForWhiteboards();
    EXPECT_EQ(MyRequestSession(CorvaneBoardRequestCallback, nullptr, 0), 0);
    ReleaseWhiteboards();
}

TEST(BoardSession, AFrameworkThatNeverCallsBackIsWaitedForTenSeconds) {
    FakeFramework framework("fake_session_basic");
    ASSERT_TRUE(framework.Loaded());
    framework.Script({kBoardSessionWait});
    FakeClock clock(100);
    int loops = 0;
    // Time passes only here, at 60 ticks a second, so the ten seconds take no real waiting.
    SetBoardSessionEventLoop([&](double seconds) {
        ++loops;
        clock.AdvanceTicks(UInt32(seconds * 60));
    });
    WaitForWhiteboards();
    EXPECT_EQ(framework.LastEntry(), "KSRequestSession");  // no for-client entry
    EXPECT_EQ(framework.Requests(), 1);
    EXPECT_GE(clock.Ticks() - 100, 600u);
    // The 12 ticks above 600 allow the last turn to overshoot by a fifth of a second.
    EXPECT_LE(clock.Ticks() - 100, 612u);
    EXPECT_FALSE(IsBoardSessionBoardAvailable());
    ReleaseWhiteboards();
    EXPECT_EQ(framework.Ends(), 1);
}

TEST(BoardSession, AnAvailableBoardIsAskedForAgainUntilTheFrameworkStopsWaiting) {
    FakeFramework framework("fake_session_client");
    ASSERT_TRUE(framework.Loaded());
    // Two waiting answers and then 7 make three requests: the event brings the next request after
    // each wait, and 7 ends the asking.
    framework.Script({kBoardSessionWait, kBoardSessionWait, 7});
    FakeClock clock(0);
    SetBoardSessionEventLoop([&](double seconds) {
        clock.AdvanceTicks(UInt32(seconds * 60));
        if (seconds < 0.5) framework.Fire(kBoardSessionBoardAvailable);
    });
    WaitForWhiteboards();
    EXPECT_EQ(framework.LastEntry(), "KSRequestSessionForClient:Corvane");
    EXPECT_EQ(framework.Requests(), 3);
    // A non-zero answer clears the flag; only 0 leaves it set.
    EXPECT_FALSE(IsBoardSessionBoardAvailable());
    EXPECT_FALSE(CorvaneBoardRequestCallback(nullptr, 2));
}
