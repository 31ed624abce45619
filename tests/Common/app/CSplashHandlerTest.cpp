// The splash window and the About box under a fake clock: its time, a
// click, the wait at the end of start-up, Shift, and the texts it shows.
#include <gtest/gtest.h>

#include <QTimer>

#include "CCursorUtil.h"
#include "CSplashHandler.h"
#include "DocumentTestSupport.h"
#include "LException.h"
#include "Ticks.h"
#include "UReanimator.h"
#include "ViewResourceWriter.h"

namespace {

// Drives CSplashHandler through its constructor, Idle, WaitForSplash and HandleAboutBox with time
// taken from a fake clock, 60 ticks to the second. A plain FakeClock stands still until the test
// moves it, which suits exact end times; RunningClock moves at each read, so a loop that waits for
// a tick count gets there. The fixture writes the window resources into a folder of its own before
// each test and points UViewResources at it, so a handler must be built after SetUp. The folder
// setting and the modifier source are global and are put back afterwards.
constexpr short kSplash = 1002;
constexpr short kAbout = 1003;
constexpr short kNotASplash = 1004;

// A clock that moves a step of ticks each time it is read, so waits come to an end. The waits
// sleep in real time for the ticks they have left, so a long wait takes big steps.
class RunningClock : public FakeClock {
public:
    explicit RunningClock(UInt32 ticks, UInt32 step = 1) : FakeClock(ticks), mStep(step) {}
    // Moves first and reads after, so a clock made at 0 with step 30 answers 30 at the first read.
    // Calling FakeClock::Ticks() by its qualified name reads the time without moving it, and the
    // checks use that.
    UInt32 Ticks() override {
        AdvanceTicks(mStep);
        return FakeClock::Ticks();
    }
    void SetStep(UInt32 step) { mStep = step; }

private:
    UInt32 mStep;
};

class Splash : public ::testing::Test {
protected:
    // Runs once for the suite. The classes must be registered before a window is built from a
    // resource, as the four-letter codes in the resources name the classes to make.
    static void SetUpTestSuite() {
        TestQtApp();
        URegistrar::RegisterFrameworkClasses();
        CSplashHandler::RegisterSplashClasses();
    }
    void SetUp() override {
        ViewResourceWriter writer;
        // Both windows get empty version and message panes; the texts the tests find there later
        // come from the handler.
        for (short id : {kSplash, kAbout}) {
            writer.Window(FourCC("SpSc"), "Corvane", Rect{100, 100, 400, 500});
            writer.BeginSubs();
            writer.StaticText(kSplashVersionPane, "");
            writer.StaticText(kSplashMessagePane, "");
            writer.EndSubs();
            writer.Save(mFolder.Path(), FourCC("PPob"), id);
        }
        // An ordinary window class in place of SpSc, so the resource loads but does not give a
        // splash window.
        writer.Window(FourCC("wind"), "Plain", Rect{100, 100, 400, 500});
        writer.Save(mFolder.Path(), FourCC("PPob"), kNotASplash);
        UViewResources::SetFolder(mFolder.Path().string());
    }
    void TearDown() override { UViewResources::SetFolder(""); }

    // A missing pane gives "(none)", so the comparison fails with a readable text and no null
    // pointer is followed.
    static std::string TextOf(LPane* pane) {
        Str255 text;
        return pane != nullptr ? PString::ToString(pane->GetDescriptor(text)) : "(none)";
    }

    TempFolder mFolder;
    LCommander mSuper{nullptr};
};

}  // namespace

