// The menu commands of the files, printing and sending, and the edit menu and
// export over the board and over the snapshot list.
#include "EveryCommandFixture.h"

// The files, printing and sending, and the edit menu over the board.
const std::vector<SCommandRow> kFileRows = {
    {cmd_Undo, "nothing done", Nothing, false, nullptr},
    {cmd_Redo, "nothing undone", Nothing, false, nullptr},
    {cmd_Cut, "the board is the target", Nothing, false, nullptr},
    {cmd_Copy, "the board is the target", Nothing, false, nullptr},
    {cmd_Paste, "the board is the target", Nothing, false, nullptr},
    {cmd_Clear, "the board is the target", Nothing, false, nullptr},
    {cmd_SelectAll, "the board is the target", Nothing, false, nullptr},
    {cmd_DuplicateSnap, "no snapshot selected", Nothing, false, nullptr},
    {cmd_Revert, "never saved", Nothing, false, nullptr},
    {cmd_ExportImage, "the window is the target", Nothing, false, nullptr},
    {cmd_Save, "ink on the untitled board", [](F& f) { f.Ink(); }, true,
     [](F& f, CommandT c) {
         // The destination has to be set before the command is chosen, since the save takes it
         // from here. Lesson.tvfl also serves a later row: cmd_Open reads it back, so this row
         // must run first.
         f.mSystem.mSaveTo = f.mHome / "Lesson.tvfl";
         f.Choose(c);
         EXPECT_TRUE(std::filesystem::exists(f.mSystem.mSaveTo));
         // The next two rows arrange nothing and expect Save and Revert to be disabled, which
         // holds only because this save leaves the document unmodified.
         EXPECT_FALSE(f.mDoc->IsModified());
     }},
    {cmd_Save, "saved, nothing changed", Nothing, false, nullptr},
    {cmd_Revert, "saved, nothing changed", Nothing, false, nullptr},
    {cmd_Revert, "ink after saving", [](F& f) { f.Ink(); }, true,
     [](F& f, CommandT c) {
         // Earlier rows may have shown alerts of their own, so the count is taken first and
         // exactly one more is expected.
         const size_t asked = f.mAlerts.mShown.size();
         f.Choose(c);
         ASSERT_EQ(f.mAlerts.mShown.size(), asked + 1) << "asked first";
         EXPECT_EQ(f.mAlerts.mShown.back().kind, AlertKind::Caution);
         // The front document is looked up again before mDoc is read, because reverting may put
         // another document object in its place.
         ASSERT_TRUE(f.FollowFrontDocument());
         EXPECT_FALSE(f.mDoc->IsModified());
     }},
    {cmd_SaveAs, "a saved document", Nothing, true,
     [](F& f, CommandT c) {
         // A name other than Lesson.tvfl is needed, or the existence check would pass on the file
         // from the earlier save. The front document is now called Copy.tvfl, which the cmd_New
         // row relies on.
         f.mSystem.mSaveTo = f.mHome / "Copy.tvfl";
         f.Choose(c);
         EXPECT_TRUE(std::filesystem::exists(f.mSystem.mSaveTo));
     }},
    // One document at a time: a new or opened document takes the place of the one in front.
    {cmd_New, "one document", Nothing, true,
     [](F& f, CommandT c) {
         f.Choose(c);
         EXPECT_EQ(f.Documents(), 1u);
         EXPECT_TRUE(f.FollowFrontDocument());
         // After Save As the front document bore this name, so still finding it would mean the old
         // document had stayed in front. The empty pen list likewise rules out its ink.
         EXPECT_NE(f.FrontName(), "Copy.tvfl");
         EXPECT_TRUE(f.Live().GetPens().empty());
     }},
    {cmd_Close, "an untitled, unchanged document", Nothing, true,
     [](F& f, CommandT c) {
         f.Choose(c);
         // This leaves no document at all, which is the starting point the cmd_Open row names.
         EXPECT_EQ(f.Documents(), 0u);
     }},
    {cmd_Open, "no document, a saved file chosen", [](F& f) { f.mSystem.mChoose = (f.mHome / "Lesson.tvfl").string(); },
     true,
     [](F& f, CommandT c) {
         const int asked = f.mSystem.mChooseAsks;
         f.Choose(c);
         EXPECT_EQ(f.mSystem.mChooseAsks, asked + 1);
         EXPECT_EQ(f.Documents(), 1u);
         EXPECT_TRUE(f.FollowFrontDocument());
         // Lesson.tvfl was saved with ink on it, so an empty pen list would mean that a document
         // opened without its content.
         EXPECT_FALSE(f.Live().GetPens().empty()) << "the saved ink came back";
         f.mSystem.mChoose.clear();
     }},
    {cmd_PageSetup, "any", Nothing, true,
     [](F& f, CommandT c) {
         const int asked = f.mSystem.mPageSetupAsks;
         f.Choose(c);
         EXPECT_EQ(f.mSystem.mPageSetupAsks, asked + 1);
     }},
    {cmd_Print, "a PDF file chosen in place of the printer", [](F& f) { f.mSystem.mPrintTo = f.mHome / "Board.pdf"; },
     true,
     [](F& f, CommandT c) {
         const int asked = f.mSystem.mPrintAsks;
         f.Choose(c);
         // Cleared straight after the command so that no later row prints to the file; the check
         // below therefore builds the path again from mHome.
         f.mSystem.mPrintTo.clear();
         EXPECT_EQ(f.mSystem.mPrintAsks, asked + 1);
         const TestSupport::CommandResult check =
             TestSupport::Run({"qpdf", "--check", (f.mHome / "Board.pdf").string()});
         // qpdf ends with status 0 only when it finds neither errors nor warnings, so a PDF that
         // merely draws a warning fails here too.
         EXPECT_EQ(check.status, 0) << check.output;
     }},
    {cmd_PrintPreview, "any", Nothing, true, F::Opens<CCorvanePrintPreviewDialog>()},
    {cmd_Publish, "any", Nothing, true, F::Opens<CPublishDialog>()},
    {cmd_Mail, "any (the mail settings come first)", Nothing, true, F::Opens<CMailSettingsDialog>()},
    {cmd_Quit, "saved documents", Nothing, true,
     [](F& f, CommandT c) {
         f.Choose(c);
         EXPECT_TRUE(f.mApp->IsQuitting());
         // Quitting closes the document as well, so this row has to stay last: a row after it
         // would have no document to work on.
         EXPECT_EQ(f.Documents(), 0u);
     }},
};

