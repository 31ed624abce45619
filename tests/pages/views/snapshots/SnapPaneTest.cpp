/*
 * Drives the thumbnail panes of a snapshot list with made-up clicks, key presses, commands and
 * page changes, and checks what reaches the selection group, the document and the window. The
 * fixture sets the list over a fake document of three pages; the fakes record posted actions,
 * board selections and invalidated rectangles, and a test clears a record before the step it wants
 * to measure. Mouse state, click count and tick clock are shared by the whole process, so the
 * fixture resets the first two and the timed tests install a FakeClock before they click. The
 * title test at the end draws a list into an image instead and reads the pixels back.
 */
#include <gtest/gtest.h>

#include "CSnapGroup.h"
#include "CTitleEditField.h"
#include "EventPump.h"
#include "PaneTestSupport.h"
#include "SnapViewTestSupport.h"
#include "Ticks.h"
#include "UDesktopText.h"
#include "ViewServices.h"

namespace {

// Builds a mouse-down two pixels inside the top left corner of the pane's board or title strip, so
// the pane's own hit test decides which of them was clicked. Point takes the vertical coordinate
// first, hence top before left. The same local point serves as the port point too, which is enough
// as long as no test depends on the pane's place in the window.
SMouseDownEvent ClickAt(const CSnapPane& pane, bool shift, bool onTitle = false) {
    Rect r = onTitle ? pane.CalcLocalTextRect() : pane.CalcLocalBoardRect();
    SMouseDownEvent e;
    e.whereLocal = Point{SInt16(r.top + 2), SInt16(r.left + 2)};
    e.wherePort = e.whereLocal;
    e.macEvent.where = e.whereLocal;
    e.macEvent.modifiers = shift ? shiftKey : 0;
    return e;
}

struct SnapPaneFixture : ::testing::Test, SnapListFixture {
    SnapPaneFixture() : SnapListFixture(3) {
        // Both calls set static state that an earlier test may have left changed: the button
        // counts as up, and the next click as a single one.
        UEventPump::NoteMouse(Point{0, 0}, false);
        LPane::SetClickCount(1);
    }
    CSnapGroup& Group() { return *list->GetSnapGroup(); }
    // Calls ClickSelf directly, so no event dispatch runs first and nothing but the static click
    // count tells a double click from a single one.
    void Click(int i, bool shift, bool onTitle = false) { Pane(i)->ClickSelf(ClickAt(*Pane(i), shift, onTitle)); }
};

}  // namespace

TEST_F(SnapPaneFixture, ClicksSelectAloneWithShiftOrKeepAMultipleSelection) {
    Click(0, false);
    EXPECT_TRUE(Pane(0)->IsTarget());
    EXPECT_EQ(Group().GetPages(), std::vector<CPenList*>{doc.At(0)});
    ASSERT_FALSE(window.selected.empty());
    EXPECT_EQ(window.selected.back().page, doc.At(0));  // shown in the window
    EXPECT_TRUE(Pane(0)->IsFocusShown());

    Click(2, true);  // Shift adds: the group takes the target
    EXPECT_TRUE(Group().IsTarget());
    EXPECT_EQ(Group().GetPages().size(), 2u);
    EXPECT_TRUE(Pane(2)->IsFocusShown());

    Click(0, false);  // a selected page without Shift keeps the multiple selection
    EXPECT_TRUE(Group().IsTarget());
    EXPECT_EQ(Group().GetPages().size(), 2u);

    Click(1, false);  // an unselected one without Shift selects it alone
    EXPECT_EQ(Group().GetPages(), std::vector<CPenList*>{doc.At(1)});
    EXPECT_TRUE(Pane(1)->IsTarget());
    EXPECT_FALSE(Pane(0)->IsFocusShown());

    Click(1, true);  // Shift on the only selected page empties the selection
    EXPECT_TRUE(Group().GetPages().empty());
}

TEST_F(SnapPaneFixture, ADoubleClickOpensTheSelectionPanel) {
    // Must come before the click, as the event itself carries no count. The next test's fixture
    // constructor sets it back to 1.
    LPane::SetClickCount(2);
    Click(1, false, true);
    EXPECT_EQ(window.selectionPanels, 1);
    EXPECT_FALSE(Pane(1)->IsEditPending());  // the click ends there
}

