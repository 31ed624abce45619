// A headless application on the skeleton: start, the system check, its
// loop, and the one report each escaped exception gets.
#include <gtest/gtest.h>

#include <filesystem>
#include <new>

#include "AlertSink.h"
#include "CApp.h"
#include "CErr.h"
#include "CException.h"
#include "CPreferences.h"
#include "DocumentTestSupport.h"
#include "EventPump.h"
#include "FileManager.h"
#include "Gestalt.h"
#include "LException.h"
#include "LPeriodical.h"

namespace {

// Counts the calls to MakeMenuBar instead of building a menu bar, so that a test can check how
// often the start asks for one.
class HeadlessApp : public CApp {
public:
    HeadlessApp() : CApp(FourCC("Tvox"), 0, 0.0, "", "", true, false) {}
    void MakeMenuBar() override { ++mMenuBars; }
    int mMenuBars = 0;
};

// Runs one framework step in which inThrow throws.
void StepThrowing(CApp& app, std::function<void()> inThrow) {
    // Set before inThrow is called, so the loop below stops after the step that threw. Up to five
    // events are processed because the posted call need not come up in the first one.
    bool ran = false;
    UEventPump::PostFrameworkCall([&] {
        ran = true;
        inThrow();
    });
    for (int i = 0; i < 5 && !ran; ++i) app.ProcessNextEvent();
    ASSERT_TRUE(ran);
}

// Has no base class and is no number, so only a catch-all handler can take it.
struct NotAnException {};

}  // namespace

TEST(AppEventLoop, EachEscapedExceptionIsReportedOnceByItsKind) {
    struct Case {
        const char* what;
        std::function<void()> thrower;
        int alerts;
        std::string message;  // ^1 of the alert
        std::string number;   // ^3 of the alert
    };
    // The number is expected only where the code has no text of its own: -5000 gives the general
    // message with "-5000" beside it, while eofErr gives its own sentence and an empty number.
    // Code 0 and err_AlreadyReported must show nothing.
    const std::vector<Case> cases = {
        {"assertion code", [] { throw LException(err_AssertFailed); }, 1, "An error occurred.", ""},
        {"nil pointer code", [] { throw LException(err_NilPointer); }, 1, "There is not enough memory.", ""},
        {"code 0", [] { throw LException(0); }, 0, "", ""},
        {"already reported", [] { throw LException(err_AlreadyReported); }, 0, "", ""},
        {"a file error", [] { throw LException(fnfErr); }, 1, "The file could not be found.", ""},
        {"an error without a text", [] { throw LException(-5000); }, 1, "An error occurred.", "-5000"},
        {"a thrown 32-bit code", [] { throw SInt32(eofErr); }, 1, "The data ended unexpectedly.", ""},
        {"a thrown long", [] { throw long(-5001); }, 1, "An error occurred.", "-5001"},
        {"a standard exception", [] { throw std::bad_alloc(); }, 1, "There is not enough memory.", ""},
        {"anything else", [] { throw NotAnException(); }, 1, "An error occurred.", ""},
        {"a class exception", [] { throw CException(0x01930003, 0x01920001); }, 1,
         "The data was written by a newer version of Corvane.", ""},
        // A report thrown whole used to show as error 1, hiding its own text.
        {"a report thrown by value", [] { throw CErr("bad pane id: 'Prog' (1349676903)", -1); }, 1,
         "bad pane id: 'Prog' (1349676903)", ""},
    };
    // One application serves all the cases, so each case also shows that the loop still works
    // after the exception before it.
    HeadlessApp app;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new sink for each case starts the count from nothing.
        RecordingAlertSink alerts;
        StepThrowing(app, c.thrower);
        // Stops the test on a wrong count, before mShown[0] is read from what may be an empty
        // list.
        ASSERT_EQ(int(alerts.mShown.size()), c.alerts);
        if (c.alerts == 1) {
            EXPECT_EQ(alerts.mShown[0].params[1], c.message);
            EXPECT_EQ(alerts.mShown[0].params[3], c.number);
        }
    }
}

TEST(AppEventLoop, ARefusedSystemShowsItsAlertAndARecentOneRuns) {
    // The first two versions are neighbours, 0x101F + 1 = 0x1020, and so pin the exact limit: the
    // lower is refused, the higher runs.
    const std::vector<std::pair<SInt32, bool>> cases = {{0x101F, false}, {0x1020, true}, {0x1049, true}};
    HeadlessApp app;
    for (auto [version, runs] : cases) {
        RecordingAlertSink alerts;
        SetGestaltValue(gestaltSystemVersion, version);
        EXPECT_EQ(app.ReadyToRun(), runs) << std::hex << version;
        ASSERT_EQ(alerts.mShown.size(), runs ? 0u : 1u);
        if (!runs) {
            EXPECT_EQ(alerts.mShown[0].alertID, 401);
            EXPECT_EQ(alerts.mShown[0].params[0], "Please update the system to run Corvane.");
            EXPECT_EQ(alerts.mShown[0].params[1], "This version of the system is too old for Corvane.");
        }
    }
    // The version set in the loop would otherwise stay at 0x1049 for tests that run later in this
    // process.
    ResetGestaltTable();
}