namespace {

constexpr PaneIDT kSnapListHeader = FourCC("LHdr");

// The click must come first. Select All goes to the current target, and with the board as the
// target the command is disabled, as the first table shows.
void SelectEverySnap(F& f) {
    f.ClickHeader(kSnapListHeader);
    f.Choose(cmd_SelectAll);
}
// The check of a command that adds or takes away snapshots: how many are left.
std::function<void(F&, CommandT)> LeavesSnaps(SInt32 count) {
    // The count is captured by value because the returned function sits in a static table and runs
    // long after this call has ended; a reference would dangle.
    return [count](F& f, CommandT command) {
        f.Choose(command);
        EXPECT_EQ(f.Snaps(), count);
    };
}

}  // namespace

// The edit menu and export over the snapshot list, made the target by a click on its header.
const std::vector<SCommandRow> kSnapListRows = {
    {cmd_SelectAll, "the list the target, two snapshots",
     [](F& f) {
         for (int i = 0; i < 2; ++i) {
             f.Ink();
             f.Choose(cmd_Snap);
         }
         // Clicking after the loop makes the list the target whatever inking and snapping left as
         // the target. The two snapshots made above are the base of every count further down.
         f.ClickHeader(kSnapListHeader);
     },
     true,
     [](F& f, CommandT c) {
         f.Choose(c);
         EXPECT_EQ(f.Selected(), 2u);
     }},
    {cmd_Copy, "two snapshots selected", Nothing, true,
     [](F& f, CommandT c) {
         f.Choose(c);
         EXPECT_TRUE(f.ClipboardHoldsSnaps());
         // Copying must leave the list as it was: the next row duplicates the same two selected
         // snapshots, 2 + 2 = 4, and a later paste adds the two copied here.
         EXPECT_EQ(f.Snaps(), 2);
     }},
    {cmd_DuplicateSnap, "two snapshots selected", Nothing, true, LeavesSnaps(4)},
    {cmd_Undo, "a duplication done", Nothing, true, LeavesSnaps(2)},
    {cmd_Redo, "the duplication undone", Nothing, true, LeavesSnaps(4)},
    {cmd_Undo, "the duplication redone", Nothing, true, LeavesSnaps(2)},
    {cmd_Cut, "the list the target, nothing selected", [](F& f) { f.ClickHeader(kSnapListHeader); }, false, nullptr},
    {cmd_Copy, "nothing selected", Nothing, false, nullptr},
    {cmd_Clear, "nothing selected", Nothing, false, nullptr},
    {cmd_DuplicateSnap, "nothing selected", Nothing, false, nullptr},
    {cmd_ExportImage, "the list the target, two snapshots in it", Nothing, true, F::ExportsPages("Snapshots", 2)},
    {cmd_Paste, "two snapshots on the clipboard", [](F& f) { f.ClickHeader(kSnapListHeader); }, true, LeavesSnaps(4)},
    {cmd_Clear, "every snapshot selected", SelectEverySnap, true, LeavesSnaps(0)},
    {cmd_Undo, "a clear done", Nothing, true, LeavesSnaps(4)},
    {cmd_Cut, "every snapshot selected", SelectEverySnap, true, LeavesSnaps(0)},
    {cmd_SelectAll, "the list the target, empty", [](F& f) { f.ClickHeader(kSnapListHeader); }, false, nullptr},
    {cmd_ExportImage, "the list the target, empty", Nothing, false, nullptr},
    {cmd_Paste, "the four cut snapshots on the clipboard", Nothing, true, LeavesSnaps(4)},
};

// The rows form one continuous session: most arrange nothing and start from what the row before
// left behind, so moving or removing one changes what the following rows test.
TEST_F(EveryCommand, FileAndEditCommandsAreEnabledWhenTheyCanActAndDoWhatTheyName) { RunRows(kFileRows); }

// The counts run on from row to row: 2 snapshots, 4 after duplicating, then 2, 4 and 2 through
// undo, redo and undo, 4 after the paste, 0 after the clear, 4 after its undo, 0 after the cut and
// 4 after the last paste. A new row that changes the list shifts the numbers after it.
TEST_F(EveryCommand, EditAndExportOverTheSnapshotListAreEnabledWhenTheyCanActAndDoWhatTheyName) {
    RunRows(kSnapListRows);
}
