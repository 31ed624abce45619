/*
 * Drives AInteractivePanel against fakes for the display, the device, the timer and the mouse.
 * Element events or raw reports go in through the panel, which decodes them into an InputState and
 * posts mouse events that FakeServices records with the fake time. The fakes share one FakeClock,
 * so the timed double click can be checked without waiting. FakeServices keeps plain pointers to
 * the timer and device it hands over; they are valid while the panel that owns those objects
 * lives.
 */
#include <gtest/gtest.h>

#include <deque>

#include "AException.h"
#include "AInteractivePanel.h"
#include "TestDigitizer.h"

namespace {

struct Posted {
    double time;
    float x, y;
    int buttons;
    bool button1, button2;
    // Compares each member exactly, floats and time included, so it suits posts at a set time such
    // as 0 or 1.0. Times summed from timer steps need EXPECT_NEAR instead.
    bool operator==(const Posted&) const = default;
};

// The test's clock: the click timer fires only when the test moves it on.
struct FakeClock {
    double now = 0;
};

class FakeTimer final : public APanelTimer {
public:
    // Holds a reference to the clock inside FakeServices, so the services have to outlive the
    // panel that owns this timer.
    explicit FakeTimer(FakeClock& clock) : mClock(clock) {}
    void Start(double interval) override {
        mInterval = interval;
        mDue = mClock.now + interval;
        mRunning = true;
    }
    void Stop() override { mRunning = false; }
    int Fd() const override { return -1; }
    void Acknowledge() override {}

    // Fires every tick due up to the given time, in order.
    void AdvanceTo(double time, AInteractivePanel& panel) {
        // mRunning is read again before each tick because the callback may stop the timer. The
        // small tolerance lets a tick through when repeated adding puts it just past the limit:
        // three steps of 0.1 sum to slightly more than 0.3.
        while (mRunning && mDue <= time + 1e-9) {
            // The clock stands at the tick's own due time during the callback, so a post made
            // there is stamped 0.1 or 0.2 and not with the time being advanced to. The next due
            // time is set before the callback, so a Start or Stop made inside it is not
            // overwritten.
            mClock.now = mDue;
            mDue += mInterval;
            panel.TimerCallBack();
        }
        mClock.now = time;
    }
    bool IsRunning() const { return mRunning; }

private:
    FakeClock& mClock;
    double mInterval = 0, mDue = 0;
    bool mRunning = false;
};

class FakeDevice final : public HidInputDevice {
public:
    std::deque<std::vector<std::uint8_t>> reports;
    bool gone = false;
    int Fd() const override { return 7; }
    HidReadResult ReadReport(std::vector<std::uint8_t>& report) override {
        // Queued reports are handed out before a departure is told, so a device can be marked gone
        // and still deliver what it had sent.
        if (!reports.empty()) {
            report = reports.front();
            reports.pop_front();
            return HidReadResult::Report;
        }
        return gone ? HidReadResult::Gone : HidReadResult::NoData;
    }
};

// Stands in for the system around the panel. Each flag makes one setup step fail, either by an
// exception or by a null result, and has to be set before the panel is constructed because the
// panel does its setup there.
class FakeServices final : public APanelServices {
public:
    APanelRect rect{0, 0, 1024, 768};
    std::vector<std::uint8_t> descriptor = TestDigitizer::kDescriptor;
    bool displayFails = false, descriptorFails = false, openFails = false, openGivesNothing = false, noTimer = false;
    FakeClock clock;
    FakeTimer* timer = nullptr;
    FakeDevice* device = nullptr;
    std::vector<Posted> posted;

