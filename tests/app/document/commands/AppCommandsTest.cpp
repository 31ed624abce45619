/*
 * Drives the application object through its entry points (menu commands, tray choices, received
 * events, sleep requests) and checks the state each leaves behind. A test gets the application
 * from Start(), may put fakes in place on it, and reads menu state through StatusOf. The fakes are
 * locals handed over by pointer, so a test that sets a projector takes it out again before the
 * local goes away. What reached the preferences file is checked by ending one application and
 * starting a second in the same fixture.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "AppCommands.h"
#include "AppTestSupport.h"
#include "CCorvanePrefs.h"
#include "CCorvaneSettings.h"
#include "CCorvaneTrayMenu.h"
#include "CWhiteboard.h"
#include "EventPump.h"
#include "Events.h"
#include "Files.h"
#include "MessageCounter.h"
#include "ProjectorFakes.h"
#include "SnapMessages.h"
#include "WhiteboardMessages.h"

namespace {

// A command's menu status in plain C++ types, so that expectations can compare it directly; the
// name a commander may return is dropped.
struct SStatus {
    bool enabled = false;
    bool usesMark = false;
    UInt16 mark = 0;
};

// Each out argument starts at its off value, so whatever the commander leaves alone reads as
// disabled and unmarked. Asking can have effects: the tray test uses this call as the menu update
// that its marks follow.
SStatus StatusOf(LCommander& commander, CommandT command) {
    Boolean enabled = false, usesMark = false;
    UInt16 mark = 0;
    // A Str255 keeps its length in the first byte, so zeroing it makes an empty name.
    Str255 name = {0};
    commander.ProcessCommandStatus(command, enabled, usesMark, mark, name);
    return {bool(enabled), bool(usesMark), mark};
}

// Reads in binary, so equal results mean equal bytes on disk. A file that cannot be opened gives
// an empty string, not an error.
std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class AppCommands : public AppTest::AppFixture {
protected:
    void TearDown() override {
        // The modifier source is set through a static call and would outlast the test that set it.
        // It is cleared here so that this also happens when a failed assertion ends a test early.
        UEventPump::SetModifierSource(nullptr);
        AppFixture::TearDown();
    }
};

struct Row {
    CommandT command;
    bool enabled;
    bool usesMark;
};

TEST_F(AppCommands, StatusWithoutProjectorOrPreferencesDialog) {
    CCorvaneDocApp& app = Start();
    // Clears whatever dialog Start() may have set, since both preferences commands open it and are
    // expected to be disabled without it.
    app.SetPreferencesDialog(nullptr);
    const Row rows[] = {
        {cmd_New, true, false},
        {cmd_Preferences, false, false},        // no dialog installed
        {cmd_ConfigureBoard, true, false},      // the board selection dialog
        {cmd_ToggleProjector, false, true},     // no projector to switch
        {cmd_ExportImage, false, false},        // the views export
        {cmd_CalibrateHardware, false, false},  // Control is not held
        {cmd_ToggleReplayAdvance, true, true},
        {cmd_ToggleReplayLoop, true, true},
        {cmd_ReplayPreferences, false, false},
    };
    for (const Row& row : rows) {
        // The expectations share their lines across all rows, so a failure needs the command
        // number to be traced to its row.
        SCOPED_TRACE(row.command);
        const SStatus status = StatusOf(app, row.command);
        EXPECT_EQ(status.enabled, row.enabled);
        EXPECT_EQ(status.usesMark, row.usesMark);
        // The mark is compared only where the command uses one. Both replay toggles expect noMark,
        // so replay settings have to start switched off.
        if (row.usesMark) {
            EXPECT_EQ(status.mark, noMark);
        }
    }
}

// Calibrating depends on two conditions, the dialogs service and the Shift key, while configuring
// depends on the dialogs alone. The test changes one condition at a time.
TEST_F(AppCommands, ConfiguringNeedsTheBoardDialogsAndCalibratingTheShiftKeyToo) {
    CCorvaneDocApp& app = Start();
    // Shift is held from the start, so the first refusal to calibrate comes from the missing
    // dialogs and not from the key.
    UEventPump::SetModifierSource([] { return EventModifiers(shiftKey); });
    CWhiteboard& board = *app.GetWhiteboard();
    const SWhiteboardServices wired = board.GetServices();
    SWhiteboardServices services = wired;
    services.dialogs = nullptr;
    board.SetServices(services);
    EXPECT_FALSE(StatusOf(app, cmd_CalibrateHardware).enabled) << "no dialog to calibrate with";
    EXPECT_FALSE(StatusOf(app, cmd_ConfigureBoard).enabled);
    AWhiteboardDialogs dialogs;
    services.dialogs = &dialogs;
    board.SetServices(services);
    EXPECT_TRUE(StatusOf(app, cmd_ConfigureBoard).enabled);
    EXPECT_TRUE(StatusOf(app, cmd_CalibrateHardware).enabled);
    // The dialogs stay in place while Control replaces Shift, so only the key can turn calibrating
    // off; configuring has to stay enabled.
    UEventPump::SetModifierSource([] { return EventModifiers(controlKey); });
    EXPECT_FALSE(StatusOf(app, cmd_CalibrateHardware).enabled) << "Super belongs to the desktop";
    EXPECT_TRUE(StatusOf(app, cmd_ConfigureBoard).enabled);
    // The services point at the local dialogs object, so the original set goes back before that
    // object is destroyed.
    board.SetServices(wired);
}

TEST_F(AppCommands, ReplayTogglesFlipTheLiveSettingsWithoutRewritingTheFileUntilQuit) {
    CCorvaneDocApp& app = Start();
    FSSpec file;
    ASSERT_TRUE(app.GetCorvanePrefs()->GetFileSpec(file));
    const std::string path = FileSystem::PathOf(file);
    const std::string before = FileBytes(path);
    // A reference into the live settings, so the checks after the toggles see the new values
    // without fetching them again.
    CReplayPrefs& replay = app.GetCorvanePrefs()->mSettings.mReplay;
    // Copied by value because the toggles change what the reference shows. With mLoop false at
    // first, the test expects true, then a check mark, then true again after the restart.
    const bool loop = replay.mLoop;
    const bool advance = replay.mAdvanceThroughSnaps;

    EXPECT_TRUE(app.ProcessCommand(cmd_ToggleReplayLoop));
    EXPECT_TRUE(app.ProcessCommand(cmd_ToggleReplayAdvance));
    EXPECT_EQ(replay.mLoop, !loop);
    EXPECT_EQ(replay.mAdvanceThroughSnaps, !advance);
    EXPECT_EQ(StatusOf(app, cmd_ToggleReplayLoop).mark, !loop ? checkMark : noMark);
    EXPECT_EQ(FileBytes(path), before) << "the toggles save nothing themselves";

    // From here app and replay belong to the run that has ended, so the last check goes through
    // mApp.
    QuitAndEnd();
    Start();
    EXPECT_EQ(mApp->GetCorvanePrefs()->mSettings.mReplay.mLoop, !loop) << "quitting wrote it";
}

TEST_F(AppCommands, ProjectorCommandSwitchesTheModeAndIsRefusedInAutomaticMode) {
    CCorvaneDocApp& app = Start();
    CFakeProjectorMode projector;
    app.SetProjector(&projector);
    MessageCounter relayed(cmd_ToggleProjector);
    app.AddListener(&relayed);

    EXPECT_TRUE(StatusOf(app, cmd_ToggleProjector).enabled);
    EXPECT_TRUE(app.ProcessCommand(cmd_ToggleProjector));
    EXPECT_TRUE(projector.mOn);
    EXPECT_EQ(StatusOf(app, cmd_ToggleProjector).mark, checkMark);
    EXPECT_EQ(relayed.mCount, 0) << "only the board's button is relayed";

    // The argument marks the call as the board's button. It switches the mode like the menu
    // command, here from on to off, and also broadcasts the command once to the application's
    // listeners.
    app.ToggleProjector(true);  // the board's projector button
    EXPECT_FALSE(projector.mOn);
    EXPECT_EQ(relayed.mCount, 1);

    projector.mAutomatic = true;
    EXPECT_FALSE(StatusOf(app, cmd_ToggleProjector).enabled);
    app.SetProjector(nullptr);
}

// Takes the four routes to the projector switch in turn: menu command, board button, tray item and
// received event.
TEST_F(AppCommands, EveryProjectorSwitchCancelsARunningCalibrationInstead) {
    CCorvaneDocApp& app = Start();
    CFakeProjectorMode projector;
    projector.mCalibrating = true;
    app.SetProjector(&projector);
    MessageCounter cancels(msg_Cancel);
    projector.AddListener(&cancels);

    app.ProcessCommand(cmd_ToggleProjector);
    app.ToggleProjector(true);
    app.DoHandleTrayCommand(cmd_DockToggleProjector);
    app.HandleAppleEvent(ae_ToggleProjector);
    // The count is the telling check: four real switches would also end with mOn false, because an
    // even number of toggles returns to the start.
    EXPECT_EQ(cancels.mCount, 4);
    EXPECT_FALSE(projector.mOn);
    app.SetProjector(nullptr);
}

TEST_F(AppCommands, TrayMenuItemsActAndTheirMarksFollowTheProjector) {
    mSetup.trayMenu = true;  // offscreen there is no tray: the menu is kept, not shown
    CCorvaneDocApp& app = Start();
    ASSERT_NE(app.GetTrayMenu(), nullptr);
    EXPECT_FALSE(app.GetTrayMenu()->IsShown());
    CFakeProjectorMode projector;
    app.SetProjector(&projector);

    EXPECT_EQ(app.GetTrayMenu()->Choose(cmd_DockToggleProjector), kEventHandled);
    EXPECT_EQ(app.GetTrayMenu()->Choose(cmd_DockToggleDashboard), kEventHandled);
    EXPECT_EQ(app.GetTrayMenu()->Choose(cmd_DockToggleKeyboard), kEventHandled);
    // No menu item has this number, so the choice is reported as not handled.
    EXPECT_EQ(app.GetTrayMenu()->Choose(6099), kEventNotHandled);
    EXPECT_TRUE(app.GetTrayMenu()->IsMarked(cmd_DockToggleProjector));
    EXPECT_TRUE(app.GetTrayMenu()->IsMarked(cmd_DockToggleDashboard));
    // The keyboard item acts, as the next check shows, but carries no mark, unlike the projector
    // and dashboard items.
    EXPECT_FALSE(app.GetTrayMenu()->IsMarked(cmd_DockToggleKeyboard));
    EXPECT_EQ(projector.mKeyboardToggles, 1);

    // Switched elsewhere: the marks follow at the idle time after a menu update.
    projector.mOn = false;
    // Called only for its side effect as a menu update; the result is not used.
    StatusOf(app, cmd_New);
    Idle();
    EXPECT_FALSE(app.GetTrayMenu()->IsMarked(cmd_DockToggleProjector));
    app.SetProjector(nullptr);
}

TEST_F(AppCommands, PreferencesDialogChangesApplyOnlyOnOkAndAreSavedAndAnnounced) {
    CCorvaneDocApp& app = Start();
    int panelAsked = -1;
    bool answer = false;
    // Stands in for the dialog: it edits the copy it is given and returns true for OK. It writes
    // 17 on every call, so after a false answer the caller has to discard the copy.
    app.SetPreferencesDialog([&](CCorvaneSettings& copy, int panel) {
        panelAsked = panel;
        copy.mGeneral.mAutoSaveMinutes = 17;
        return answer;
    });
    MessageCounter announced(3100);
    app.GetCorvanePrefs()->AddListener(&announced);
    const SInt32 minutes = app.GetCorvanePrefs()->mSettings.mGeneral.mAutoSaveMinutes;

    EXPECT_TRUE(StatusOf(app, cmd_Preferences).enabled);
    app.ProcessCommand(cmd_ReplayPreferences);
    // The command picks the panel that opens: 2 for the replay preferences, 0 for the general
    // command below.
    EXPECT_EQ(panelAsked, 2);
    EXPECT_EQ(app.GetCorvanePrefs()->mSettings.mGeneral.mAutoSaveMinutes, minutes) << "cancelled";
    EXPECT_EQ(announced.mCount, 0);

    answer = true;
    app.ProcessCommand(cmd_Preferences);
    EXPECT_EQ(panelAsked, 0);
    EXPECT_EQ(app.GetCorvanePrefs()->mSettings.mGeneral.mAutoSaveMinutes, 17);
    EXPECT_EQ(announced.mCount, 1);

    // Undo restores the old settings, announces them and rewrites the file; Redo brings the change back.
    app.ProcessCommand(cmd_Undo);
    EXPECT_EQ(app.GetCorvanePrefs()->mSettings.mGeneral.mAutoSaveMinutes, minutes);
    EXPECT_EQ(announced.mCount, 2);
    // Destroys the application without quitting it first, so the value the next one loads shows
    // that Undo had already been saved. The app reference must not be used after this.
    mApp.reset();
    Start();
    EXPECT_EQ(mApp->GetCorvanePrefs()->mSettings.mGeneral.mAutoSaveMinutes, minutes);
    // The callback went with the old application, so the new one needs its own before the command
    // can do anything.
    mApp->SetPreferencesDialog([](CCorvaneSettings& copy, int) {
        copy.mGeneral.mAutoSaveMinutes = 17;
        return true;
    });
    mApp->ProcessCommand(cmd_Preferences);
    mApp.reset();
    Start();
    EXPECT_EQ(mApp->GetCorvanePrefs()->mSettings.mGeneral.mAutoSaveMinutes, 17);
}

// The listener answers the color message by broadcasting another color. Unless the nested call is
// dropped, 2000 would lead to 2003, that to 2003 again, and so on without end; one message heard
// shows that it is dropped.
TEST_F(AppCommands, GlobalColorIsNotBroadcastAgainFromItsOwnListener) {
    CCorvaneDocApp& app = Start();
    struct Echo : LListener {
        CCorvaneDocApp* app = nullptr;
        int heard = 0;
        void ListenToMessage(MessageT message, void*) override {
            if (message != msg_GlobalPenColor) return;
            ++heard;
            app->BroadcastGlobalColor(2003);
        }
    } echo;
    echo.app = &app;
    app.AddListener(&echo);
    app.BroadcastGlobalColor(2000);
    EXPECT_EQ(echo.heard, 1);
    app.RemoveListener(&echo);
}

TEST_F(AppCommands, ReceivedEventsAndSleepRequests) {
    CCorvaneDocApp& app = Start();
    CFakeProjectorMode projector;
    app.SetProjector(&projector);
    EXPECT_TRUE(app.HandleAppleEvent(ae_Snapshot)) << "accepted without a document";
    EXPECT_TRUE(app.HandleAppleEvent(ae_ToggleDashboard));
    EXPECT_TRUE(projector.mDashboard);
    EXPECT_TRUE(app.HandleAppleEvent(ae_ToggleKeyboard));
    EXPECT_EQ(projector.mKeyboardToggles, 1);
    // An event that is known but ignored still counts as handled, whereas the unknown number below
    // is refused.
    EXPECT_TRUE(app.HandleAppleEvent(ae_Ignored));
    EXPECT_FALSE(app.HandleAppleEvent(4999));

    // Without a Nimbo board every sleep message is accepted.
    for (SInt32 message : {1, 2, 3, 4, 7}) EXPECT_EQ(app.SleepRequest(message), 0) << message;
    app.SetProjector(nullptr);
}

}  // namespace
