// The session ends with Corvane running, as at logout or shutdown: a TERM ends
// it at once, even with a question up, the unsaved lesson written to its
// file, and the next start opens it again; a lesson this Corvane wrote then
// opens unchanged, and opening another in its place asks nothing.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "PrivateBus.h"
#include "ProgramRun.h"
#include "TempFolder.h"
#include "Unwritable.h"
#include "XSession.h"

namespace {

using namespace ProgramTest;

std::string FileBytes(const std::filesystem::path& inPath) {
    std::ifstream in(inPath, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SessionEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HavePrograms({"Xvfb", "openbox", "xdotool", "xprop", "dbus-daemon", "gdbus"}))
            GTEST_SKIP() << "tools/setup-debian installs the X tools, dbus-daemon and gdbus";
        ASSERT_TRUE(mSession.Ready()) << "no X server with a window manager";
        ASSERT_FALSE(mBus.Address().isEmpty()) << "no session bus of our own";
        std::filesystem::create_directories(mFolder.Path() / "home" / "config");
        std::filesystem::create_directories(mLessons);
    }
    // A start of Corvane in the lessons folder, its output kept in a folder named for it.
    std::unique_ptr<RunningProgram> Start(const std::string& inName, const std::string& inArguments) {
        const std::filesystem::path output = mFolder.Path() / inName;
        std::filesystem::create_directories(output);
        const std::string line = "cd '" + mLessons.string() + "' && exec '" CORVANE_PATH "' " + inArguments;
        return std::make_unique<RunningProgram>(
            std::vector<std::string>{"/bin/sh", "-c", line},
            mSession.ProgramEnvironment(mFolder.Path() / "home", mBus.Address().toStdString()), output);
    }
    // Whether a question (a dialog window of Corvane's) shows within inLimit; the splash, a plain window of
    // the same name, is no question.
    bool WaitForQuestion(std::chrono::milliseconds inLimit) const {
        const auto deadline = std::chrono::steady_clock::now() + inLimit;
        const std::string types =
            "for w in $(xdotool search --onlyvisible --name '^Corvane$'); do xprop -id $w _NET_WM_WINDOW_TYPE; done";
        while (mSession.Output(types).find("_NET_WM_WINDOW_TYPE_DIALOG") == std::string::npos) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return true;
    }
    // A method of the running Corvane called over the session bus, not waited for.
    void CallInBackground(const std::string& inMethod) const {
        mSession.Output("DBUS_SESSION_BUS_ADDRESS='" + mBus.Address().toStdString() +
                        "' timeout 60 gdbus call --session --dest org.corvane.Corvane --object-path "
                        "/org/corvane/Corvane --method org.corvane.Corvane." +
                        inMethod + " >/dev/null 2>&1 &");
    }
    // TERM, as the session sends it; the run must end by itself well before the limit.
    static SRun EndSession(RunningProgram& inProgram) {
        kill(inProgram.Pid(), SIGTERM);
        return inProgram.Finish(std::chrono::seconds(30));
    }

    XSession mSession;
    AppTest::PrivateBus mBus;
    TempFolder mFolder{"corvane-session-end-test"};
    const std::filesystem::path mLessons = mFolder.Path() / "lessons";
};

TEST_F(SessionEnd, ATermWritesTheUnsavedLessonAndQuitsAndTheNextStartOpensIt) {
    // Written with another board than this session's: its board becomes a snapshot, an unsaved change.
    const std::filesystem::path lesson = mLessons / "lesson.tvfl";
    std::filesystem::copy_file(CORVANE_TEST_DATA "/document/two-snapshots.tvfl", lesson);
    std::filesystem::copy_file(CORVANE_TEST_DATA "/document/two-snapshots.tvfl", mLessons / "other.tvfl");
    const std::string before = FileBytes(lesson);

    auto first = Start("first", "lesson.tvfl");
    ASSERT_FALSE(mSession.WaitForWindow("lesson.*", std::chrono::seconds(20)).empty()) << first->ErrorSoFar();
    // Another lesson handed over: the question about the unsaved one is up when the session ends.
    auto handing = Start("handing", "other.tvfl");
    ASSERT_TRUE(WaitForQuestion(std::chrono::seconds(20)))
        << "no question about the unsaved lesson: " << first->ErrorSoFar();
    const SRun ended = EndSession(*first);
    ASSERT_FALSE(ended.stopped) << "TERM did not end Corvane: " << ended.err;
    EXPECT_EQ(ended.exitCode, 0) << ended.err;
    EXPECT_NE(FileBytes(lesson), before) << "the unsaved change was not written";
    // The start that handed the other lesson over hears that it was not taken, and ends.
    handing->Finish(std::chrono::seconds(30));

    auto second = Start("second", "");
    ASSERT_FALSE(mSession.WaitForWindow("lesson.*", std::chrono::seconds(20)).empty())
        << "the next start did not open the lesson again: " << second->ErrorSoFar();
    // Opened as this Corvane wrote it, it is unchanged: another lesson takes its place without a question.
    auto replacing = Start("replacing", "other.tvfl");
    EXPECT_FALSE(mSession.WaitForWindow("other.*", std::chrono::seconds(20)).empty())
        << "opening another lesson stopped at a question: " << second->ErrorSoFar();
    const SRun endedAgain = EndSession(*second);
    EXPECT_FALSE(endedAgain.stopped) << endedAgain.err;
    EXPECT_EQ(endedAgain.exitCode, 0) << endedAgain.err;
}

