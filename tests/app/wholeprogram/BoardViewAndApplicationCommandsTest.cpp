// The menu commands of the board, the snapshots and the replay, of the window's
// panels and full screen, and of the application itself.
#include "EveryCommandFixture.h"

// The board, the snapshots and the replay.
const std::vector<SCommandRow> kBoardRows = {
    {cmd_Snap, "the live board is empty", Nothing, false, nullptr},
    {cmd_EraseAll, "the live board is empty", Nothing, false, nullptr},
    {cmd_PreviousSnap, "no snapshot", Nothing, false, nullptr},
    {cmd_RemoveAllBackdrops, "no snapshot and no backdrop", Nothing, false, nullptr},
    {cmd_Snap, "ink drawn on the board", [](F& f) { f.Ink(); }, true,
     [](F& f, CommandT c) {
         // The rows build on one another, so the count is exact: the first rows need a board with
         // no snapshot, and this one takes the first. The ink must stay, because the next row
         // expects the command to be disabled with a snapshot just taken and nothing drawn since.
         f.Choose(c);
         EXPECT_EQ(f.Snaps(), 1);
         EXPECT_FALSE(f.Live().GetPens().empty()) << "a snapshot keeps the board";
     }},
    {cmd_Snap, "nothing drawn since the snapshot", Nothing, false, nullptr},
    {cmd_SnapAndErase, "more ink", [](F& f) { f.Ink(); }, true,
     [](F& f, CommandT c) {
         f.Choose(c);
         // The count runs on from the earlier row, 1 + 1 = 2. The live board is emptied this time,
         // which is why the next row draws ink again before it erases.
         EXPECT_EQ(f.Snaps(), 2);
         EXPECT_TRUE(f.Live().GetPens().empty());
     }},
    {cmd_EraseAll, "more ink", [](F& f) { f.Ink(); }, true,
     [](F& f, CommandT c) {
         f.Choose(c);
         // The count stays at the 2 reached by the row before. Together with the empty pen list
         // this tells plain erasing apart from cmd_SnapAndErase, which would have made it 3.
         EXPECT_EQ(f.Snaps(), 2) << "erasing takes no snapshot";
         EXPECT_TRUE(f.Live().GetPens().empty());
     }},
    {cmd_NextSnap, "the live board is shown", Nothing, false, nullptr},
    {cmd_ShowLiveBoard, "the live board is shown", Nothing, false, nullptr},
    {cmd_PreviousSnap, "two snapshots, the live board shown", Nothing, true,
     [](F& f, CommandT c) {
         // Leaving the live board is part of the setup for the rows below, which expect a snapshot
         // to be shown.
         f.Choose(c);
         EXPECT_FALSE(f.ShowsLive());
     }},
    {cmd_NextSnap, "a snapshot shown", Nothing, true,
     [](F& f, CommandT c) {
         // The step back comes first so that the step forward has a snapshot to return to. The
         // pointer kept here identifies that snapshot. The check for a difference in between
         // matters: if neither command did anything, the final comparison would still pass.
         CPenList* const shown = f.mWindow->GetShownSnap();
         f.Choose(cmd_PreviousSnap);
         EXPECT_NE(f.mWindow->GetShownSnap(), shown);
         f.Choose(c);
         EXPECT_EQ(f.mWindow->GetShownSnap(), shown);
     }},
    {cmd_ShowLiveBoard, "a snapshot shown", Nothing, true,
     [](F& f, CommandT c) {
         f.Choose(c);
         EXPECT_TRUE(f.ShowsLive());
     }},
    {cmd_PenWidthThin, "any", Nothing, true,
     [](F& f, CommandT c) {
         f.Choose(c);
         EXPECT_EQ(f.mDoc->GetPenLineType(), FourCC("ThnB"));
         EXPECT_EQ(f.MenuMark(c), checkMark);
     }},
    {cmd_PenWidthMedium, "any", Nothing, true,
     [](F& f, CommandT c) {
         f.Choose(c);
         EXPECT_EQ(f.mDoc->GetPenLineType(), FourCC("MedB"));
         // The thin row ran before and left its mark set, so this shows that choosing another
         // width takes the old mark away.
         EXPECT_EQ(f.MenuMark(cmd_PenWidthThin), noMark);
     }},
    {cmd_PenWidthFat, "any", Nothing, true,
     [](F& f, CommandT c) {
         f.Choose(c);
         EXPECT_EQ(f.mDoc->GetPenLineType(), FourCC("FatB"));
     }},
    {cmd_ImportImageAsSnap, "any (the chooser cancelled)", Nothing, true,
     [](F& f, CommandT c) {
         // The number of requests is compared with its value just before the command, so requests
         // made by earlier rows don't matter.
         const int asked = f.mSystem.mChooseAsks;
         f.Choose(c);
         EXPECT_EQ(f.mSystem.mChooseAsks, asked + 1) << "no image file asked for";
         // A cancelled chooser adds nothing, so the two snapshots from the rows above remain.
         EXPECT_EQ(f.Snaps(), 2);
     }},
    {cmd_RemoveAllBackdrops, "snapshots, no backdrop", Nothing, true,
     [](F& f, CommandT c) {
         // Alerts collect in this list, so it is emptied to count only what this command shows.
         f.mAlerts.mShown.clear();
         f.Choose(c);
         // The assertion leaves the lambda when the list is empty, before front() would read an
         // element that isn't there.
         ASSERT_EQ(f.mAlerts.mShown.size(), 1u);
         EXPECT_EQ(f.mAlerts.mShown.front().alertID, 1008) << "the note that there is no backdrop";
     }},
    {cmd_ImportImageAsSnap, "a picture file chosen",
     [](F& f) {
         QImage picture(64, 48, QImage::Format_RGB32);
         picture.fill(Qt::darkGreen);
         const std::filesystem::path file = f.mHome / "Picture.png";
         // A failed save ends only this setup lambda, before the path is handed to the chooser.
         ASSERT_TRUE(picture.save(QString::fromStdString(file.string())));
         f.mSystem.mChoose = file.string();
     },
     true,
     [](F& f, CommandT c) {
         f.Choose(c);
         // The chosen path would otherwise stay in place as the chooser's answer for later rows.
         f.mSystem.mChoose.clear();
         // Two snapshots plus the imported one make 3. The import is expected at the end of the
         // list, so back() below is the new snapshot.
         ASSERT_EQ(f.Snaps(), 3);
         EXPECT_TRUE(f.mDoc->GetSnapList().GetSnaps().back()->GetBackdrop()->HoldsPicture());
     }},
    {cmd_RemoveAllBackdrops, "an imported picture, removal confirmed", Nothing, true,
     [](F& f, CommandT c) {
         // The note from the earlier backdrop row may still be in the list and would raise the
         // count to 2.
         f.mAlerts.mShown.clear();
         f.Choose(c);
         ASSERT_EQ(f.mAlerts.mShown.size(), 1u) << "the removal is confirmed first";
         EXPECT_FALSE(f.mDoc->GetSnapList().GetSnaps().back()->GetBackdrop()->HoldsPicture());
         // Only the picture goes; the imported snapshot itself stays in the list, so the count is
         // still 3.
         EXPECT_EQ(f.Snaps(), 3);
     }},
    {cmd_ShowLiveBoard, "the imported snapshot shown", Nothing, true,
     [](F& f, CommandT c) {
         f.Choose(c);
         EXPECT_TRUE(f.ShowsLive());
     }},
    {cmd_ConfigureBoard, "a board attached", Nothing, true,
     [](F& f, CommandT c) {
         // Opens returns a callable, which is run here at once so that the board status can be
         // checked afterwards. Rows with nothing to add pass such a callable directly as their
         // action.
         F::Opens<CBoardSelectDialog>()(f, c);
         EXPECT_EQ(f.mApp->GetBoardStatus(), 2) << "cancelling kept the board";
     }},
    {cmd_CalibrateHardware, "Shift not held", Nothing, false, nullptr},
    {cmd_ToggleProjector, "projector mode off", Nothing, true,
     [](F& f, CommandT c) {
         f.Choose(c);
         // Switching on may take a while, so the test waits up to five seconds for it; switching
         // off is checked immediately.
         EXPECT_TRUE(f.RunUntil([&] { return f.mApp->GetProjector().IsOn(); }, std::chrono::seconds(5)));
         EXPECT_EQ(f.MenuMark(c), checkMark);
         // The second choice also restores the off state that the following projector rows start
         // from.
         f.Choose(c);
         EXPECT_FALSE(f.mApp->GetProjector().IsOn());
     }},
    {cmd_ToggleProjector, "projector mode automatic, as a board may ask",
     [](F&) { GetBoardRecordHost().SetProjectorAutomatic(true); }, false, nullptr},
    {cmd_ToggleProjector, "automatic mode ended", [](F&) { GetBoardRecordHost().SetProjectorAutomatic(false); }, true,
     [](F& f, CommandT) { EXPECT_FALSE(f.mApp->GetProjector().IsOn()); }},
    {cmd_StartReplay, "ink on the board", [](F& f) { f.Ink(); }, true,
     [](F& f, CommandT c) {
         f.Choose(c);
         EXPECT_TRUE(f.mDoc->GetReplay().IsRunning());
     }},
    {cmd_PauseReplay, "the replay runs", Nothing, true,
     [](F& f, CommandT c) {
         f.Choose(c);
         // The replay is left paused on purpose: the next row stops it from that state, and the
         // two after it expect no replay.
         EXPECT_TRUE(f.mDoc->GetReplay().IsPaused());
     }},
    {cmd_StopReplay, "the replay paused", Nothing, true,
     [](F& f, CommandT c) {
         f.Choose(c);
         EXPECT_FALSE(f.mDoc->GetReplay().IsRunning());
     }},
    {cmd_PauseReplay, "no replay", Nothing, false, nullptr},
    {cmd_StopReplay, "no replay", Nothing, false, nullptr},
    {cmd_ToggleReplayAdvance, "any", Nothing, true,
     [](F& f, CommandT c) {
         // Comparing with the earlier value makes the check work whichever way the setting
         // started. The setting stays flipped afterwards.
         const bool before = f.mApp->GetCorvanePrefs()->mSettings.mReplay.mAdvanceThroughSnaps;
         f.Choose(c);
         EXPECT_NE(f.mApp->GetCorvanePrefs()->mSettings.mReplay.mAdvanceThroughSnaps, before);
     }},
    {cmd_ToggleReplayLoop, "any", Nothing, true,
     [](F& f, CommandT c) {
         const bool before = f.mApp->GetCorvanePrefs()->mSettings.mReplay.mLoop;
         f.Choose(c);
         EXPECT_NE(f.mApp->GetCorvanePrefs()->mSettings.mReplay.mLoop, before);
     }},
    {cmd_ReplayPreferences, "any", Nothing, true, F::OpensPreferencesAt(FourCC("PfRP"))},
};