TEST_F(SnapPaneFixture, AHeldClickOnTheTitleOpensTheEditorAfterTwiceTheDoubleClickTime) {
    FakeClock clock(1000);
    Click(1, false, true);
    ASSERT_TRUE(Pane(1)->IsEditPending());
    EventRecord idle;
    // One tick short of the limit. With a double-click time of 30 ticks the clock would read 1059
    // here, and the editor is due at 1060.
    clock.SetTicks(1000 + 2 * GetDblTime() - 1);
    Pane(1)->SpendTime(idle);
    EXPECT_EQ(Pane(1)->GetEditField(), nullptr);

    clock.AdvanceTicks(1);
    Pane(1)->SpendTime(idle);
    CTitleEditField* field = Pane(1)->GetEditField();
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->IsTarget());
    EXPECT_EQ(field->GetPaneID(), kTitleEditPaneID);
    // The leading backspaces clear the title the field opened with, so the stored title can be
    // compared with exactly the text typed after them.
    for (UInt8 c : std::string("\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\bRoom 4"))
        field->ProcessKeyPress(Key(c));
    // Return closes the editor and stores the title in the page, which also marks the document as
    // modified.
    field->ProcessKeyPress(Key(char_Return));
    EXPECT_FALSE(Pane(1)->IsEditing());
    EXPECT_EQ(doc.At(1)->GetStoredTitle(), CString("Room 4"));
    EXPECT_TRUE(doc.modified);
}

TEST_F(SnapPaneFixture, APendingTitleEditIsCancelledByLosingTheTargetOrByADrag) {
    FakeClock clock(1000);
    Click(1, false, true);
    // Takes the target away from the pane while its edit is still waiting. The clock then jumps
    // far past the limit, so an edit that had survived would open at the next SpendTime.
    LCommander::SwitchTarget(list);
    clock.AdvanceTicks(1000);
    EventRecord idle;
    Pane(1)->SpendTime(idle);
    EXPECT_EQ(Pane(1)->GetEditField(), nullptr);
    EXPECT_FALSE(Pane(1)->IsEditPending());

    FakeExport exporter;
    exporter.toTrash = true;
    // The pane reaches the exporter through the window's services, so it has to be set before the
    // click: the drag runs to its end inside that click.
    window.services.mExport = &exporter;
    UEventPump::NoteMouse(Point{300, 300}, true);  // held and already far away: a drag
    Click(2, false, true);
    // Releases the button again, so the shared mouse state does not still say "held" once the drag
    // is over.
    UEventPump::NoteMouse(Point{300, 300}, false);
    ASSERT_EQ(exporter.drags.size(), 1u);
    EXPECT_EQ(exporter.drags[0].group, &Group());
    EXPECT_FALSE(Pane(2)->IsEditPending());
    EXPECT_EQ(services.application.beeps, 1);  // the trash deletes nothing, it beeps
    EXPECT_EQ(doc.GetSnaps().size(), 3u);
}

TEST_F(SnapPaneFixture, PageCommandsPostTheirActionsAndLeaveTheLiveBoardShown) {
    struct Case {
        CommandT command;
        int actionIndex;
        bool showsLiveBoard;
    };
    // Each row holds a command, the index of the action it must post, and whether the window must
    // be sent back to the live board. Copy is the one row that leaves the page in place, and so
    // the one with false.
    const Case cases[] = {{cmd_Cut, 1, true}, {cmd_Copy, 2, false}, {cmd_Clear, 4, true}, {cmd_DuplicateSnap, 7, true}};
    for (const Case& c : cases) {
        doc.posted.clear();
        window.selected.clear();
        EXPECT_TRUE(Pane(0)->ObeyCommand(c.command, nullptr));
        ASSERT_EQ(doc.posted.size(), 1u) << c.command;
        EXPECT_EQ(doc.posted[0].index, c.actionIndex);
        EXPECT_EQ(doc.posted[0].pages, std::vector<CPenList*>{doc.At(0)});
        // A null page in the first recorded selection means the live board. An empty record counts
        // as "not shown", so the Copy row passes when the window was not asked for anything.
        EXPECT_EQ(!window.selected.empty() && window.selected[0].page == nullptr, c.showsLiveBoard) << c.command;
    }
    doc.posted.clear();
    // Backspace has to take the same path as cmd_Clear, hence index 4 as in the table above.
    EXPECT_TRUE(Pane(0)->ProcessKeyPress(Key(char_Backspace)));
    ASSERT_EQ(doc.posted.size(), 1u);
    EXPECT_EQ(doc.posted[0].index, 4);
}