TEST(AppEventLoop, RunMakesThePreferencesLoopsUntilQuitAndSavesThemAtTheEnd) {
    TempFolder folder;
    FileSystem::SetSpecialFolder(kPreferencesFolderType, folder.Path().string());
    {
        HeadlessApp app;
        struct Ticker : LPeriodical {
            void SpendTime(const EventRecord&) override { ++count; }
            int count = 0;
        } ticker;
        ticker.StartIdling();
        // Both calls are posted before Run, since Run does not return until something quits the
        // application. The failing call goes in ahead of the quit.
        UEventPump::PostFrameworkCall([] { throw LException(fnfErr); });
        UEventPump::PostFrameworkCall([&] { app.DoQuit(); });
        RecordingAlertSink alerts;
        app.Run();
        EXPECT_EQ(app.mMenuBars, 1);
        ASSERT_NE(app.GetPreferences(), nullptr);
        EXPECT_EQ(alerts.mShown.size(), 1u);  // the loop went on past the error to the quit
        EXPECT_TRUE(fs::exists(folder.Path() / "Preferences"));
        // Removes the file that Run saved, so that the check after FinalizePreferences can only
        // pass if that call wrote it again.
        fs::remove(folder.Path() / "Preferences");
        app.FinalizePreferences();
        EXPECT_EQ(app.GetPreferences(), nullptr);
        EXPECT_TRUE(fs::exists(folder.Path() / "Preferences"));
        app.FinalizePreferences();  // twice is harmless
    }
    // The application has ended with the block above, so nothing of it is left to save when the
    // folder setting changes.
    FileSystem::SetSpecialFolder(kPreferencesFolderType, "");
}

TEST(AppEventLoop, APreferencesFolderThatCannotBeUsedIsReportedAndTheDefaultsServe) {
    TempFolder folder;
    // A plain file stands where the folder should be, so no folder can be made or opened there,
    // whatever rights the user running the test has.
    WriteWhole(folder.Path() / "not a folder", "x");
    FileSystem::SetSpecialFolder(kPreferencesFolderType, (folder.Path() / "not a folder").string());
    {
        RecordingAlertSink alerts;
        HeadlessApp app;
        app.Initialize();
        ASSERT_NE(app.GetPreferences(), nullptr);
        EXPECT_EQ(alerts.mShown.size(), 1u);
        app.FinalizePreferences();  // nothing to write to, and no failure
        // Still the one alert from Initialize: finalizing added none.
        EXPECT_EQ(alerts.mShown.size(), 1u);
    }
    FileSystem::SetSpecialFolder(kPreferencesFolderType, "");
}

TEST(AppEventLoop, TheTechnicianKeyRecomputesCommandStatusOnBothTransitions) {
    HeadlessApp app;
    EventModifiers modifiers = 0;
    // The source reads the local variable by reference, so each step below changes the keys held
    // just by assigning to it. It must be taken out again before the variable goes out of scope.
    UEventPump::SetModifierSource([&] { return modifiers; });
    EventRecord idle;
    UEventPump::MakeNullEvent(idle);
    // Each pair is the modifiers held and whether the idle step must raise the flag. Shift raises
    // it on both steps while held and once more on the first step after release, (0, true); the
    // next step with nothing held leaves it down. Control alone never raises it.
    const std::vector<std::pair<EventModifiers, bool>> steps = {{0, false}, {shiftKey, true}, {shiftKey, true},
                                                                {0, true},  {0, false},       {controlKey, false}};
    for (auto [held, raised] : steps) {
        modifiers = held;
        // Cleared before each step, so a raised flag can only come from this step's UseIdleTime.
        LCommander::SetUpdateCommandStatus(false);
        app.UseIdleTime(idle);
        EXPECT_EQ(LCommander::GetUpdateCommandStatus(), raised) << held;
    }
    UEventPump::SetModifierSource(nullptr);
}

TEST(AppEventLoop, ApplicationFoldersAreFoundBesideTheProgram) {
    HeadlessApp app;
    // This is the real directory of the running program, not a temporary folder, so the test has
    // to remove what it creates there.
    const fs::path beside = fs::path(FileSystem::PathOf(CApp::sAppSpec)).parent_path() / "Mail Scripts";
    fs::create_directory(beside);
    FSSpec spec;
    long dirID = 0;
    // A Pascal string: the leading byte 0x0C is the length, 12 for "Mail Scripts". The letter M is
    // no hex digit, so it ends the escape.
    EXPECT_TRUE(CApp::FindApplicationFolder(reinterpret_cast<const unsigned char*>("\x0CMail Scripts"), &spec, &dirID));
    EXPECT_NE(dirID, 0);
    EXPECT_EQ(PString::ToString(spec.name), "Mail Scripts");
    fs::remove(beside);
    // Clears the id found by the first lookup, so the last check shows that a failed lookup yields
    // none.
    dirID = 0;
    EXPECT_FALSE(
        CApp::FindApplicationFolder(reinterpret_cast<const unsigned char*>("\x0CMail Scripts"), &spec, &dirID));
    EXPECT_EQ(dirID, 0);
}
