/*
 * Sends the commands that put the board's notes on snapshots to a document and its window, with a
 * fake projector whose screen covers the whole board. The tests draw on the live page, then send a
 * command or work a CAddNotesAction directly, and count pen positions to see which page gained
 * what. The projector must be set before cmd_AddNotes and cmd_AddScreenShotWithNotes report
 * themselves enabled. The live page is the source of the notes and must come through unchanged.
 */
#include <gtest/gtest.h>

#include "CBoardView.h"
#include "CPageActions.h"
#include "CorvaneDocTestSupport.h"
#include "DocumentCommandFixture.h"
#include "DocumentMessages.h"
#include "FrameworkMessages.h"
#include "LGWorld.h"
#include "LUndoer.h"
#include "Pictures.h"
#include "ProjectorFakes.h"
#include "QDGuards.h"
#include "SnapMessages.h"

namespace {

constexpr CommandT kSnap = 1519, kPrevious = 1524, kPrintScreenWithNotes = 2512, kPrintActivePageWithNotes = 2514;

// A projector that is on and shows the screen over the whole board.
class ProjectingOnBoard : public CFakeProjectorMode {
public:
    explicit ProjectingOnBoard(const CBoardMetrics& board) {
        mOn = true;
        const SInt32 w = board.mWidth, h = board.mHeight;
        // Corner order is top-left, bottom-left, top-right, bottom-right, not a walk round the
        // edge; swapping the middle two would describe a mirrored screen.
        mScreen = {SPoint32{0, 0}, SPoint32{0, h}, SPoint32{w, 0}, SPoint32{w, h}};
    }
    bool GetScreenQuad(SScreenQuad& corners) const override {
        corners = mScreen;
        return true;
    }
    bool ReturnFromAnnotation(bool) override {
        ++mReturned;
        return true;
    }
    SScreenQuad mScreen;
    int mReturned = 0;
};

class AddNotes : public AppTest::DocumentCommandFixture {
protected:
    // The projectors are locals of the test bodies and are already destroyed here, so the
    // application must let go of its pointer before the base class tears the rest down.
    void TearDown() override {
        if (mApp) mApp->SetProjector(nullptr);
        DocumentCommandFixture::TearDown();
    }
    static bool EnabledOn(LCommander* commander, CommandT command) {
        // Starts false, so a commander that leaves the status untouched counts as disabled.
        Boolean enabled = false, usesMark = false;
        UInt16 mark = 0;
        Str255 name = {0};
        commander->ProcessCommandStatus(command, enabled, usesMark, mark, name);
        return enabled;
    }
    void ProjectOn(ProjectingOnBoard& projector) {
        mApp->SetProjector(&projector);
        // Clears the flag so that a later IsModified() can only come from the command under test.
        mDoc->DocSetModified(false);
    }
};

}  // namespace

TEST_F(AddNotes, OnAShownSnapshotTheCommandAddsTheLiveNotesOnceWithoutUndo) {
    DocTest::Draw(Live(), 1000, 1000);
    mDoc->ProcessCommand(kSnap);
    CPenList* snap = Snaps().front();
    const size_t before = snap->GetPens().size();
    mDoc->ProcessCommand(kPrevious);
    ASSERT_EQ(mWindow->GetShownSnap(), snap);
    CBoardView* board = mWindow->GetMainBoardView();
    EXPECT_FALSE(EnabledOn(board, cmd_AddNotes)) << "projector mode is off";

    ProjectingOnBoard projector(Live().GetMetrics());
    ProjectOn(projector);
    // Drawn after the snapshot was taken, so the live page holds ink the snapshot lacks.
    DocTest::Draw(Live(), 4000, 3000);
    ASSERT_TRUE(EnabledOn(board, cmd_AddNotes));
    board->ProcessCommand(cmd_AddNotes);

    // Adding twice would give before plus two times the live count, so the exact sum also proves
    // that it happened once.
    ASSERT_EQ(snap->GetPens().size(), before + Live().GetPens().size());
    EXPECT_TRUE(SameDisplayPosition(snap->GetPens().front(), Live().GetPens().front())) << "the notes go first";
    EXPECT_EQ(snap->GetMetrics(), Live().GetMetrics()) << "the screen covers the board: the page keeps its size";
    EXPECT_EQ(projector.mReturned, 1) << "adding the notes ends the annotation";
    EXPECT_TRUE(mDoc->IsModified());

    auto* undoer = mDoc->FindAttachment<LUndoer>();
    ASSERT_NE(undoer, nullptr);
    ASSERT_NE(dynamic_cast<CAddNotesAction*>(undoer->GetAction()), nullptr);
    EXPECT_FALSE(undoer->GetAction()->CanUndo());
    // Starts true, so the expectation below holds only if FindUndoStatus really clears it.
    Boolean enabled = true;
    Str255 name = {0};
    undoer->FindUndoStatus(enabled, name);
    EXPECT_FALSE(enabled) << "adding notes is never offered for undo";
    // Sent although undo is disabled, to show that the command itself leaves the snapshot alone
    // too.
    mDoc->ProcessCommand(cmd_Undo);
    EXPECT_EQ(snap->GetPens().size(), before + Live().GetPens().size()) << "undo changes nothing";
}

