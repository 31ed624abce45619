// The remote-desktop portal's poster against tools/fake-portal on a private
// bus: what the session is asked for, what each post sends, and when the
// desktop or the user says no.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <fstream>
#include <sstream>

#include "EventPoster.h"
#include "FakePortalProcess.h"
#include "PrivateBus.h"
#include "SystemPosters.h"
#include "TempFolder.h"

namespace {

// Two monitors side by side: 1024x768 at the left, 800x600 at its right.
const std::vector<std::string> kTwoMonitors = {"--stream", "44,0,0,1024,768", "--stream", "45,1024,0,800,600"};

class PortalPoster : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "platform_input_portal_tests";
        static char* argv[] = {name, nullptr};
        static QCoreApplication app(argc, argv);
    }
    void SetUp() override {
        if (mBus.Address().isEmpty()) GTEST_SKIP() << "dbus-daemon is not available";
    }
    void StartPortal(const std::vector<std::string>& options = kTwoMonitors) {
        mPortal = std::make_unique<AppTest::FakePortalProcess>(FAKE_PORTAL, mBus.Address(), mLog, options);
        ASSERT_TRUE(mPortal->IsReady());
    }
    std::unique_ptr<AEventPoster> Open(bool& offered, std::string& whyNot, Point mainOrigin = Point{0, 0}) {
        return EventPosting::OpenPortalPoster(mainOrigin, mBus.Address().toStdString(), offered, whyNot);
    }
    // The calls the portal got, one a line, with the session's path left out.
    std::vector<std::string> Calls() const {
        std::vector<std::string> calls;
        std::ifstream log(mLog);
        for (std::string line; std::getline(log, line);) {
            const std::string::size_type session = line.find(" /org/freedesktop/portal/desktop/session/");
            if (session != std::string::npos) line.erase(session, line.find(' ', session + 1) - session);
            calls.push_back(line);
        }
        return calls;
    }
    // Waits until the portal got as many calls.
    std::vector<std::string> CallsOnceThere(std::size_t count) const {
        for (int tries = 0; tries < 500 && Calls().size() < count; ++tries) QCoreApplication::processEvents();
        for (int tries = 0; tries < 500 && Calls().size() < count; ++tries) usleep(10000);
        return Calls();
    }

    AppTest::PrivateBus mBus;
    TempFolder mFolder{"corvane-portal"};
    std::string mLog = mFolder / "calls";
    std::unique_ptr<AppTest::FakePortalProcess> mPortal;
};

const std::vector<std::string> kSetUp = {"CreateSession", "SelectDevices types=3", "SelectSources types=1 multiple=1",
                                         "Start"};

std::vector<std::string> Then(std::vector<std::string> calls, const std::vector<std::string>& more) {
    calls.insert(calls.end(), more.begin(), more.end());
    return calls;
}

}  // namespace

TEST_F(PortalPoster, MovesClicksAndTypesInTheSessionTheUserAllowed) {
    StartPortal();
    bool offered = false;
    std::string whyNot;
    std::unique_ptr<AEventPoster> poster = Open(offered, whyNot, Point{0, 100});
    ASSERT_NE(poster, nullptr) << whyNot;
    EXPECT_TRUE(offered);
    EXPECT_EQ(Calls(), kSetUp);

    poster->MoveTo(10, 20);   // main display's (10, 20) is the desktop's (110, 20), on the left monitor
    poster->MoveTo(1000, 5);  // on the right one
    poster->MoveTo(-500, 900);
    poster->SetButton(1, true);
    poster->SetButton(2, false);
    poster->PostKey(121, true);  // Page Down
    poster->PostKey(255, true);  // no key: nothing posted
    EXPECT_EQ(CallsOnceThere(kSetUp.size() + 6),
              Then(kSetUp, {"NotifyPointerMotionAbsolute 44 110 20", "NotifyPointerMotionAbsolute 45 76 5",
                            "NotifyPointerMotionAbsolute 44 0 767", "NotifyPointerButton 272 1",
                            "NotifyPointerButton 273 0", "NotifyKeyboardKeycode 109 1"}));
    EXPECT_EQ(poster->GetMouse().h, -500);
    EXPECT_EQ(poster->GetMouse().v, 900);
    EXPECT_TRUE(poster->IsButtonDown());

    poster.reset();
    EXPECT_EQ(CallsOnceThere(kSetUp.size() + 7).back(), "Close");
}

TEST_F(PortalPoster, PostersShareOneSessionTheUserIsAskedForOnce) {
    StartPortal();
    bool offered = false;
    std::string whyNot;
    std::unique_ptr<AEventPoster> pointer = Open(offered, whyNot);
    std::unique_ptr<AEventPoster> keys = Open(offered, whyNot);
    ASSERT_NE(pointer, nullptr);
    ASSERT_NE(keys, nullptr);
    pointer.reset();
    keys->PostKey(53, false);  // Escape
    EXPECT_EQ(CallsOnceThere(kSetUp.size() + 1), Then(kSetUp, {"NotifyKeyboardKeycode 1 0"}));
    keys.reset();
    EXPECT_EQ(CallsOnceThere(kSetUp.size() + 2).back(), "Close");
}