// The window's panels and full screen.
const std::vector<SCommandRow> kViewRows = {
    {cmd_ToggleSnapListPanel, "the normal panel", Nothing, true,
     [](F& f, CommandT c) {
         // The panel rows form a chain, each starting from the panel the previous one left:
         // normal, snapshot list, selection, then normal again.
         f.Choose(c);
         EXPECT_TRUE(f.mWindow->IsSnapListPanel());
         EXPECT_EQ(f.MenuMark(c), checkMark);
     }},
    {cmd_ToggleSelectionPanel, "the snapshot list", Nothing, true,
     [](F& f, CommandT c) {
         f.Choose(c);
         EXPECT_TRUE(f.mWindow->IsSelectionPanel());
     }},
    {cmd_ShowNormalPanel, "the selection panel", Nothing, true,
     [](F& f, CommandT c) {
         f.Choose(c);
         EXPECT_TRUE(f.mWindow->IsNormalPanel());
         EXPECT_EQ(f.MenuMark(c), checkMark);
     }},
    {cmd_ShowCurrentBoard, "the live board shown", Nothing, true,
     [](F& f, CommandT c) {
         // Unlike cmd_ShowLiveBoard, this command is expected to be enabled even when the live
         // board is already shown.
         f.Choose(c);
         EXPECT_TRUE(f.ShowsLive());
     }},
    {cmd_ToggleFullScreen, "in the window", Nothing, true,
     [](F& f, CommandT c) {
         f.Choose(c);
         EXPECT_TRUE(f.mDoc->IsFullScreen());
         // The screen object is dereferenced next, so a null pointer has to end the row here.
         ASSERT_NE(f.mDoc->GetFullBoardScreen(), nullptr);
         EXPECT_TRUE(f.mDoc->GetFullBoardScreen()->IsVisible());
         EXPECT_EQ(f.MenuMark(c), checkMark);
         // Choosing the command again leaves full screen, so the application rows start with the
         // board back in its window.
         f.Choose(c);
         EXPECT_FALSE(f.mDoc->IsFullScreen());
     }},
};