// A dialog up (the preferences, opened from the bus) gives up as a question does.
TEST_F(SessionEnd, ATermEndsCorvaneWithADialogUpAndWritesTheUnsavedLesson) {
    const std::filesystem::path lesson = mLessons / "lesson.tvfl";
    std::filesystem::copy_file(CORVANE_TEST_DATA "/document/two-snapshots.tvfl", lesson);
    const std::string before = FileBytes(lesson);
    auto run = Start("run", "lesson.tvfl");
    ASSERT_FALSE(mSession.WaitForWindow("lesson.*", std::chrono::seconds(20)).empty()) << run->ErrorSoFar();
    CallInBackground("Preferences");
    ASSERT_FALSE(mSession.WaitForWindow("Preferences.*", std::chrono::seconds(20)).empty()) << run->ErrorSoFar();
    const SRun ended = EndSession(*run);
    ASSERT_FALSE(ended.stopped) << "TERM did not end Corvane: " << ended.err;
    EXPECT_EQ(ended.exitCode, 0) << ended.err;
    EXPECT_NE(FileBytes(lesson), before) << "the unsaved change was not written";
}

// The lesson's own file cannot be replaced when the session ends (its folder cannot be written, or the lesson
// is read-only): the change goes into a copy among the recovered documents, the lesson's file stays as it was,
// and the next start opens the copy and says where the change is and why.
TEST_F(SessionEnd, ATermWithTheLessonUnwritableKeepsTheChangeAndTheNextStartOpensIt) {
    const std::filesystem::path lesson = mLessons / "lesson.tvfl";
    const std::filesystem::path copy =
        mFolder.Path() / "home" / "config" / "Corvane" / "Recovered Documents" / "lesson.tvfl";
    const struct Case {
        const char* what;
        std::filesystem::path locked;
        bool readOnly;
    } cases[] = {
        {"the lessons folder cannot be written", mLessons, false},
        {"the lesson is read-only", lesson, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts as a first run: no preferences, no recovered copies.
        std::filesystem::remove_all(mFolder.Path() / "home" / "config" / "Corvane");
        std::filesystem::remove(lesson);
        std::filesystem::copy_file(CORVANE_TEST_DATA "/document/two-snapshots.tvfl", lesson);
        if (c.readOnly) std::filesystem::permissions(lesson, std::filesystem::perms(0444));
        const std::string before = FileBytes(lesson);
        auto first = Start(std::string("first-") + (c.readOnly ? "read-only" : "folder"), "lesson.tvfl");
        ASSERT_FALSE(mSession.WaitForWindow("lesson.*", std::chrono::seconds(20)).empty()) << first->ErrorSoFar();
        std::optional<TestSupport::StUnwritable> unwritable;
        if (!c.readOnly) {
            unwritable.emplace(c.locked);
            if (!unwritable->Holds()) {
                EndSession(*first);
                continue;
            }
        }
        const SRun ended = EndSession(*first);
        if (unwritable) unwritable->Undo();
        ASSERT_FALSE(ended.stopped) << "TERM did not end Corvane: " << ended.err;
        EXPECT_EQ(ended.exitCode, 0) << ended.err;
        EXPECT_EQ(FileBytes(lesson), before) << "the lesson's own file is as it was";
        ASSERT_TRUE(std::filesystem::exists(copy)) << "the change was written nowhere: " << ended.err;
        EXPECT_NE(FileBytes(copy), before);

        auto second = Start(std::string("second-") + (c.readOnly ? "read-only" : "folder"), "");
        ASSERT_FALSE(mSession.WaitForWindow("lesson.*", std::chrono::seconds(20)).empty())
            << "the next start did not open the copy: " << second->ErrorSoFar();
        EXPECT_TRUE(WaitForQuestion(std::chrono::seconds(20)))
            << "the next start did not say where the change is: " << second->ErrorSoFar();
        const SRun endedAgain = EndSession(*second);
        EXPECT_FALSE(endedAgain.stopped) << endedAgain.err;
    }
}

}  // namespace