TEST_F(PortalPoster, ANoFromTheUserOrThePortalOpensNothing) {
    struct SCase {
        std::vector<std::string> options;
        bool offered;
        const char* why;
    };
    const SCase cases[] = {
        {Then(kTwoMonitors, {"--answer", "1"}), true, "the user did not allow it"},
        {Then(kTwoMonitors, {"--answer", "2"}), true, "the desktop refused it"},
        {Then(kTwoMonitors, {"--grant", "2"}), true, "no pointer, keyboard or monitor"},
        {{}, true, "no pointer, keyboard or monitor"},
        {Then(kTwoMonitors, {"--devices", "2"}), false, "offers no pointer and keyboard"},
        {Then(kTwoMonitors, {"--no-screencast"}), false, "offers no remote-desktop portal"},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.why);
        std::remove(mLog.c_str());
        StartPortal(test.options);
        bool offered = !test.offered;
        std::string whyNot;
        EXPECT_EQ(Open(offered, whyNot), nullptr);
        EXPECT_EQ(offered, test.offered);
        EXPECT_NE(whyNot.find(test.why), std::string::npos) << whyNot;
        // A session that was made is closed again.
        if (test.offered) {
            EXPECT_EQ(CallsOnceThere(kSetUp.size() + 1).back(), "Close");
        }
        mPortal.reset();
    }
    bool offered = true;
    std::string whyNot;
    EXPECT_EQ(Open(offered, whyNot), nullptr) << "no portal on the bus";
    EXPECT_FALSE(offered);
}

// In a Wayland session the portal comes first; /dev/uinput is tried only where the desktop has none, never
// after the user said no.
TEST_F(PortalPoster, AWaylandSessionPostsThroughThePortalWhereTheDesktopOffersIt) {
    setenv("WAYLAND_DISPLAY", "wayland-portal-test", 1);
    setenv("DBUS_SESSION_BUS_ADDRESS", mBus.Address().toStdString().c_str(), 1);
    std::string whyNot;
    {
        StartPortal();
        std::unique_ptr<AEventPoster> poster = EventPosting::OpenSystemPoster(Point{0, 0}, whyNot);
        ASSERT_NE(poster, nullptr) << whyNot;
        poster->MoveTo(3, 4);
        EXPECT_EQ(CallsOnceThere(kSetUp.size() + 1), Then(kSetUp, {"NotifyPointerMotionAbsolute 44 3 4"}));
    }
    mPortal.reset();
    StartPortal(Then(kTwoMonitors, {"--answer", "1"}));
    EXPECT_EQ(EventPosting::OpenSystemPoster(Point{0, 0}, whyNot), nullptr);
    EXPECT_NE(whyNot.find("remote-desktop portal: the user did not allow it"), std::string::npos) << whyNot;
    EXPECT_EQ(whyNot.find("uinput"), std::string::npos) << whyNot;
    mPortal.reset();
    if (EventPosting::OpenSystemPoster(Point{0, 0}, whyNot) == nullptr) {
        EXPECT_NE(whyNot.find("offers no remote-desktop portal"), std::string::npos) << whyNot;
        EXPECT_NE(whyNot.find("/dev/uinput"), std::string::npos) << whyNot;
    }
    unsetenv("WAYLAND_DISPLAY");
}

// Whoever owns the portal's name on the bus may answer anything: an answer of another form than the portal
// documents opens nothing and says what was wrong, and a session that is not ours is never posted into.
TEST_F(PortalPoster, AMalformedAnswerOpensNothingAndSaysWhatWasWrong) {
    struct SCase {
        std::vector<std::string> options;
        const char* why;
    };
    const SCase cases[] = {
        {{"--malformed", "streams-a(ii)"}, "streams are of type a(ii), not a(ua{sv})"},
        {{"--malformed", "streams-aau"}, "streams are of type aau, not a(ua{sv})"},
        {{"--malformed", "size-iii"}, "no stream with a place"},
        {{"--malformed", "response-s"}, "answered with values of type (s), not (ua{sv})"},
        {Then(kTwoMonitors, {"--session-handle", "/org/freedesktop/portal/desktop/session/1_1/corvane"}),
         "a session that is not ours"},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.why);
        std::remove(mLog.c_str());
        StartPortal(test.options);
        bool offered = false;
        std::string whyNot;
        EXPECT_EQ(Open(offered, whyNot), nullptr);
        EXPECT_NE(whyNot.find(test.why), std::string::npos) << whyNot;
        mPortal.reset();
    }
}

// Monitors far out in the 32-bit frame, as large as it allows, still take the pointer to their nearest place.
TEST_F(PortalPoster, AHugeStreamFarOutTakesThePointerWithoutOverflow) {
    StartPortal({"--stream", "44,2000000000,-2147483648,2000000000,2147483647"});
    bool offered = false;
    std::string whyNot;
    std::unique_ptr<AEventPoster> poster = Open(offered, whyNot);
    ASSERT_NE(poster, nullptr) << whyNot;
    poster->MoveTo(2147483647, 2147483647);
    poster->MoveTo(0, -2147483647 - 1);
    poster->MoveTo(-2147483647 - 1, 2147483647);  // farther from it than 64 bits can square
    EXPECT_EQ(CallsOnceThere(kSetUp.size() + 3),
              Then(kSetUp, {"NotifyPointerMotionAbsolute 44 147483647 2147483646", "NotifyPointerMotionAbsolute 44 0 0",
                            "NotifyPointerMotionAbsolute 44 0 2147483646"}));
}
