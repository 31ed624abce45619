// One Corvane per session, as a presenter meets it: starting Corvane again,
// with a lesson or with nothing, gives the running Corvane the lesson or
// brings its window forward, and the second start ends.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>

#include "PrivateBus.h"
#include "ProgramRun.h"
#include "TempFolder.h"
#include "XSession.h"

namespace {

using namespace ProgramTest;

class SingleInstance : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HavePrograms({"Xvfb", "openbox", "xdotool", "xprop", "xmessage", "dbus-daemon"}))
            GTEST_SKIP() << "tools/setup-debian installs the X tools and dbus-daemon";
        ASSERT_TRUE(mSession.Ready()) << "no X server with a window manager";
        ASSERT_FALSE(mBus.Address().isEmpty()) << "no session bus of our own";
        std::filesystem::create_directories(mFolder.Path() / "home" / "config");
    }
    // The session's display and bus, a private home.
    std::vector<std::string> Environment() const {
        return mSession.ProgramEnvironment(mFolder.Path() / "home", mBus.Address().toStdString());
    }
    // A start of Corvane from inside inFolder, its output kept in a folder named for it.
    std::unique_ptr<RunningProgram> StartIn(const std::filesystem::path& inFolder, const std::string& inName,
                                            const std::string& inArguments) {
        const std::filesystem::path output = mFolder.Path() / inName;
        std::filesystem::create_directories(output);
        const std::string line = "cd '" + inFolder.string() + "' && exec '" CORVANE_PATH "' " + inArguments;
        return std::make_unique<RunningProgram>(std::vector<std::string>{"/bin/sh", "-c", line}, Environment(), output);
    }
    std::string ActiveWindow() const {
        std::string id = mSession.Output("xdotool getactivewindow");
        while (!id.empty() && (id.back() == '\n' || id.back() == ' ')) id.pop_back();
        return id;
    }

    XSession mSession;
    AppTest::PrivateBus mBus;
    TempFolder mFolder{"corvane-single-test"};
};

TEST_F(SingleInstance, ASecondStartHandsItsLessonToTheFirstOrBringsItForwardAndEnds) {
    const std::filesystem::path lessons = mFolder.Path() / "lessons";
    std::filesystem::create_directories(lessons);
    std::filesystem::copy_file(CORVANE_TEST_DATA "/document/two-snapshots.tvfl", lessons / "lesson1.tvfl");
    auto first = StartIn(mFolder.Path(), "first", "");
    ASSERT_TRUE(first->Started());
    const std::string untitled = mSession.WaitForWindow("Untitled.*", std::chrono::seconds(20));
    ASSERT_FALSE(untitled.empty()) << first->ErrorSoFar();

    // Named relative to where the second start stands.
    auto second = StartIn(lessons, "second", "lesson1.tvfl");
    const SRun handed = second->Finish(std::chrono::seconds(20));
    EXPECT_FALSE(handed.stopped) << "the second start kept running";
    EXPECT_EQ(handed.exitCode, 0) << handed.err;
    const std::string lesson = mSession.WaitForWindow("lesson1.*", std::chrono::seconds(10));
    ASSERT_FALSE(lesson.empty()) << "the first did not open the lesson: " << first->ErrorSoFar();
    EXPECT_EQ(mSession.Output("xdotool search --onlyvisible --name 'Untitled|lesson1' | wc -l"), "1\n")
        << "one window: the lesson took the untitled document's place";

    // Another program in front, then Corvane started with nothing to open.
    std::filesystem::create_directories(mFolder.Path() / "other");
    RunningProgram other({"xmessage", "-geometry", "1200x700+0+0", "in front"},
                         EnvironmentWith({{"DISPLAY", mSession.Display()}}), mFolder.Path() / "other");
    const std::string front = mSession.WaitForWindow("xmessage", std::chrono::seconds(10));
    ASSERT_FALSE(front.empty());
    mSession.Output("xdotool windowactivate --sync " + front);
    ASSERT_EQ(ActiveWindow(), front);
    auto third = StartIn(mFolder.Path(), "third", "");
    const SRun raised = third->Finish(std::chrono::seconds(20));
    EXPECT_FALSE(raised.stopped);
    EXPECT_EQ(raised.exitCode, 0) << raised.err;
    std::string active;
    for (int i = 0; i < 50 && (active = ActiveWindow()) != lesson; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(active, lesson) << "the lesson's window did not come forward";

    // A file that is not there is refused by the running copy, and the second start says so.
    auto missing = StartIn(lessons, "missing", "no-such-lesson.tvfl");
    const SRun refused = missing->Finish(std::chrono::seconds(20));
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find((lessons / "no-such-lesson.tvfl").string()), std::string::npos) << refused.err;
    EXPECT_FALSE(first->Exited()) << "the first copy runs on";
}

// Any program of the session may take Corvane's name first: a start then opens its lesson itself rather than
// hand it to that program, and says why.
TEST_F(SingleInstance, AStartOpensItsLessonItselfWhenAnotherProgramHoldsTheName) {
    static int argc = 1;
    static char name[] = "app_program_tests";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr) static QCoreApplication app(argc, argv);
    const std::filesystem::path lessons = mFolder.Path() / "lessons";
    std::filesystem::create_directories(lessons);
    std::filesystem::copy_file(CORVANE_TEST_DATA "/document/two-snapshots.tvfl", lessons / "lesson1.tvfl");
    QDBusConnection squatter = QDBusConnection::connectToBus(mBus.Address(), "squatter");
    ASSERT_TRUE(squatter.registerService("org.corvane.Corvane"));

    auto start = StartIn(lessons, "start", "lesson1.tvfl");
    ASSERT_TRUE(start->Started());
    EXPECT_FALSE(mSession.WaitForWindow("lesson1.*", std::chrono::seconds(20)).empty())
        << "the lesson was not opened: " << start->ErrorSoFar();
    const std::string said = start->ErrorSoFar();
    EXPECT_NE(said.find("the name org.corvane.Corvane on the session bus is held by"), std::string::npos) << said;
    EXPECT_NE(said.find("not by this Corvane; what was named opens in this Corvane instead"), std::string::npos)
        << said;
    EXPECT_FALSE(start->Exited()) << "the start ended as if it had handed the lesson over";
    QDBusConnection::disconnectFromBus("squatter");
}

}  // namespace
