// The Uninstaller's controller on a real window (offscreen) with an
// installation laid out in a temporary folder, and a runner that hands the
// controller the script's output in the chunks a test chooses, with no rights.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBlock>
#include <filesystem>
#include <fstream>

#include "ARestarter.h"
#include "Gestalt.h"
#include "TempFolder.h"
#include "UninstallerController.h"
#include "UninstallerTestApp.h"
#include "UninstallerWindow.h"

namespace {

// Stands in for the script with administrator rights. A test plays the script itself: Start only
// notes what it was given, then Out, Err and End call the client directly, so the controller has
// dealt with each call by the time it returns.
class FakeRunner : public APrivilegedRunner {
public:
    bool Start(const std::string& script, const std::vector<std::string>& arguments, AScriptRunnerClient& client,
               std::string& outError) override {
        // A refused start returns before anything is noted, so started counts successful starts
        // only and no End is due.
        if (!refusal.empty()) {
            outError = refusal;
            return false;
        }
        started.push_back(arguments);
        startedScript = script;
        // Out, Err and End go through this pointer, which is null until a Start has succeeded. A
        // test must therefore click the action button before it calls them.
        mClient = &client;
        return true;
    }
    void Out(std::string_view chunk) { mClient->StandardOutputData(chunk); }
    void Err(std::string_view chunk) { mClient->StandardErrorData(chunk); }
    // A filled authorizationFailure reports that the rights were not given; with the default,
    // status is the script's own exit status.
    void End(int status, const std::string& authorizationFailure = "") {
        mClient->ScriptEnded(status, authorizationFailure);
    }

    std::string refusal;
    std::vector<std::vector<std::string>> started;
    std::string startedScript;

private:
    AScriptRunnerClient* mClient = nullptr;
};

// Counts the requests and fails each one, so no test restarts the machine and the controller has
// to cope with a restart that did not happen.
class FakeRestarter : public ARestarter {
public:
    bool Restart(std::string& outError) override {
        ++restarts;
        outError = "no logind here";
        return false;
    }
    int restarts = 0;
};

// Both states of a check box in one value, so that a single EXPECT_EQ covers them together.
struct SBox {
    bool enabled, checked;
    bool operator==(const SBox&) const = default;
};
// kOff is a box the user cannot change; kEnabledOff is one that is unchecked but can be checked
// again.
constexpr SBox kOn{true, true}, kOff{false, false}, kEnabledOff{true, false};

class UninstallerControllerTest : public ::testing::Test {
protected:
    // Lays out the chosen groups (and the uninstall script unless told not to) below the test's root and
    // builds the controller.
    void Install(std::initializer_list<AInstalledItems::EGroup> groups, bool withScript = true) {
        for (AInstalledItems::EGroup group : groups) Place(kPlaced[group]);
        if (withScript) Place(kScript);
        // The four lists stand in the same order as kPlaced: panel application, Corvane, drivers,
        // preferences. The paths are absolute, and the last argument puts the test's own folder in
        // front of them, so the real system is not looked at.
        AInstalledItems items({{{"/opt/Merrowind", "/usr/lib/KestrelServices"},
                                {"/usr/bin/Corvane"},
                                {"/usr/sbin/KV31Driver_v2"},
                                {"/home/*/.config/Corvane", "/root/.config/Corvane"}}},
                              mRoot.Path().string());
        // The last service is called in place of ending the process. It notes the exit status, so
        // a test goes on after the program would have ended and can see several ends in a row.
        mController = std::make_unique<UninstallerController>(
            mWindow, UninstallerController::SServices{std::move(items), ScriptPath(), "/usr", mRunner, mRestarter,
                                                      [this](int status) { mExits.push_back(status); }});
        mController->AwakeFromNib();
    }