TEST_F(SnapPaneFixture, BackdropAndNotesCommandsFollowTheFlagsAndThePage) {
    // Asks pane 0 for a command's status and returns only the enabled flag; the mark and the name
    // are there because the call needs them. As the flag starts out false, a command the pane does
    // not answer reads as disabled.
    auto enabled = [&](CommandT command) {
        Boolean on = false, usesMark = false;
        UInt16 mark = 0;
        Str255 name = {0};
        Pane(0)->FindCommandStatus(command, on, usesMark, mark, name);
        return bool(on);
    };
    // The first flag takes the custom pen colour away, the second makes the backdrop available.
    // With both false the pen commands stay enabled and the backdrop is off.
    window.services.mCapabilities = SAppCapabilities{false, false};
    EXPECT_FALSE(enabled(cmd_SetBackdrop));
    EXPECT_TRUE(enabled(cmd_SetCustomPenColor));
    EXPECT_TRUE(enabled(cmd_SetPenWidth));
    window.services.mCapabilities = SAppCapabilities{true, false};
    EXPECT_FALSE(enabled(cmd_SetCustomPenColor));  // projector support present
    window.services.mCapabilities = SAppCapabilities{false, true};
    EXPECT_TRUE(enabled(cmd_SetBackdrop));
    EXPECT_FALSE(enabled(cmd_RemoveBackdrop));  // no picture to remove
    EXPECT_FALSE(enabled(cmd_AddNotes));
    doc.canAddNotes = true;
    EXPECT_TRUE(enabled(cmd_AddNotes));
    Pane(0)->ObeyCommand(cmd_AddNotes, nullptr);
    // The action is posted although the status above was disabled: ObeyCommand does not ask
    // FindCommandStatus, so the caller has to respect the status.
    Pane(0)->ObeyCommand(cmd_RemoveBackdrop, nullptr);
    ASSERT_EQ(doc.posted.size(), 2u);
    EXPECT_EQ(doc.posted[0].index, 18);
    EXPECT_EQ(doc.posted[1].index, 14);
}

TEST_F(SnapPaneFixture, APaneWhosePageDiesKeepsStandingWithoutIt) {
    CSnapPane* pane = Pane(2);
    // Puts the page in the selection first, so that its removal has to clear three references: the
    // pane's, its board image's and the group's.
    Group().AddToGroup(doc.At(2));
    doc.Remove(doc.At(2));
    EXPECT_EQ(pane->GetPenList(), nullptr);
    EXPECT_EQ(pane->GetBoardImage().mPenList, nullptr);
    EXPECT_TRUE(Group().GetPages().empty());
    Str255 title;
    pane->GetDescriptor(title);
    // Byte 0 of a Str255 is its length, so a pane without a page gives an empty title.
    EXPECT_EQ(title[0], 0);
    pane->Refresh();  // draws nothing and does not fail
    // The command still counts as handled, yet nothing may be posted for a page that is gone.
    EXPECT_TRUE(pane->ObeyCommand(cmd_Copy, nullptr));
    EXPECT_TRUE(doc.posted.empty());
}

TEST_F(SnapPaneFixture, PageChangesRefreshThePaneAndATitleChangeOnlyItsStrip) {
    CSnapPane* pane = Pane(0);
    window.invalidated.clear();
    doc.At(0)->SetTitle(CString("New name"));
    ASSERT_FALSE(window.invalidated.empty());
    // A title change must invalidate the strip alone, 12 pixels high, and not the whole frame as
    // the pen change below does.
    const Rect strip = window.invalidated.back();
    EXPECT_EQ(strip.bottom - strip.top, 12);

    window.invalidated.clear();
    doc.At(0)->SetPenSize(0.3);  // msg_PenListChanged
    ASSERT_FALSE(window.invalidated.empty());
    Rect frame;
    // Invalidated rectangles are compared in port coordinates, so the frame is converted rather
    // than taken in the pane's local ones.
    pane->CalcPortFrameRect(frame);
    EXPECT_TRUE(EqualRect(&window.invalidated.back(), &frame));

    pane->Hide();
    window.invalidated.clear();
    doc.At(0)->SetPenSize(0.2);
    EXPECT_TRUE(window.invalidated.empty());  // a hidden pane stays as it is
}

