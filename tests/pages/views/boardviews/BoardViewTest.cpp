/*
 * Drives a CBoardView with what the program would send it: page selections, commands, tool codes
 * from the document and change messages from the page. The results are read from the fakes around
 * it: the document's zoom state and posted actions, the window's title, its pixels, and two lists
 * of rectangles, those invalidated for later and those shown at once. In the document's zoom state
 * 1 means the zoom tool is chosen, 3 that the image is fitted to the window, and 0 neither.
 * Drawing tests clear the lists first, so that they count just the step under test.
 */
#include <gtest/gtest.h>

#include "BoardViewTestSupport.h"
#include "RenderTestSupport.h"
#include "ResourceStore.h"
#include "SnapMessages.h"
#include "ViewMessages.h"

namespace {

// The texts the view shows, from the test's own string lists.
struct TestStrings {
    TestStrings() { ResourceStore::SetRoot(std::string(CORVANE_TEST_DATA) + "/pages/views"); }
    // SetRoot is static and outlasts a test, so it is set again here. The tests declare this
    // object before the fixture, which makes it go after the view that reads the strings.
    ~TestStrings() { ResourceStore::SetRoot(""); }
};

struct Status {
    Boolean enabled = false;
    Boolean usesMark = false;
    UInt16 mark = 0;
    std::string name;
};

// Collects the view's answers, which come back through reference arguments. The name is a Pascal
// string with its length in byte 0, so zeroing the buffer leaves an empty name when the view sets
// none.
Status StatusOf(CBoardView& view, CommandT command) {
    Status s;
    Str255 name = {0};
    view.FindCommandStatus(command, s.enabled, s.usesMark, s.mark, name);
    s.name.assign(reinterpret_cast<const char*>(name + 1), name[0]);
    return s;
}

// Sends the selection as the document window would; the record lives on the stack for the length
// of the call.
void Select(CBoardView& view, CPenList* page, bool live) {
    SSelectBoard record{page, live};
    view.ListenToMessage(msg_SelectBoard, &record);
}

TEST(BoardView, CommandStatusFollowsZoomPageAndApplication) {
    TestStrings strings;
    BoardViewFixture f;
    CPenList* snap = f.doc.Append();
    Select(*f.view, snap, false);
    struct Case {
        const char* setup;
        CommandT command;
        bool enabled;
        bool usesMark;
        UInt16 mark;
    };
    // Sets each switch according to the words found in the setup string, so a case does not
    // inherit switches from the one before. The picture is the exception: once set it stays on the
    // page, which is why the case of a page without a backdrop must come before the one with a
    // picture.
    auto apply = [&](const std::string& setup) {
        f.view->SetCanZoom(setup.find("zoom") != std::string::npos);
        f.doc.zoomState = setup.find("tool") != std::string::npos ? 1 : setup.find("fit") != std::string::npos ? 3 : 0;
        SAppCapabilities caps;
        caps.mBackdropSupport = setup.find("backdrop") != std::string::npos;
        caps.mProjectorSupport = setup.find("projector") != std::string::npos;
        f.root.services.mCapabilities = caps;
        f.doc.canAddNotes = setup.find("notes") != std::string::npos;
        if (setup.find("picture") != std::string::npos)
            snap->SetBackdrop(RenderTest::SolidPicture(10, 10, RGBColor{0, 0, 0}));
    };
    const Case cases[] = {
        {"", cmd_ZoomTool, false, true, noMark},
        {"zoom tool", cmd_ZoomTool, true, true, checkMark},
        {"zoom fit", cmd_ZoomTool, true, true, noMark},
        {"zoom", cmd_ZoomOut, true, false, 0},
        {"", cmd_ZoomOut, false, false, 0},
        {"zoom fit", cmd_FitToWindow, true, true, checkMark},
        {"zoom", cmd_FitToWindow, true, true, noMark},
        {"", cmd_FitToWindow, false, true, noMark},
        {"zoom", cmd_ZoomIn, true, false, 0},
        {"", cmd_ExportImage, true, false, 0},
        {"", cmd_SetBackdrop, false, false, 0},
        {"backdrop", cmd_SetBackdrop, true, false, 0},
        {"backdrop", cmd_RemoveBackdrop, false, false, 0},
        {"backdrop picture", cmd_RemoveBackdrop, true, false, 0},
        {"", cmd_SetPenWidth, true, false, 0},
        {"", cmd_SetCustomPenColor, true, false, 0},
        {"projector", cmd_SetCustomPenColor, false, false, 0},
        {"", cmd_AddNotes, false, false, 0},
        {"notes", cmd_AddNotes, true, false, 0},
    };
    for (const Case& c : cases) {
        apply(c.setup);
        const Status s = StatusOf(*f.view, c.command);
        EXPECT_EQ(bool(s.enabled), c.enabled) << c.command << " with '" << c.setup << "'";
        EXPECT_EQ(bool(s.usesMark), c.usesMark) << c.command << " with '" << c.setup << "'";
        // For a command without a mark the 0 in the table is just filler.
        if (c.usesMark) {
            EXPECT_EQ(s.mark, c.mark) << c.command << " with '" << c.setup << "'";
        }
    }
    EXPECT_EQ(StatusOf(*f.view, cmd_ExportImage).name, "Export Snapshot...");
    Select(*f.view, nullptr, true);
    EXPECT_EQ(StatusOf(*f.view, cmd_ExportImage).name, "Export Board...");
    // The document would allow notes now, so the refusal comes from the live board being shown.
    apply("notes");
    EXPECT_FALSE(StatusOf(*f.view, cmd_AddNotes).enabled) << "never on the live board";
}

TEST(BoardView, ZoomLimitsByImageWidth) {
    BoardViewFixture f;
    f.view->SetCanZoom(true);
    struct Case {
        SInt32 width;
        bool in, out;
        SInt32 afterIn, afterOut;
    };
    // Zooming in multiplies by 1.5, zooming out by 0.75, and fractions are cut off: 14999 gives
    // 22498.5, so 22498, and 61 gives 45.75, so 45. The limits look at the width before the step,
    // so a result may lie beyond them. At 15000 and at 60 the refused command leaves the width
    // alone.
    const Case cases[] = {{14999, true, true, 22498, 11249},
                          {15000, false, true, 15000, 11250},
                          {61, true, true, 91, 45},
                          {60, true, false, 90, 60}};
    for (const Case& c : cases) {
        f.view->ResizeImageTo(c.width, 100, false);
        EXPECT_EQ(f.view->AllowZoomIn(), c.in) << c.width;
        EXPECT_EQ(f.view->AllowZoomOut(), c.out) << c.width;
        f.view->ObeyCommand(cmd_ZoomIn, nullptr);
        SDimension32 size;
        f.view->GetImageSize(size);
        EXPECT_EQ(size.width, c.afterIn) << c.width;
        // Back to the starting width, as the zoom in above may have changed it.
        f.view->ResizeImageTo(c.width, 100, false);
        f.view->ObeyCommand(cmd_ZoomOut, nullptr);
        f.view->GetImageSize(size);
        EXPECT_EQ(size.width, c.afterOut) << c.width;
        EXPECT_EQ(f.doc.zoomState, 0);
    }
    f.view->SetCanZoom(false);
    // The width is still 60, which by itself would allow zooming in.
    EXPECT_FALSE(f.view->AllowZoomIn());
}

TEST(BoardView, ZoomInKeepsTheClickedPointInTheMiddleAndZoomOutForgetsIt) {
    BoardViewFixture f(420, 320);
    f.view->SetCanZoom(true);
    f.view->ResizeImageTo(2000, 1500, false);
    f.view->ScrollImageTo(0, 0, false);
    f.view->mZoomAtClick = true;
    // Stands for a click at (300, 200) in the image. Scaled by 1.5 it lies at (450, 300), which
    // must be the middle of the visible part.
    f.view->mZoomAnchor = SPoint32{300, 200};
    f.view->Zoom(1.5);
    SRect32 visible;
    f.view->GetVisibleImageRect(visible);
    EXPECT_EQ(visible.left + (visible.right - visible.left) / 2, 450);
    EXPECT_EQ(visible.top + (visible.bottom - visible.top) / 2, 300);

    f.view->Zoom(0.5);
    EXPECT_FALSE(f.view->mZoomAtClick);
    // The old anchor is dropped: the middle of what was visible, (450, 300), is halved instead.
    EXPECT_EQ(f.view->mZoomAnchor.h, 225) << "the visible middle, scaled";
    EXPECT_EQ(f.view->mZoomAnchor.v, 150);
}

TEST(BoardView, BindingAPageOfAnotherShapeRefitsTheImage) {
    BoardViewFixture f(420, 320);
    CPenList* wide = f.doc.Append();  // 400 x 300 pixels: 4:3
    wide->SetMetrics(CBoardMetrics(10000, 5625, 16.0, 9.0, 0.0, false));
    CPenList* same = f.doc.Append();
    same->SetMetrics(CBoardMetrics(10000, 5625, 16.0, 9.0, 0.0, false));
    Select(*f.view, wide, false);
    SDimension32 size;
    f.view->GetImageSize(size);
    EXPECT_EQ(size.width, 400);
    // A 16:9 page in the 400 x 300 space is limited by its width: 400 * 9 / 16 = 225.
    EXPECT_EQ(size.height, 225);
    f.view->ResizeImageTo(800, 450, false);  // the user zoomed
    Select(*f.view, same, false);
    f.view->GetImageSize(size);
    EXPECT_EQ(size.width, 800) << "same shape: only redrawn";
    CPenList* square = f.doc.Append();
    square->SetMetrics(CBoardMetrics(8000, 8000, 50.0, 50.0, 0.0, false));
    Select(*f.view, square, false);
    f.view->GetImageSize(size);
    // A square in the same space is limited by its height, 300.
    EXPECT_EQ(size.width, 300) << "another shape refits even after a zoom";
}

TEST(BoardView, TitleNamesThePageTheLiveBoardOrNone) {
    TestStrings strings;
    BoardViewFixture f;
    f.view->SetTitle();
    EXPECT_EQ(f.title.title, "No Board");
    CPenList* snap = f.doc.Append();
    snap->SetTitle("Monday");
    Select(*f.view, snap, false);
    EXPECT_EQ(f.title.title, "Monday");
    snap->SetTitle("Tuesday");
    EXPECT_EQ(f.title.title, "Tuesday") << "follows the page's title message";
    f.board.livePage.SetTitle("ignored");
    Select(*f.view, nullptr, true);
    EXPECT_EQ(f.title.title, "Live Board");
    EXPECT_EQ(f.view->GetPenList(), &f.board.livePage);

    // Emptied so that a title set a second time would show.
    f.title.title.clear();
    Select(*f.view, nullptr, true);
    EXPECT_EQ(f.title.title, "") << "a second selection of the live board does nothing";
}

TEST(BoardView, LiveInkDrawsOnlyTheNewSegmentAndShowsOnlyItsRectangle) {
    BoardViewFixture f(420, 320);
    f.board.livePage.SetMetrics(CBoardMetrics(1000, 750, 10.0, 7.5, 0.0, false));
    Select(*f.view, nullptr, true);
    f.view->FitToWindow();
    // One full draw first, so that the ink lands on a finished picture; what it recorded is then
    // cleared away.
    f.view->Draw(nullptr);
    const Rect image = f.view->GetLocalImageFrame();
    ASSERT_FALSE(EmptyRect(&image));
    f.root.invalidated.clear();
    f.root.shown.clear();

    // A stroke across the middle; the view's image is 400 x 300 at (10, 10).
    f.board.livePage.AddPenPosition(RenderTest::Pen(100, 375, true, msg_RedPen, 2));
    f.board.livePage.AddPenPosition(RenderTest::Pen(500, 375, true, msg_RedPen, 2));
    // The page's 1000 units cover 400 pixels, 0.4 each, so the samples at 100 and 500 lie in
    // columns 40 and 200 and their row 375 in row 150. The nib, three pixels wide, inks columns 39
    // to 201, which makes 38 and 202 the nearest ones left white.
    EXPECT_EQ(f.At(10 + 100, 10 + 150), 0xFF0000u);
    EXPECT_EQ(f.At(10 + 38, 10 + 150), 0xFFFFFFu) << "the nib reaches one pixel past each end";
    EXPECT_EQ(f.At(10 + 202, 10 + 150), 0xFFFFFFu);
    EXPECT_TRUE(f.root.invalidated.empty()) << "drawn at once, nothing invalidated";
    ASSERT_EQ(f.root.shown.size(), 1u) << "the first sample of the stroke draws nothing";
    // Segment from 40 to 200 along row 150, a 3 x 3 nib: port rectangle 49..212 x 159..162.
    EXPECT_EQ(f.root.shown[0], (Rect{159, 49, 162, 212}));
}

TEST(BoardView, LiveInkLeavesAButtonStripInsideTheImageClear) {
    BoardViewFixture f(420, 320);
    f.board.livePage.SetMetrics(CBoardMetrics(1000, 750, 10.0, 7.5, 0.0, false));
    f.board.strip = SButtonStrip{6, 1};  // 25 pixels wide at the image's left, upper half
    f.view->mShowButtons = true;
    Select(*f.view, nullptr, true);
    f.view->FitToWindow();
    f.view->Draw(nullptr);
    // Read before any ink, as the colour the strip must still have afterwards.
    const UInt32 cell = f.At(10 + 10, 10 + 25);
    // Row 62 comes to 24.8, drawn at pixel row 25, and the stroke starts at the left edge, so it
    // would cross the strip on its way to column 240.
    f.board.livePage.AddPenPosition(RenderTest::Pen(0, 62, true, msg_RedPen, 2));
    f.board.livePage.AddPenPosition(RenderTest::Pen(600, 62, true, msg_RedPen, 2));
    EXPECT_EQ(f.At(10 + 10, 10 + 25), cell) << "the strip keeps its colour";
    EXPECT_EQ(f.At(10 + 100, 10 + 25), 0xFF0000u) << "ink beside the strip";
}

TEST(BoardView, PageChangesWithAnAreaRedrawAtOnceAndOthersInvalidate) {
    BoardViewFixture f(420, 320);
    CPenList* snap = f.doc.Append();
    snap->SetMetrics(CBoardMetrics(1000, 750, 10.0, 7.5, 0.0, false));
    Select(*f.view, snap, false);
    f.view->Draw(nullptr);
    f.root.invalidated.clear();
    snap->SetPens(
        {RenderTest::Pen(100, 100, true, msg_BlackPen, 3), RenderTest::Pen(900, 100, false, msg_BlackPen, 3)});
    ASSERT_FALSE(f.root.invalidated.empty()) << "a whole-page change invalidates";
    f.root.invalidated.clear();
    SRect32 area{0, 0, 1000, 200};
    // Sent by hand with an area while the page itself stays the same, so the message alone decides
    // how the view reacts. The stroke runs along image row 40 from column 40 to 360; column 200 is
    // its middle.
    snap->BroadcastMessage(msg_PenListChanged, &area);
    EXPECT_TRUE(f.root.invalidated.empty());
    EXPECT_EQ(f.At(10 + 200, 10 + 40), 0u) << "drawn through the offscreen copy";
}

TEST(BoardView, ToolCodesFromTheDocumentSetTheToolAndEndTheZoomTool) {
    BoardViewFixture f;
    f.doc.zoomState = 1;
    // The tool code itself is the message. A drawing tool replaces the zoom tool, so the state
    // falls from 1 to 0.
    f.doc.mBroadcaster.BroadcastMessage(MessageT(kTool_Highlighter));
    EXPECT_EQ(f.view->mTool, EToolCode::Highlighter);
    EXPECT_EQ(f.doc.zoomState, 0);
    f.doc.zoomState = 3;
    f.doc.mBroadcaster.BroadcastMessage(MessageT(kTool_EraseAll));
    EXPECT_EQ(f.view->mTool, EToolCode::Highlighter) << "erase all is no tool of the view";
    EXPECT_EQ(f.doc.zoomState, 3) << "fit stays";
}

TEST(BoardView, LiveBoardAndItsButtonsNeedTheBoardManager) {
    BoardViewFixture f;
    f.board.strip = SButtonStrip{8, 5};
    f.view->mShowButtons = true;
    // A strip is set and buttons are wanted, but no live board is shown yet.
    EXPECT_FALSE(f.view->ShowingButtons()) << "a snapshot shows no strip";
    f.view->SetLiveBoard(true);
    EXPECT_TRUE(f.view->ShowingButtons());
    EXPECT_EQ(f.view->GetButtonStrip(), (SButtonStrip{8, 5}));
    f.root.services.mBoardManager = nullptr;
    EXPECT_THROW(f.view->GetButtonStrip(), LException);
    // The manager is put back before the view leaves the live board, and again at the end so that
    // the fixture is taken down with it in place.
    f.root.services.mBoardManager = &f.board;
    f.view->SetLiveBoard(false);
    EXPECT_EQ(f.view->GetPenList(), nullptr);
    f.root.services.mBoardManager = nullptr;
    EXPECT_THROW(f.view->SetLiveBoard(true), LException);
    f.root.services.mBoardManager = &f.board;
}

TEST(BoardView, BackdropAndNotesCommandsPostThePagesActions) {
    BoardViewFixture f;
    CPenList* snap = f.doc.Append();
    Select(*f.view, snap, false);
    f.root.services.mCapabilities = SAppCapabilities{false, true};
    // A new page has no backdrop and the menu would show this command as disabled, yet obeying it
    // still posts the action: ObeyCommand checks for backdrop support, not for a picture.
    f.view->ObeyCommand(cmd_RemoveBackdrop, nullptr);
    f.doc.canAddNotes = true;
    f.view->ObeyCommand(cmd_AddNotes, nullptr);
    ASSERT_EQ(f.doc.posted.size(), 2u);
    EXPECT_EQ(f.doc.posted[0].index, 14);
    EXPECT_EQ(f.doc.posted[1].index, 18);
    EXPECT_EQ(f.doc.posted[1].pages, std::vector<CPenList*>{snap});
    f.root.services.mCapabilities = SAppCapabilities{};
    f.view->ObeyCommand(cmd_RemoveBackdrop, nullptr);
    EXPECT_EQ(f.doc.posted.size(), 2u) << "without backdrop support nothing is posted";
}

TEST(BoardView, FollowsItsPageUntilThePageDies) {
    TestStrings strings;
    BoardViewFixture f(420, 320);
    // Owned by the test and not by the document, so that it can be destroyed while the view still
    // shows it.
    auto page = std::make_unique<CPenList>(400, 300);
    Select(*f.view, page.get(), false);

    page->SetMetrics(CBoardMetrics(8000, 8000, 50.0, 50.0, 0.16, false));
    SDimension32 size;
    f.view->GetImageSize(size);
    EXPECT_EQ(size.width, 300) << "new metrics refit the image";

    f.root.invalidated.clear();
    f.settings.broadcaster.BroadcastMessage(msg_PrefsChanged);
    EXPECT_FALSE(f.root.invalidated.empty()) << "new preferences redraw the view";

    page.reset();
    // The view hears of the page's end and clears its pointer; without that the draw below would
    // read freed memory.
    EXPECT_EQ(f.view->GetPenList(), nullptr);
    EXPECT_EQ(f.view->mBoardImage.mPenList, nullptr) << "the renderer lets go of the dead page too";
    f.view->Draw(nullptr);  // draws the empty outline without touching the page
    f.view->SetTitle();
    EXPECT_EQ(f.title.title, "No Board");
}

}  // namespace