    // Makes a plain file even where a real installation has a folder, such as
    // usr/lib/KestrelServices; for these tests it is enough that the path exists.
    void Place(const std::string& inPath) const {
        const std::string path = mRoot / inPath;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path) << "installed";
    }
    std::string ScriptPath() const { return mRoot / kScript; }

    static constexpr const char* kScript = "usr/libexec/corvane/uninstall.sh";
    static constexpr const char* kPlaced[] = {"usr/lib/KestrelServices", "usr/bin/Corvane", "usr/sbin/KV31Driver_v2",
                                              "home/ann/.config/Corvane"};

    static SBox Box(const QCheckBox* box) { return {box->isEnabled(), box->isChecked()}; }
    std::string Log() const { return mWindow.logView->toPlainText().toStdString(); }
    // The colour of the log's line that reads text.
    QColor ColourOf(const QString& text) const {
        // Each log line is a text block of its own. The whole line must match, and the colour is
        // that of its first fragment. With no match the test is marked as failed and the colour
        // returned is an invalid one.
        for (QTextBlock block = mWindow.logView->document()->begin(); block.isValid(); block = block.next())
            if (block.text() == text) return block.begin().fragment().charFormat().foreground().color();
        ADD_FAILURE() << "no log line " << text.toStdString();
        return {};
    }
    // Takes an installed controller through a whole successful run. The ASSERT leaves only this
    // helper, so a calling test goes on even when it fails.
    void StartAndFinish() {
        mWindow.actionButton->click();
        mRunner.Out("Removing everything\n");
        mRunner.End(0);
        ASSERT_EQ(mController->State(), UninstallerController::EState::kFinished);
    }

    QApplication& mApp = UninstallerTestApp();  // before any widget
    // Returns false if no sheet is open or no button has that title. It returns straight after the
    // click and does not touch the sheet again, as the click may close it.
    bool ClickOnSheet(const QString& title) const {
        if (QMessageBox* sheet = mController->RestartSheet())
            for (QAbstractButton* button : sheet->buttons())
                if (button->text() == title) {
                    button->click();
                    return true;
                }
        return false;
    }

    TempFolder mRoot{"corvane-uninstall"};
    UninstallerWindow mWindow;
    FakeRunner mRunner;
    FakeRestarter mRestarter;
    std::vector<int> mExits;
    // Declared last, so it is destroyed first, while the window, runner and restarter it was given
    // still exist.
    std::unique_ptr<UninstallerController> mController;
};

TEST_F(UninstallerControllerTest, WithNothingToRemoveTheWindowSaysWhyAndUninstallStaysOff) {
    struct Case {
        std::initializer_list<AInstalledItems::EGroup> installed;
        bool withScript;
        const char* says;
    };
    // Preferences alone do not count as an installation. With Corvane itself there but no script,
    // the message is another one. The last text stops at the bracket because only the start of the
    // log is compared.
    const Case cases[] = {
        {{}, true, "Nothing of Corvane is installed at /usr."},
        {{}, false, "Nothing of Corvane is installed at /usr."},
        {{AInstalledItems::kPreferences}, false, "Nothing of Corvane is installed at /usr."},
        {{AInstalledItems::kCorvane, AInstalledItems::kPreferences},
         false,
         "Corvane at /usr has no uninstall script ("},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        // All cases share one folder and one window, so files, log and button are put back before
        // each of them; otherwise a case could pass on what the one before left.
        for (const auto& entry : std::filesystem::directory_iterator(mRoot.Path())) std::filesystem::remove_all(entry);
        mWindow.logView->clear();
        mWindow.actionButton->setEnabled(true);  // as a new window has it
        Install(c.installed, c.withScript);
        EXPECT_EQ(Log().rfind(c.says, 0), 0u) << Log();
        for (QCheckBox* box : {mWindow.removeMerrowindCheckBox, mWindow.removeCorvaneCheckBox,
                               mWindow.removeDriversCheckBox, mWindow.removePreferencesCheckBox})
            EXPECT_EQ(Box(box), kOff);
        EXPECT_FALSE(mWindow.actionButton->isEnabled());
        // A disabled button ignores click(), so the runner must have seen no start.
        mWindow.actionButton->click();
        EXPECT_TRUE(mRunner.started.empty());
    }
}

