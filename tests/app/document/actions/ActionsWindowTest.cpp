/*
 * Edits snapshots as a user would, by making a pane, the selection group or the list view the
 * command target and sending it Delete keys and Edit commands. Commands go to whatever is the
 * target at that moment, so a test sets it before a step that depends on it. Results are read from
 * the document's titles and page pointers, the list view's count, the system clipboard and the
 * page the window shows.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include "ActionsFixture.h"
#include "CSnapGroup.h"
#include "CSnapPane.h"
#include "Events.h"
#include "Pictures.h"
#include "SnapMessages.h"

namespace {

using ActionTest::ActionsFixture;

class SnapshotEditing : public ActionsFixture {
protected:
    // Finds the page's pane in the list view and makes it the command target. A page without a
    // pane records a failure and gives null; the tests assert on the result, since the next
    // command would otherwise go to the former target.
    CSnapPane* Select(CPenList* page) {
        CSnapPane* pane = mListView->FindSnap(page);
        EXPECT_NE(pane, nullptr);
        if (pane != nullptr) LCommander::SwitchTarget(pane);
        return pane;
    }
    // The record is zeroed first, so the key comes without modifiers, and the character sits in
    // the low byte of the message.
    static EventRecord DeleteKey(UInt8 character = char_Backspace) {
        EventRecord key{};
        key.what = keyDown;
        key.message = character;
        return key;
    }
    // The target is looked up afresh on each call and must not be null.
    static bool Command(CommandT command) { return LCommander::GetTarget()->ProcessCommand(command); }
};

TEST_F(SnapshotEditing, TheDeleteKeyOnASelectedSnapshotRemovesItAndUndoBringsItBack) {
    const std::vector<CPenList*> pages = AddSnaps("ABC");
    ASSERT_NE(Select(pages[1]), nullptr);
    EXPECT_TRUE(LCommander::GetTarget()->ProcessKeyPress(DeleteKey()));
    EXPECT_EQ(Titles(), "AC");
    EXPECT_EQ(mListView->CountSnaps(), 2);

    EXPECT_TRUE(Command(cmd_Undo));
    // Compares page pointers, so undo has to put the very page B back at index 1, not a copy with
    // the same title.
    EXPECT_EQ(Snaps(), pages);
    EXPECT_EQ(mListView->CountSnaps(), 3);

    // The same removal by two other ways in: C goes by the Clear command, then A by the forward
    // delete key. Neither is undone, so only B is left.
    ASSERT_NE(Select(pages[2]), nullptr);
    EXPECT_TRUE(Command(cmd_Clear));
    EXPECT_EQ(Titles(), "AB");

    ASSERT_NE(Select(pages[0]), nullptr);
    EXPECT_TRUE(LCommander::GetTarget()->ProcessKeyPress(DeleteKey(char_FwdDelete))) << "a PC keyboard's Delete";
    EXPECT_EQ(Titles(), "B");
}

TEST_F(SnapshotEditing, TheDeleteKeyOnASelectionRemovesItsPagesAndUndoBringsThemBack) {
    const std::vector<CPenList*> pages = AddSnaps("ABCD");
    // SetGroup also makes the group the command target, which the next line confirms. The Delete
    // key then removes A and C as one action, so a single Undo restores both.
    mListView->GetSnapGroup()->SetGroup({pages[0], pages[2]});
    ASSERT_EQ(LCommander::GetTarget(), mListView->GetSnapGroup());
    EXPECT_TRUE(LCommander::GetTarget()->ProcessKeyPress(DeleteKey()));
    EXPECT_EQ(Titles(), "BD");
    EXPECT_TRUE(Command(cmd_Undo));
    EXPECT_EQ(Snaps(), pages);
}

TEST_F(SnapshotEditing, CopyThenPasteAddsACopyAndUndoTakesItOut) {
    const std::vector<CPenList*> pages = AddSnaps("AB");
    ASSERT_NE(Select(pages[0]), nullptr);
    EXPECT_TRUE(Command(cmd_Copy));
    EXPECT_EQ(Titles(), "AB");

    // Paste is sent to the list view itself and not to a snapshot's pane; the copy of A lands at
    // the end, giving ABA.
    LCommander::SwitchTarget(mListView);
    EXPECT_TRUE(Command(cmd_Paste));
    ASSERT_EQ(Titles(), "ABA");
    // Both pages are titled A, so only the pointer tells the copy from the original.
    EXPECT_NE(Snaps()[2], pages[0]);
    EXPECT_EQ(mListView->CountSnaps(), 3);
    EXPECT_TRUE(Command(cmd_Undo));
    EXPECT_EQ(Snaps(), pages);
}

TEST_F(SnapshotEditing, ACopiedSnapshotIsOfferedAsPngToOtherProgramsBesideThePrivateFormatAndThePicture) {
    const std::vector<CPenList*> pages = AddSnaps("A");
    ASSERT_NE(Select(pages[0]), nullptr);
    ASSERT_TRUE(Command(cmd_Copy));
    const QMimeData* offered = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(offered, nullptr);
    for (const char* mime : {"application/x-corvane-tvox", "image/x-pict", "image/png"}) {
        EXPECT_TRUE(offered->formats().contains(mime)) << mime;
    }
    const QImage pasted = QImage::fromData(offered->data("image/png"), "PNG");
    ASSERT_FALSE(pasted.isNull()) << "the PNG bytes do not decode";
    Rect frame;
    const QByteArray pict = offered->data("image/x-pict");
    ASSERT_TRUE(PictCodec::ReadFrame(reinterpret_cast<const UInt8*>(pict.data()), size_t(pict.size()), frame));
    // The PNG must be as large as the picture's frame: a frame with top 0, left 0, bottom 300 and
    // right 400 calls for 400 x 300 pixels.
    EXPECT_EQ(pasted.size(), QSize(frame.right - frame.left, frame.bottom - frame.top));
}

TEST_F(SnapshotEditing, CutThenPasteMovesTheSnapshotToTheEnd) {
    const std::vector<CPenList*> pages = AddSnaps("ABC");
    ASSERT_NE(Select(pages[0]), nullptr);
    EXPECT_TRUE(Command(cmd_Cut));
    EXPECT_EQ(Titles(), "BC");
    // The snapshot that was the target is out of the list after the cut, so the list view takes
    // over before the paste.
    LCommander::SwitchTarget(mListView);
    EXPECT_TRUE(Command(cmd_Paste));
    EXPECT_EQ(Titles(), "BCA");
}

TEST_F(SnapshotEditing, UndoingADuplicateStopsShowingTheCopyItTakesOut) {
    const std::vector<CPenList*> pages = AddSnaps("AB");
    ASSERT_NE(Select(pages[1]), nullptr);
    EXPECT_TRUE(Command(cmd_DuplicateSnap));
    ASSERT_EQ(Titles(), "ABB");
    CPenList* copy = Snaps()[2];
    // The copy is put on show because undo takes it out of the document, and the window then has
    // to stop showing a page that the document no longer holds.
    mWindow->SelectSnap(copy);
    ASSERT_EQ(mWindow->GetShownSnap(), copy);

    EXPECT_TRUE(mDoc->ProcessCommand(cmd_Undo));
    EXPECT_EQ(Snaps(), pages);
    EXPECT_NE(mWindow->GetShownSnap(), copy);
    EXPECT_TRUE(mDoc->ProcessCommand(cmd_Redo));
    EXPECT_EQ(Titles(), "ABB");
}

}  // namespace