TEST_F(Splash, ClosesWhenItsTimeIsUpOrAtTheIdleCallAfterAClick) {
    FakeClock clock(1000);
    {
        CSplashHandler splash(&mSuper, kSplash, 2.0, "1.0", "Starting", false);
        ASSERT_NE(splash.GetSplashWindow(), nullptr);
        EXPECT_TRUE(splash.GetSplashWindow()->IsVisible());
        // 2.0 seconds are 120 ticks, added to the 1000 at which the clock stands.
        EXPECT_EQ(splash.GetSplashEndTicks(), 1120u);
        clock.AdvanceTicks(60);
        splash.Idle();
        EXPECT_FALSE(splash.IsSplashFinished());
        EventRecord click;
        // Only 60 of the 120 ticks have gone, so the close that follows can come from the click
        // alone. The click only marks the splash; the next Idle closes it.
        splash.GetSplashWindow()->ClickInContent(click);
        splash.Idle();
        EXPECT_TRUE(splash.IsSplashFinished());
        EXPECT_EQ(splash.GetSplashWindow(), nullptr);
    }
    // Starts at 1060, where the first part left the clock, and so ends at 1180. At 1179 it is
    // still up, and at 1180 exactly it closes: the end tick itself counts as over.
    CSplashHandler timed(&mSuper, kSplash, 2.0, "", "", true);
    clock.AdvanceTicks(119);
    timed.Idle();
    EXPECT_FALSE(timed.IsSplashFinished());
    clock.AdvanceTicks(1);
    timed.Idle();
    EXPECT_TRUE(timed.IsSplashFinished());
}

TEST_F(Splash, TheWaitAtTheEndOfStartUpLastsAtMostThreeSeconds) {
    RunningClock clock(0);
    {
        CSplashHandler shortSplash(&mSuper, kSplash, 2.0, "", "", true);
        clock.SetTicks(300);  // 5 seconds in: its own time is over
        shortSplash.WaitForSplash();
        EXPECT_TRUE(shortSplash.IsSplashFinished());
        // A full three-second wait from 300 would end near 480, so staying under 320 shows that
        // the wait closed the splash almost at once.
        EXPECT_LT(clock.FakeClock::Ticks(), 320u);
    }
    // Built when the clock is already past 300, so its own end lies beyond 900. Setting the clock
    // back to 60 then leaves the three-second limit, 60 + 180 = 240, as the only end within reach.
    CSplashHandler longSplash(&mSuper, kSplash, 10.0, "", "", true);
    clock.SetTicks(60);
    clock.SetStep(30);
    // Any cursor other than the arrow will do: it lets the check below see that the wait put the
    // arrow back.
    CCursorUtil::SetTheCursor(1);
    longSplash.WaitForSplash();
    EXPECT_TRUE(longSplash.IsSplashFinished());
    const UInt32 after = clock.FakeClock::Ticks();
    EXPECT_GE(after, 240u);
    EXPECT_LT(after, 600u);
    EXPECT_EQ(CCursorUtil::sLastCursor, 0);  // the arrow again
    longSplash.WaitForSplash();              // finished: returns at once
    // With the step at 30 a single read of the clock would already break this limit, so a finished
    // handler must return without looking at the time.
    EXPECT_LT(clock.FakeClock::Ticks() - after, 5u);
}

TEST_F(Splash, TheWaitEndsAsSoonAsTheSplashClosesByItsOwnTime) {
    RunningClock clock(0);
    CSplashHandler splash(&mSuper, kSplash, 2.0, "", "", true);
    clock.SetTicks(150);  // its own time is over; the wait's own end is three seconds away
    // The wait pumps Qt while it sleeps: a timer that fires at every pump tells whether it slept on.
    bool pumpedAfterClosing = false;
    QTimer everyPump;
    // An interval of 0 makes the timer due at every turn of the Qt event loop, so one more pump
    // after the close would set the flag.
    everyPump.setInterval(0);
    QObject::connect(&everyPump, &QTimer::timeout, [&] { pumpedAfterClosing |= splash.IsSplashFinished(); });
    everyPump.start();
    splash.WaitForSplash();
    everyPump.stop();
    EXPECT_TRUE(splash.IsSplashFinished());
    EXPECT_FALSE(pumpedAfterClosing);
}