TEST_F(UninstallerControllerTest, TheScriptGetsDriversCorvanePanelAndPreferencesInThatOrder) {
    // Corvane is left out and the preferences are unchecked below, which gives 1 for the drivers,
    // 0 for Corvane, 1 for the panel and 0 for the preferences. Swapping neighbouring arguments
    // would change the result.
    Install({AInstalledItems::kPanelApplication, AInstalledItems::kDrivers, AInstalledItems::kPreferences});
    EXPECT_EQ(Box(mWindow.removeCorvaneCheckBox), kOff);
    EXPECT_EQ(Box(mWindow.removePreferencesCheckBox), kOn) << "found in a user's home through the wildcard";
    mWindow.removePreferencesCheckBox->click();
    mWindow.actionButton->click();
    ASSERT_EQ(mRunner.started.size(), 1u);
    EXPECT_EQ(mRunner.started[0], (std::vector<std::string>{"1", "0", "1", "0"}));
    EXPECT_EQ(mRunner.startedScript, ScriptPath());
    for (QWidget* control :
         std::initializer_list<QWidget*>{mWindow.actionButton, mWindow.removeMerrowindCheckBox,
                                         mWindow.removeDriversCheckBox, mWindow.removePreferencesCheckBox})
        EXPECT_FALSE(control->isEnabled()) << "controls are off while the script runs";
    // A QProgressBar whose minimum and maximum are both 0 shows a busy indicator instead of a
    // share.
    EXPECT_EQ(mWindow.progress->maximum(), 0) << "busy until the first progress line";
    mWindow.actionButton->click();
    EXPECT_EQ(mRunner.started.size(), 1u);
}

// An unchecked application box means that the application stays, and then the drivers box is
// forced off and disabled. The user's own choice for the drivers has to be kept apart from that
// forced state, so that it can come back once both applications are to go.
TEST_F(UninstallerControllerTest, TheDriversStayWhileAnApplicationThatNeedsThemStays) {
    Install({AInstalledItems::kPanelApplication, AInstalledItems::kCorvane, AInstalledItems::kDrivers});
    QCheckBox* drivers = mWindow.removeDriversCheckBox;
    drivers->click();  // the user's own choice: keep the drivers
    EXPECT_EQ(Box(drivers), kEnabledOff);
    drivers->click();
    EXPECT_EQ(Box(drivers), kOn);

    mWindow.removeCorvaneCheckBox->click();
    EXPECT_EQ(Box(drivers), kOff);
    mWindow.removeMerrowindCheckBox->click();
    EXPECT_EQ(Box(drivers), kOff);
    mWindow.removeCorvaneCheckBox->click();
    EXPECT_EQ(Box(drivers), kOff) << "the panel application still needs them";
    mWindow.removeMerrowindCheckBox->click();
    EXPECT_EQ(Box(drivers), kOn) << "the last choice of the user comes back";

    // The same round trip with the drivers unchecked by the user: the box is enabled again but
    // must not check itself.
    drivers->click();
    mWindow.removeMerrowindCheckBox->click();
    mWindow.removeMerrowindCheckBox->click();
    EXPECT_EQ(Box(drivers), kEnabledOff);
}

// The drivers box is off here because no drivers are installed, and unchecking Corvane must
// neither enable it nor disable Corvane's own box.
TEST_F(UninstallerControllerTest, WithoutDriversTheBoxesDependOnNothing) {
    Install({AInstalledItems::kCorvane});
    mWindow.removeCorvaneCheckBox->click();
    EXPECT_EQ(Box(mWindow.removeDriversCheckBox), kOff);
    EXPECT_EQ(Box(mWindow.removeCorvaneCheckBox), kEnabledOff);
}