// The application's own items.
const std::vector<SCommandRow> kApplicationRows = {
    {cmd_About, "any", Nothing, true,
     [](F& f, CommandT c) {
         f.Choose(c);
         EXPECT_TRUE(F::AboutShown());
         for (LWindow* window : LWindow::GetWindowList()) {
             // The cast picks out the splash window by its type, so other open windows are left
             // alone.
             if (dynamic_cast<CSplashScreen*>(window) != nullptr) window->AttemptClose();
         }
         f.Settle();
     }},
    {cmd_Preferences, "the replay panel shown last", Nothing, true, F::OpensPreferencesAt(FourCC("PfRP"))},
    {CCorvaneApp::kHelpMenuCommands + 1, "any", Nothing, true,
     [](F& f, CommandT c) {
         f.Choose(c);
         // Opened help addresses add up over the rows: this one makes 1, the next makes 2, and
         // back() is the latest in both.
         ASSERT_EQ(f.mHelp.mOpened.size(), 1u);
         EXPECT_NE(f.mHelp.mOpened.back().find("file:"), std::string::npos) << f.mHelp.mOpened.back();
     }},
    {CCorvaneApp::kHelpMenuCommands + 2, "any", Nothing, true,
     [](F& f, CommandT c) {
         f.Choose(c);
         ASSERT_EQ(f.mHelp.mOpened.size(), 2u);
         // Searching for "http" accepts https addresses as well, while the item above must open a
         // local file.
         EXPECT_NE(f.mHelp.mOpened.back().find("http"), std::string::npos) << f.mHelp.mOpened.back();
     }},
};

// The order of the three tables matters because they share one fixture. The board rows need an
// empty board at the start and end with the replay preferences, which is the panel the
// cmd_Preferences row in the last table expects to see again.
TEST_F(EveryCommand, BoardViewAndApplicationCommandsAreEnabledWhenTheyCanActAndDoWhatTheyName) {
    RunRows(kBoardRows);
    RunRows(kViewRows);
    RunRows(kApplicationRows);
}