TEST_F(AddNotes, AnActionWaitsOnlyWhileTheLivePageIsUnchanged) {
    auto* page = new CPenList(Live().GetMetrics().mWidth, Live().GetMetrics().mHeight);
    mDoc->GetSnapList().AddSnap(page, -1, msg_SnapAdded);
    ProjectingOnBoard projector(Live().GetMetrics());
    ProjectOn(projector);
    DocTest::Draw(Live(), 1000, 1000);

    // Built directly and not posted, so nothing is added until Redo() is called; CanRedo() tells
    // whether that is still allowed.
    CAddNotesAction waiting(*mDoc, page);
    EXPECT_TRUE(waiting.CanRedo());
    DocTest::Draw(Live(), 2000, 1000);
    EXPECT_FALSE(waiting.CanRedo()) << "more ink arrived after the action was made";
    EXPECT_TRUE(page->GetPens().empty());

    CAddNotesAction fresh(*mDoc, page);
    fresh.Redo();
    EXPECT_EQ(page->GetPens().size(), Live().GetPens().size());
    EXPECT_FALSE(fresh.CanRedo()) << "done once";
}

TEST_F(AddNotes, TheActivePageAndAScreenGrabGoToSnapshotsWithTheNotes) {
    EXPECT_FALSE(Enabled(cmd_AddScreenShotWithNotes));
    ProjectingOnBoard projector(Live().GetMetrics());
    ProjectOn(projector);
    EXPECT_TRUE(Enabled(cmd_AddScreenShotWithNotes)) << "projector mode on";
    // These stay disabled even with the projector on, yet ProcessCommand still carries out the
    // first of them below.
    for (CommandT sentOnly : {cmd_SnapActivePageWithNotes, kPrintScreenWithNotes, kPrintActivePageWithNotes}) {
        EXPECT_FALSE(Enabled(sentOnly)) << sentOnly;
    }

    DocTest::Draw(Live(), 1000, 1000);
    const size_t notes = Live().GetPens().size();
    EXPECT_TRUE(mDoc->ProcessCommand(cmd_SnapActivePageWithNotes));
    ASSERT_EQ(SnapCount(), 1);
    // With n positions on the live page, the copy brings n and the added notes another n.
    EXPECT_EQ(Snaps().back()->GetPens().size(), 2 * notes) << "a copy of the live page, its notes added";
    EXPECT_EQ(Live().GetPens().size(), notes) << "the live page stays";

    const Rect frame{0, 0, 300, 400};
    PicHandle grab = nullptr;
    {
        // The saver is destroyed before the world, so the old port is current again before the
        // world's port goes away.
        LGWorld world(frame, 32);
        StGrafPortSaver saver(world.GetMacGWorld());
        grab = OpenPicture(&frame);
        PaintRect(&frame);
        ClosePicture();
    }
    ASSERT_NE(grab, nullptr);
    EXPECT_TRUE(mDoc->ProcessCommand(cmd_AddScreenShotWithNotes, grab));
    ASSERT_EQ(SnapCount(), 2);
    // A grab has no strokes of its own, so the count is n here and not 2n.
    EXPECT_EQ(Snaps().back()->GetPens().size(), notes) << "the grab carries the notes";
    EXPECT_TRUE(Snaps().back()->GetBackdrop()->HoldsPicture());
    EXPECT_TRUE(mDoc->ProcessCommand(cmd_AddScreenShotWithNotes, nullptr)) << "handled, nothing to add";
    EXPECT_EQ(SnapCount(), 2);
}