TEST_F(UninstallerControllerTest, OutputIsShownLineByLineWithProgressAndErrorsInRed) {
    Install({AInstalledItems::kCorvane});
    mWindow.actionButton->click();
    // Half a progress line has no effect yet, so the bar stays busy. The next chunk completes it
    // to 3/10 and also begins a line of text.
    mRunner.Out("PROG");
    EXPECT_EQ(mWindow.progress->maximum(), 0);
    mRunner.Out("RESS:3/10\nRemoving /usr/bin/");
    EXPECT_EQ(mWindow.progress->maximum(), 10);
    EXPECT_EQ(mWindow.progress->value(), 3);
    EXPECT_EQ(Log(), "") << "neither the progress line nor half a line is shown";
    // Standard error breaks off in mid-line while standard output goes on. Each stream needs a
    // line buffer of its own, or "/usr/sh" would run together with "Corvane".
    mRunner.Err("cannot remove /usr/sh");
    mRunner.Out("Corvane\nSecond line\nPROGRESS:7\n");
    mRunner.Err("are/corvane\n");
    // Without a newline this text is held back until End, which has to flush it into the log.
    mRunner.Out("Done without a line end");
    EXPECT_EQ(mController->State(), UninstallerController::EState::kRunning);
    mRunner.End(0);

    // Lines stand in the order in which they were completed, so the error comes after "Second
    // line" although it began earlier. "PROGRESS:7" has no maximum and is shown as ordinary text.
    EXPECT_EQ(Log(),
              "Removing /usr/bin/Corvane\nSecond line\nPROGRESS:7\ncannot remove /usr/share/corvane\n"
              "Done without a line end\n");
    EXPECT_EQ(ColourOf("cannot remove /usr/share/corvane"), QColor(Qt::red));
    EXPECT_NE(ColourOf("Second line"), QColor(Qt::red));
    EXPECT_EQ(mWindow.progress->value(), 3) << "a malformed progress line changes nothing";
    EXPECT_EQ(mController->State(), UninstallerController::EState::kFinished);
    EXPECT_EQ(mWindow.actionButton->text(), "Quit");
    EXPECT_TRUE(mWindow.actionButton->isEnabled());
}

TEST_F(UninstallerControllerTest, AFailingScriptIsReportedAndTheWindowShowsWhatIsLeft) {
    Install({AInstalledItems::kCorvane, AInstalledItems::kPreferences});
    mWindow.actionButton->click();
    mRunner.Out("PROGRESS:1/2\n");
    // One item disappears during the run, as when the script fails halfway. After End the boxes
    // must follow what is on the disk now: Corvane is still offered, the preferences are not.
    std::filesystem::remove(mRoot / kPlaced[AInstalledItems::kPreferences]);
    mRunner.End(1);

    EXPECT_EQ(mController->State(), UninstallerController::EState::kReady);
    EXPECT_NE(Log().find("The uninstall script failed (exit status 1)."), std::string::npos) << Log();
    EXPECT_EQ(ColourOf("The uninstall script failed (exit status 1)."), QColor(Qt::red));
    EXPECT_EQ(Box(mWindow.removeCorvaneCheckBox), kOn);
    EXPECT_EQ(Box(mWindow.removePreferencesCheckBox), kOff);
    EXPECT_NE(mWindow.actionButton->text(), "Quit");
    EXPECT_TRUE(mWindow.actionButton->isEnabled());
    // The 1 of 2 reached before the failure is cleared for the next try.
    EXPECT_EQ(mWindow.progress->value(), 0);

    mWindow.close();
    EXPECT_EQ(mExits, std::vector<int>{1}) << "failure is the exit status";
}