TEST_F(SnapPaneFixture, ARebuildWhileATitleIsEditedKeepsTheOldTitleAndTheListStanding) {
    FakeClock clock(1000);
    Click(1, false, true);
    clock.AdvanceTicks(1000);
    EventRecord idle;
    Pane(1)->SpendTime(idle);
    ASSERT_NE(Pane(1)->GetEditField(), nullptr);
    // Read while the editor is open, to show that the rebuild neither commits the field nor alters
    // the page's title.
    const CString before = doc.At(1)->GetStoredTitle();
    // Sent by hand to make the list rebuild while one of its panes still owns an open editor. The
    // checks afterwards go through the list and the document and hold no pane pointer from before.
    doc.mBroadcaster.BroadcastMessage(msg_SnapListChanged);
    EXPECT_EQ(list->CountSnaps(), 3);
    EXPECT_EQ(doc.At(1)->GetStoredTitle(), before);
    UEventPump::PumpQt(0);  // the field's own deletion, if still due, finds it gone
}

namespace {

// A document window drawing into an image that starts black, so white labels show.
struct DrawingDocWindow : ServingTestRootView, ADocumentWindow {
    DrawingDocWindow() : ServingTestRootView(240, 120) {
        // The image has to exist before it can be filled, and the fill has to come before Draw.
        GiveImage();
        image.fill(Qt::black);
    }
    void SelectBoard(CPenList*, bool) override {}
    void GoToSelectionPanel() override {}
    void GetCurrentBoard(CPenList*& outPage, bool& outIsLive) override {
        outPage = nullptr;
        outIsLive = true;
    }
};

// The white run on a row of the title strip: its first column and its length.
std::pair<int, int> WhiteRun(const QImage& image, int y, int from, int to) {
    // -1 means no white pixel was found, and the length is then 0. The length spans from the first
    // to the last white column, gaps included, so the row must not cross any glyphs.
    int first = -1, last = -1;
    for (int x = from; x < to; ++x) {
        if ((image.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF) {
            if (first < 0) first = x;
            last = x;
        }
    }
    return {first, first < 0 ? 0 : last - first + 1};
}

}  // namespace

TEST(SnapPaneTitle, AShortTitleGetsACentredLabelAndALongOneTheWholeStrip) {
    TestApp();
    FakeSnapDoc doc;
    SnapFakes services(&doc);
    doc.Append();
    doc.Append();
    doc.At(0)->SetTitle(CString("Ab"));
    doc.At(1)->SetTitle(CString("A title far too long for the hundred pixels of a thumbnail strip"));
    DrawingDocWindow window;
    services.HandTo(window.services);
    auto* list = new CSnapListView(PaneIn(&window, 0, 0, 230, 120), ImageOf(0, 0));
    list->FinishCreate();
    window.Draw(nullptr);

    CSnapPane* shortPane = list->GetSnapPanes()[0];
    const Rect strip = shortPane->CalcLocalTextRect();
    const int row = strip.top + 1;  // above the text's ink
    const auto [left, width] = WhiteRun(window.image, row, strip.left, strip.right);
    const int textWidth = UDesktopText::SmallTextWidth("Ab", strip);
    ASSERT_GT(textWidth, 0);
    // The label is the text plus 4 pixels, centred by whole pixels. For a strip of 100 and a text
    // of 13, extra is 83 and half of it 41, so the label starts 41 pixels in and is 100 - 82 = 18
    // wide: the odd pixel goes to the label.
    const int extra = (strip.right - strip.left) - textWidth - 4;
    EXPECT_EQ(width, (strip.right - strip.left) - 2 * (extra / 2));
    EXPECT_EQ(left, strip.left + extra / 2);
    // The desktop's font, smoothed as the desktop smooths it: grey at the glyphs' edges.
    int grey = 0;
    for (int y = strip.top; y < strip.bottom; ++y) {
        for (int x = left; x < left + width; ++x) {
            // Ink and label are near the ends of the scale, so levels from 41 to 214 can come only
            // from smoothed edges. The scan stays inside the label to keep the black surroundings
            // out.
            const int level = qGray(window.image.pixel(x, y));
            grey += level > 40 && level < 215 ? 1 : 0;
        }
    }
    EXPECT_GT(grey, 0) << "the title is drawn unsmoothed";

    const Rect longStrip = list->GetSnapPanes()[1]->CalcLocalTextRect();
    const auto [longLeft, longWidth] = WhiteRun(window.image, longStrip.top + 1, longStrip.left, longStrip.right);
    EXPECT_EQ(longLeft, longStrip.left);
    EXPECT_EQ(longWidth, longStrip.right - longStrip.left);
    // The cut title keeps to its strip: nothing is drawn right of it.
    for (int y = longStrip.top; y < longStrip.bottom; ++y) {
        // The right edge is exclusive, so this is the first column outside the strip and must
        // still have the black the window was filled with.
        EXPECT_EQ(window.image.pixel(longStrip.right, y) & 0xFFFFFF, 0u) << y;
    }
}