    APanelRect DisplayBounds(std::uint32_t) override {
        if (displayFails) throw AOsException(kIOReturnError, "");
        return rect;
    }
    std::vector<std::uint8_t> DeviceDescriptor(const HidDeviceIdentity&) override {
        if (descriptorFails) throw AOsException(2, "");
        return descriptor;
    }
    std::unique_ptr<HidInputDevice> OpenDevice(const HidDeviceIdentity&) override {
        if (openFails) throw AOsException(13, "");
        if (openGivesNothing) return nullptr;
        auto made = std::make_unique<FakeDevice>();
        // Ownership passes to the caller with the return; this pointer stays behind so that a test
        // can queue reports or mark the device gone.
        device = made.get();
        return made;
    }
    std::unique_ptr<APanelTimer> MakeTimer() override {
        if (noTimer) return nullptr;
        auto made = std::make_unique<FakeTimer>(clock);
        timer = made.get();
        return made;
    }
    void PostMouseEvent(float x, float y, int buttons, bool button1, bool button2) override {
        posted.push_back({clock.now, x, y, buttons, button1, button2});
    }
};

struct InteractivePanelInUse : ::testing::Test {
    // Declared before the panel so that it is destroyed after it; the panel's timer refers to the
    // clock in here.
    FakeServices services;
    std::unique_ptr<AInteractivePanel> panel;
    void SetUp() override {
        panel = std::make_unique<AInteractivePanel>(services, HidDeviceIdentity{}, 1);
        // A fatal failure in SetUp keeps the test body from running, so the tests may use the
        // panel, timer and device without checking them again.
        ASSERT_TRUE(panel->IsInitialized()) << panel->GetErrorMessage();
    }
    // Decodes the whole batch before one cursor update, as for the fields of a single report. Two
    // moves that should be judged apart need two calls.
    void Feed(std::initializer_list<HidElementEvent> events) {
        for (const HidElementEvent& event : events) panel->ProcessIOHIDElementValue(event);
        panel->UpdateCursorState();
    }
};

TEST(InteractivePanel, DecodesEachFormatsCookies) {
    FakeServices services;
    // Cookies 11 to 14 carry single bytes: 0x34 and then 0x12 give x = 0x1234, and 0x1FF counts as
    // 0xFF. Cookie 12 replaces what lies above the low byte, so 0x12345 followed by 0x01 becomes
    // 0x0145. Cookies 8 to 10 depend on the current format: in format 3 they are buttons, while in
    // format 2 cookies 8 and 9 are the position. Cookie 5 switches from format 3 back to 2, which
    // is why the 77 that follows on cookie 8 lands in x.
    const struct {
        const char* what;
        std::vector<HidElementEvent> events;
        InputState state;
        std::int32_t format;
    } cases[] = {
        {"format 1 x bytes", {{11, 0x34}, {12, 0x12}}, {0x1234, 0, false, false, false}, 1},
        {"format 1 y bytes", {{13, 0x1FF}, {14, 0x0102}}, {0, 0x2FF, false, false, false}, 1},
        {"format 1 code 9", {{15, 7}, {15, 9}}, {0, 0, false, true, false}, 1},
        {"format 1 code 17", {{15, 17}}, {0, 0, false, false, true}, 1},
        {"format 1 other code", {{15, 7}, {15, 8}}, {0, 0, false, false, false}, 1},
        {"format 2", {{8, 9500}, {9, 19000}, {5, 1}, {6, 3}, {7, 1}, {7, 0}}, {9500, 19000, true, true, false}, 2},
        {"format 3 buttons on 8 to 10",
         {{18, 100}, {19, 200}, {8, 1}, {9, 1}, {10, 1}},
         {100, 200, true, true, true},
         3},
        {"cookie 11 ignored in format 3", {{18, 0x1234}, {11, 0x99}}, {0x1234, 0, false, false, false}, 3},
        {"cookie 12 clears the high bits", {{18, 0x12345}, {12, 0x01}}, {0x145, 0, false, false, false}, 1},
        {"cookie 10 outside format 3", {{10, 1}}, {0, 0, false, false, false}, 0},
        {"a cookie of no format", {{3, 1}, {20, 5}}, {0, 0, false, false, false}, 0},
        {"format 2 switches back from 3", {{18, 5}, {5, 1}, {8, 77}}, {77, 0, true, false, false}, 2},
    };
    for (const auto& c : cases) {
        // Each case gets a new panel, since the format and state left by one case would change how
        // the next one's cookies are read.
        AInteractivePanel panel(services, HidDeviceIdentity{}, 1);
        for (const HidElementEvent& event : c.events) panel.ProcessIOHIDElementValue(event);
        const InputState& s = panel.State();
        EXPECT_EQ(s.x, c.state.x) << c.what;
        EXPECT_EQ(s.y, c.state.y) << c.what;
        EXPECT_EQ(s.button1, c.state.button1) << c.what;
        EXPECT_EQ(s.button2, c.state.button2) << c.what;
        EXPECT_EQ(s.button3, c.state.button3) << c.what;
        EXPECT_EQ(panel.Format(), c.format) << c.what;
    }
}

TEST(InteractivePanel, MapsOntoItsDisplayClampingTheFarEdges) {
    // The rect is an origin and a size, and a position is scaled to the size before the origin is
    // added. In format 2, 9500 is half of 19000 and gives 512 of 1024; in format 3, 13304 is half
    // the x range and gives 1024 + 400 = 1424. Full scale would land one past the edge, so 768
    // becomes 767. In format 1, 0x2C24 and 0x2198 reach the far corner, 639 and 100 + 479 = 579.
    const struct {
        const char* what;
        APanelRect rect;
        std::vector<HidElementEvent> events;
        float x, y;
    } cases[] = {
        {"format 2, y at full scale", {0, 0, 1024, 768}, {{8, 9500}, {9, 19000}}, 512, 767},
        {"negative x is a huge one", {0, 0, 1024, 768}, {{8, -1}, {9, 9500}}, 1023, 384},
        {"format 3 on a second screen", {1024, 0, 800, 600}, {{18, 13304}, {19, 10640}}, 1424, 300},
        {"format 1 at full scale", {0, 100, 640, 480}, {{11, 0x24}, {12, 0x2C}, {13, 0x98}, {14, 0x21}}, 639, 579},
    };
    for (const auto& c : cases) {
        FakeServices services;
        services.rect = c.rect;
        AInteractivePanel panel(services, HidDeviceIdentity{}, 1);
        for (const HidElementEvent& event : c.events) panel.ProcessIOHIDElementValue(event);
        panel.UpdateCursorState();
        ASSERT_EQ(services.posted.size(), 1u) << c.what;
        EXPECT_EQ(services.posted[0], (Posted{0, c.x, c.y, 2, false, false})) << c.what;
    }
}

// The third button stays held to the end here. Releasing it would start the double click, during
// which pen input posts nothing, and the later counts would not hold.
TEST_F(InteractivePanelInUse, PostsOnlyWhenPositionOrTheFirstTwoButtonsChange) {
    panel->UpdateCursorState();
    EXPECT_TRUE(services.posted.empty()) << "no report yet";
    // The first position is posted; the same x again changes nothing, so the count stays at one
    // after the next two feeds.
    Feed({{8, 9500}, {9, 9500}});
    Feed({{8, 9500}});
    Feed({{7, 1}});  // the third button alone is never posted
    EXPECT_EQ(services.posted.size(), 1u);
    Feed({{5, 1}});
    Feed({{6, 1}});
    ASSERT_EQ(services.posted.size(), 3u);
    EXPECT_EQ(services.posted[2], (Posted{0, 512, 384, 2, true, true}));
}

TEST_F(InteractivePanelInUse, ReleasingTheThirdButtonPlaysADoubleClickATenthOfASecondApart) {
    Feed({{8, 9500}, {9, 9500}});
    Feed({{7, 1}});
    // Drops the post for the pen's position, so that the indexes below count from the first click
    // event.
    services.posted.clear();
    Feed({{7, 0}});
    EXPECT_TRUE(services.posted.empty()) << "the release itself posts nothing";
    ASSERT_TRUE(services.timer->IsRunning());

    services.timer->AdvanceTo(0.05, *panel);
    // Half an interval has passed: the first press comes with the first tick at 0.1 and not at the
    // release.
    EXPECT_TRUE(services.posted.empty());
    Feed({{8, 100}, {5, 1}});  // pen input meanwhile is decoded but moves nothing
    services.timer->AdvanceTo(1.0, *panel);
    const std::vector<Posted> expected = {
        {0.1, 512, 384, 1, true, false},
        {0.2, 512, 384, 1, false, false},
        {0.3, 512, 384, 1, true, false},
        {0.4, 512, 384, 1, false, false},
    };
    ASSERT_EQ(services.posted.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(services.posted[i].time, expected[i].time, 1e-9) << i;
        EXPECT_EQ(services.posted[i].button1, expected[i].button1) << i;
        EXPECT_EQ(services.posted[i].x, expected[i].x) << i;
    }
    EXPECT_FALSE(services.timer->IsRunning()) << "at rest the timer is off";
    EXPECT_EQ(panel->State().x, 100);

    // The press decoded during playback was held back, and it is posted with this update. The
    // position is again 512, 384, so button 1 is what differs from the last click event.
    Feed({{8, 9500}});
    ASSERT_EQ(services.posted.size(), 5u);
    EXPECT_EQ(services.posted[4], (Posted{1.0, 512, 384, 2, true, false}));
}

TEST_F(InteractivePanelInUse, ListensToTheDigitizersControlsAndReadsItsReports) {
    // Cookies 1 and 2 are collections and 4 is constant padding, so the panel listens to the six
    // that remain.
    EXPECT_EQ(panel->Inputs().mCookies, (std::vector<std::uint32_t>{3, 5, 6, 7, 8, 9}));
    EXPECT_EQ(panel->Inputs().mValues.size(), 6u);
    // Both reports wait before the one callback. The panel has to update the cursor after each
    // report; updating once after the last would leave no trace of the press.
    services.device->reports = {TestDigitizer::Report(9500, 19000, true), TestDigitizer::Report(9500, 19000)};
    EXPECT_TRUE(panel->MyIOHIDCallback());
    ASSERT_EQ(services.posted.size(), 2u) << "a press and release read in one wake both count";
    EXPECT_EQ(services.posted[0], (Posted{0, 512, 767, 2, true, false}));
    EXPECT_EQ(services.posted[1], (Posted{0, 512, 767, 2, false, false}));

    services.device->gone = true;
    // False tells the caller that the device has left, and the descriptor turns from the fake's 7
    // to -1, so there is nothing more to wait on.
    EXPECT_FALSE(panel->MyIOHIDCallback());
    EXPECT_EQ(panel->DeviceFd(), -1);
}

// The constructor does not throw when a step fails: it leaves the panel uninitialized with the
// text of that step, even where the underlying exception had an empty text.
TEST(InteractivePanel, KeepsTheTextOfTheStepThatFailed) {
    const struct {
        const char* text;
        void (*arrange)(FakeServices&);
    } cases[] = {
        {"Can't get display info", [](FakeServices& s) { s.displayFails = true; }},
        {"Error getting device properties", [](FakeServices& s) { s.descriptorFails = true; }},
        {"Error getting device properties",
         [](FakeServices& s) {
             // Opens a collection and never closes it. A descriptor that can be fetched but not
             // parsed gives the same text as one that cannot be fetched.
             s.descriptor = {0xA1, 0x01};
         }},
        {"Error opening HID device interface", [](FakeServices& s) { s.openFails = true; }},
        {"Cannot create HID device interface", [](FakeServices& s) { s.openGivesNothing = true; }},
        {"Can't create timer", [](FakeServices& s) { s.noTimer = true; }},
    };
    for (const auto& c : cases) {
        FakeServices services;
        c.arrange(services);
        AInteractivePanel panel(services, HidDeviceIdentity{}, 1);
        EXPECT_FALSE(panel.IsInitialized()) << c.text;
        EXPECT_EQ(panel.GetErrorMessage(), c.text);
    }
}

}  // namespace