TEST_F(UninstallerControllerTest, RefusedRightsOrAFailedStartLeaveTheWindowReadyWithTheChoicesKept) {
    Install({AInstalledItems::kCorvane, AInstalledItems::kDrivers, AInstalledItems::kPreferences});
    mWindow.removeCorvaneCheckBox->click();  // keeps the drivers too
    mWindow.actionButton->click();
    // The script never ran, so nothing was removed. The three boxes below must read as they did
    // before the click, with the drivers still held off by the unchecked Corvane box.
    mRunner.End(126, "pkexec returned 126: the request for administrator rights was dismissed");
    EXPECT_EQ(mController->State(), UninstallerController::EState::kReady);
    EXPECT_NE(Log().find("pkexec returned 126"), std::string::npos);
    EXPECT_EQ(Box(mWindow.removeCorvaneCheckBox), kEnabledOff);
    EXPECT_EQ(Box(mWindow.removeDriversCheckBox), kOff);
    EXPECT_EQ(Box(mWindow.removePreferencesCheckBox), kOn);
    EXPECT_TRUE(mWindow.actionButton->isEnabled());

    // This time Start itself returns false and no End follows, so the controller has to leave the
    // running state by itself and show the runner's text.
    mRunner.refusal = "refusing to run the script with administrator rights: it is not owned by root";
    mWindow.actionButton->click();
    EXPECT_EQ(mController->State(), UninstallerController::EState::kReady);
    EXPECT_NE(Log().find("not owned by root"), std::string::npos);
    EXPECT_TRUE(mWindow.removePreferencesCheckBox->isEnabled());
}

TEST_F(UninstallerControllerTest, QuittingOffersARestartAndTellsSuccessByTheExitStatus) {
    Install({AInstalledItems::kCorvane});
    StartAndFinish();
    // After a successful run the same button reads "Quit" and opens the sheet. No exit status is
    // noted until the sheet is answered.
    mWindow.actionButton->click();
    QMessageBox* sheet = mController->RestartSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->text(), "It is recommended that you restart your computer before continuing.");
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    EXPECT_TRUE(mExits.empty());
    ASSERT_TRUE(ClickOnSheet("Restart"));
    EXPECT_EQ(mRestarter.restarts, 1);
    // FakeRestarter returned false, yet the status is 0: it tells how the removal went, not the
    // restart.
    EXPECT_EQ(mExits, std::vector<int>{0}) << "a failed restart still ends the program";
}

TEST_F(UninstallerControllerTest, QuitOnTheSheetEndsWithoutRestarting) {
    Install({AInstalledItems::kCorvane});
    StartAndFinish();
    mWindow.actionButton->click();
    ASSERT_TRUE(ClickOnSheet("Quit"));
    EXPECT_EQ(mRestarter.restarts, 0);
    EXPECT_EQ(mExits, std::vector<int>{0});
}

// The three ends are closing the window, Terminate while ready, and closing during a run. Each
// reports 1 because no removal has finished, and the run is not waited for.
TEST_F(UninstallerControllerTest, ClosingOrQuittingEndsAtOnceInAnyState) {
    Install({AInstalledItems::kCorvane});
    mWindow.close();
    mController->Terminate();
    mWindow.actionButton->click();  // running now
    mWindow.close();
    EXPECT_EQ(mExits, (std::vector<int>{1, 1, 1}));
}

TEST_F(UninstallerControllerTest, OnTheOldSystemQuitEndsWithoutTheSheet) {
    Install({AInstalledItems::kCorvane});
    StartAndFinish();
    // SetGestaltValue returns the value it replaces. That is put back straight after the click, so
    // that later tests do not run with the old system's version.
    const SInt32 previous = SetGestaltValue(gestaltSystemVersion, 0x1028);
    mWindow.actionButton->click();
    SetGestaltValue(gestaltSystemVersion, previous);
    EXPECT_EQ(mController->RestartSheet(), nullptr);
    EXPECT_EQ(mExits, std::vector<int>{0});
}

}  // namespace