TEST_F(Splash, HoldingShiftKeepsTheWaitGoing) {
    RunningClock clock(0, 30);
    CSplashHandler splash(&mSuper, kSplash, 1.0, "", "", true);
    // Asking for the modifiers reads the running clock and so moves it by 30 as well. Shift is
    // down until 600, far past both the splash's own second and the three-second limit.
    UEventPump::SetModifierSource([&] { return clock.Ticks() < 600 ? EventModifiers(shiftKey) : 0; });
    splash.WaitForSplash();
    // The source holds a reference to the local clock, so it has to go before the test returns.
    UEventPump::SetModifierSource(nullptr);
    EXPECT_TRUE(splash.IsSplashFinished());
    EXPECT_GE(clock.FakeClock::Ticks(), 600u);
}

TEST_F(Splash, ShowsItsTextsCutToTwoHundredFiftyFiveBytes) {
    FakeClock clock;
    const std::string longVersion(300, 'v');
    CSplashHandler splash(&mSuper, kSplash, 2.0, longVersion, "Starting", true);
    const std::string shown = TextOf(splash.GetVersionPane());
    // Stops the test here on a wrong length, since the lines below index up to byte 254.
    ASSERT_EQ(shown.size(), 255u);
    EXPECT_EQ(shown.substr(0, 254), std::string(254, 'v'));
    // 0xC9 is the ellipsis in Mac OS Roman: 254 bytes of text and this one make the 255 a Str255
    // can hold.
    EXPECT_EQ(UInt8(shown[254]), 0xC9);
    EXPECT_EQ(TextOf(splash.GetMessagePane()), "Starting");
    splash.AppendSplashMessage(" the boards");
    EXPECT_EQ(TextOf(splash.GetMessagePane()), "Starting the boards");

    // A text ends at its first zero byte, and one of exactly 255 bytes fits whole and gets no
    // ellipsis.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"short", "short"}, {std::string("cut\0here", 8), "cut"}, {std::string(255, 'x'), std::string(255, 'x')}};
    for (const auto& [in, out] : cases) EXPECT_EQ(Ellipse255(in).ToString(), out);
}

TEST_F(Splash, IsDrawnWholeWhenItShowsWithNothingLeftForTheNextUpdate) {
    FakeClock clock;
    CSplashHandler splash(&mSuper, kSplash, 2.0, "2.1", "Starting", true);
    ASSERT_NE(splash.GetSplashWindow(), nullptr);
    // The test pumps no events after building the handler, so the drawing must have been done by
    // the time the constructor returned.
    EXPECT_FALSE(splash.GetSplashWindow()->HasUpdate());
}

TEST_F(Splash, TheAboutBoxClosesTheSplashAndStaysAMinute) {
    FakeClock clock(500);
    CSplashHandler splash(&mSuper, kSplash, 2.0, "2.1", "", true);
    // Counted while the splash is up: the same count afterwards means one window went and one
    // came.
    const size_t windows = LWindow::GetWindowList().size();
    splash.HandleAboutBox(kAbout);
    EXPECT_NE(splash.GetSplashWindow(), nullptr);
    EXPECT_EQ(LWindow::GetWindowList().size(), windows);  // the splash went before the About box came
    EXPECT_EQ(splash.GetSplashEndTicks(), 500u + 3600u);
    // The About box is a new window from another resource, yet it shows the version text given to
    // the constructor.
    EXPECT_EQ(TextOf(splash.GetVersionPane()), "2.1");
}

TEST_F(Splash, NoSplashIsShownWithoutAResourceOrATime) {
    CSplashHandler none(&mSuper, 0, 2.0, "", "", true);
    CSplashHandler instant(&mSuper, kSplash, 0.0, "", "", true);
    EXPECT_TRUE(none.IsSplashFinished());
    EXPECT_TRUE(instant.IsSplashFinished());
    EXPECT_EQ(instant.GetSplashWindow(), nullptr);
    try {
        // The handler had no splash so far; the failed start must throw and leave it finished,
        // with no half-started splash behind.
        instant.StartSplash(kNotASplash, 2.0);
        FAIL();
    } catch (const LException& e) {
        EXPECT_EQ(e.GetErrorCode(), err_NilPointer);
    }
    EXPECT_TRUE(instant.IsSplashFinished());
}
