/*
 * Runs clicks and drags on a board view through its CBoardViewAnnotation, which is attached to the
 * view and reads the mouse from a source the test supplies. Press builds the mouse-down event,
 * loads the scripted path and calls Click, and the whole drag is played inside that call.
 * Afterwards the tests look at what came out: strokes and flags logged by the fake annotation
 * services, samples in the live page, the curtain and spotlight in the board image, posted
 * actions, and beeps. Drops, cursors and dragging the page out share the same fixture.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "AnnotationServices.h"
#include "AnnotationTestSupport.h"
#include "CBoardViewAnnotation.h"
#include "EventPump.h"
#include "LAction.h"
#include "LException.h"
#include "PictImages.h"
#include "ViewMessages.h"

namespace {

// Answers from its public fields, which a test sets before a click, and logs the calls that the
// tests count or compare in order.
struct RecordingAnnotation : AAnnotationServices {
    // Keeps the point asked about, because GetHiResMouse answers relative to it: at h 200 with an
    // offset of 0.75 it gives 200.75. A call to this one has to come first.
    bool UseHiResMouse(Point global) override {
        fineAt = global;
        return fine;
    }
    void GetHiResMouse(double& h, double& v) override {
        h = fineAt.h + fineOffsetH;
        v = fineAt.v + fineOffsetV;
    }
    bool fine = false;
    Point fineAt{0, 0};
    double fineOffsetH = 0, fineOffsetV = 0;
    bool ReturnFromAnnotation(bool toPrevious) override {
        returns.push_back(toPrevious);
        return true;
    }
    bool IsProjectorAnnotating() override { return annotating; }
    bool IsProjectorPresenting() override { return annotating; }
    void SetInStillDownLoop(bool inLoop) override { loopFlags.push_back(inLoop); }
    // The count goes up on each call, also while eraseFromAsk is 0, since the increment stands
    // first in the condition. With eraseFromAsk 3 the answers are false, false, then true from
    // there on.
    bool IsRemoteErasing() override { return ++erasingAsks >= eraseFromAsk && eraseFromAsk > 0; }
    OSType GetPenLineType() override { return lineType; }
    RGBColor GetHighlighterColor() override { return RGBColor{0xFFFF, 0xFFFF, 0x4040}; }
    void StopReplayOf(LPane*, CPenList* page) override { stoppedReplays.push_back(page); }
    LAction* MakeAnnotateStrokeAction(CPenList*, SAnnotateStroke stroke) override {
        strokes.push_back(std::move(stroke));
        return new LAction(0, 0, true);
    }
    std::vector<bool> returns;
    bool annotating = false;
    std::vector<bool> loopFlags;
    int erasingAsks = 0;
    int eraseFromAsk = 0;  // the IsRemoteErasing call from which the remote's erase button is held; 0 never
    OSType lineType = kPenLineMedium;
    std::vector<CPenList*> stoppedReplays;
    std::vector<SAnnotateStroke> strokes;
};

// The window, view and fake document come from the base class, which is built before this
// constructor's body runs. The live board is shown before the image frame is read, so Global's
// origin belongs to the live page; a test that resized the view would have to read image again.
struct AnnotationFixture : ::testing::Test, DocWindowFixture<CBoardView> {
    AnnotationFixture() : DocWindowFixture<CBoardView>(420, 320) {
        root.services.mAnnotation = &services_;
        root.services.mExport = &exporter;
        annotation = CBoardViewAnnotation::AttachTo(view);
        annotation->SetMouseSource(&mouse);
        view->SetLiveBoard(true);
        image = view->GetLocalImageFrame();
    }

    // A view-local point at (x, y) of the page's image area, as port/global coordinates.
    Point Global(int x, int y) const {
        Point p{SInt16(image.top + y), SInt16(image.left + x)};
        view->LocalToPortPoint(p);
        return p;
    }
    // The path is set before Click and its index rewound, as the drag loop reads the mouse while
    // Click is still running. An empty path makes a plain click.
    void Press(int x, int y, std::vector<Point> path, EventModifiers modifiers = 0) {
        SMouseDownEvent e;
        e.wherePort = Global(x, y);
        e.macEvent.where = e.wherePort;
        e.macEvent.what = mouseDown;
        e.macEvent.modifiers = modifiers;
        mouse.path = std::move(path);
        mouse.next = 0;
        view->Click(e);
    }
    CPenList& Page() { return board.livePage; }

    RecordingAnnotation services_;
    FakeExport exporter;
    ScriptedMouse mouse;
    CBoardViewAnnotation* annotation = nullptr;
    Rect image{0, 0, 0, 0};
};

SDropDrag DragOf(CDropItem item) {
    SDropDrag drag;
    drag.items.push_back(std::move(item));
    return drag;
}

}  // namespace

TEST_F(AnnotationFixture, APenStrokeIsInThePageAndPostedAsOneActionWithItsLengths) {
    view->mTool = EToolCode::RedPen;
    Press(50, 40, {Global(60, 40), Global(60, 40), Global(80, 50), Global(100, 70)});
    const auto& pens = Page().GetPens();
    ASSERT_GE(pens.size(), 3u);
    EXPECT_TRUE(pens.front().mPenDown);
    EXPECT_EQ(pens.front().mPenKind, msg_RedPen);
    EXPECT_EQ(pens.front().mWidthLevel, 1);  // 'MedB'
    EXPECT_FALSE(pens.back().mPenDown);
    ASSERT_EQ(services_.strokes.size(), 1u);
    const SAnnotateStroke& s = services_.strokes[0];
    EXPECT_EQ(s.actionIndex, 5);
    // A pen stroke brings no copy of the earlier display list, just the two lengths from before
    // it, 0 here because the page was empty. For the same reason the added samples make up the
    // whole lists.
    EXPECT_EQ(s.displayBefore, nullptr);
    EXPECT_EQ(s.displayLength, 0);
    EXPECT_EQ(s.replayLength, 0);
    EXPECT_EQ(s.addedDisplay.size(), pens.size());
    EXPECT_EQ(s.addedReplay.size(), Page().GetReplay().size());
    EXPECT_EQ(Page().GetReplay().size(), 5u);  // down at the click, three moves (one repeated point skipped), up
    EXPECT_EQ(s.changeCount, Page().GetChangeCount());
    EXPECT_EQ(services_.loopFlags, (std::vector<bool>{true, false}));
    EXPECT_EQ(services_.stoppedReplays, std::vector<CPenList*>{&Page()});
    EXPECT_TRUE(view->IsTarget());
}

TEST_F(AnnotationFixture, AnOpenStrokeIsClosedFirstAndAnEraserKeepsTheListBefore) {
    CPenPosition live;
    live.mX = 100;
    live.mY = 100;
    live.mPenDown = true;
    live.mPenKind = msg_BlackPen;
    // Two down samples with no up after them: a stroke that is still going on when the eraser is
    // pressed.
    Page().AddPenPosition(live);
    live.mX = 300;
    Page().AddPenPosition(live);  // the live stroke is still open
    const size_t before = Page().GetPens().size();

    view->mTool = EToolCode::LargeEraser;
    Press(10, 10, {Global(30, 30)});
    ASSERT_EQ(services_.strokes.size(), 1u);
    const SAnnotateStroke& s = services_.strokes[0];
    EXPECT_EQ(s.actionIndex, 6);
    ASSERT_NE(s.displayBefore, nullptr);
    ASSERT_EQ(s.displayBefore->size(), before + 1);  // with the closing up sample
    EXPECT_FALSE(s.displayBefore->back().mPenDown);
    EXPECT_EQ(s.displayBefore->back().mX, 300);
    EXPECT_EQ(s.addedDisplay.front().mPenKind, kPenKind_LargeViewEraser);
    // The 38-pixel nib converted at the zoom in force.
    const double unitsPerPixel = double(Page().GetMetrics().mWidth) / (image.right - image.left);
    // mPenWidth is in inches: pixels times units per pixel gives board units, which are then
    // divided by units per inch. With the image twice as large, unitsPerPixel halves and so does
    // the width that the same 38 pixels stand for.
    EXPECT_NEAR(s.addedDisplay.front().mPenWidth, 38 * unitsPerPixel / Page().GetMetrics().mUnitsPerInchH, 1e-3);
}

TEST_F(AnnotationFixture, TheRemoteEraseButtonEndsThePenStrokeAndStartsAnEraserStrokeWhereTheClickBegan) {
    view->mTool = EToolCode::BluePen;
    // The first two asks are answered no, so a pen stroke is under way when the third reports the
    // button.
    services_.eraseFromAsk = 3;
    Press(50, 50, {Global(60, 50), Global(70, 50), Global(80, 50), Global(90, 60)});
    EXPECT_EQ(view->mTool, EToolCode::LargeEraser);
    ASSERT_EQ(services_.strokes.size(), 2u);
    EXPECT_EQ(services_.strokes[0].actionIndex, 5);
    EXPECT_EQ(services_.strokes[1].actionIndex, 6);
    const CPenPosition& penStart = services_.strokes[0].addedDisplay.front();
    const CPenPosition& eraserStart = services_.strokes[1].addedDisplay.front();
    EXPECT_EQ(eraserStart.mPenKind, kPenKind_LargeViewEraser);
    EXPECT_EQ(eraserStart.mX, penStart.mX);
    EXPECT_EQ(eraserStart.mY, penStart.mY);
    // Two complete pairs: the pen stroke's loop ends before the eraser's begins.
    EXPECT_EQ(services_.loopFlags, (std::vector<bool>{true, false, true, false}));
}

TEST_F(AnnotationFixture, WithoutABoardManagerAStrokeFailsBeforeAnythingIsAdded) {
    view->mTool = EToolCode::RedPen;
    CPenList* shown = view->GetPenList();
    root.services.mBoardManager = nullptr;
    try {
        Press(50, 50, {Global(60, 60)});
        FAIL() << "no error";
    } catch (const LException& e) {
        EXPECT_EQ(e.GetErrorCode(), err_NilPointer);
    }
    EXPECT_TRUE(shown->GetPens().empty());
    EXPECT_TRUE(services_.strokes.empty());
}

TEST_F(AnnotationFixture, TheRevealCurtainFollowsTheMouseAndEndsAt95PercentInTheViewsOwnCoordinates) {
    const int h = image.bottom - image.top;
    view->mBoardImage.SetRevealMode(true);
    // The curtain's edge is at row 100, where the press lands, so it follows the mouse by 50 rows
    // to 150.
    view->mBoardImage.mRevealTop = 100;
    Press(50, 100, {Global(50, 130), Global(50, 150)});
    EXPECT_EQ(view->mBoardImage.mRevealTop, 150);
    EXPECT_TRUE(services_.returns.empty());
    EXPECT_EQ(services_.loopFlags, (std::vector<bool>{true, false}));

    // The view lies 10 pixels into its window and its image lower still: 94 percent
    // of the image is above 95 percent of the height in window coordinates.
    const int at94 = int(0.94 * h), at95 = (95 * h + 99) / 100;
    // at95 is rounded up, so it does not fall short of the limit: a height of 301 would give
    // (28595 + 99) / 100 = 286, against 285.95. Each press starts at the row where the last drag
    // left the edge.
    Press(50, 150, {Global(50, at94)});
    EXPECT_TRUE(services_.returns.empty());
    Press(50, at94, {Global(50, at95)});
    EXPECT_EQ(services_.returns, std::vector<bool>{true});
}

TEST_F(AnnotationFixture, TheSpotlightMovesAndResizesButNeverBelow101Pixels) {
    view->mBoardImage.SetSpotlightMode(true);
    // Rect is top, left, bottom, right. The drag goes 20 right and 10 down, so the top goes from
    // 50 to 60 and the left from 50 to 70.
    view->mBoardImage.mSpotlightRect = Rect{50, 50, 250, 250};
    Press(150, 150, {Global(170, 160)});  // inside: the whole oval moves
    EXPECT_EQ(view->mBoardImage.mSpotlightRect, (Rect{60, 70, 260, 270}));

    // Drag the right edge (h 270) leftwards.
    Press(270, 160, {Global(171, 160)});  // 101 wide: taken
    // The left edge stays at 70 and the right one comes to 171, hence 101. One pixel further would
    // leave 100, and then the rect must stay as it is.
    Rect r = view->mBoardImage.mSpotlightRect;
    EXPECT_EQ(r.right - r.left, 101);
    Press(171, 160, {Global(170, 160)});  // 100 wide: refused
    r = view->mBoardImage.mSpotlightRect;
    EXPECT_EQ(r.right - r.left, 101);
}

// On a busy machine the pass of the event loop that sees a drag's moves sees its release too: the drag still ends
// where the button went up.
TEST_F(AnnotationFixture, ADragWhoseMovesCameWithTheReleaseEndsWhereTheButtonWentUp) {
    // Says the button is up from the first ask on, so a loop that moves things just while the
    // button is held would move nothing. The end point has to come from GetGlobalMouse, which is
    // why released.at is set before each click.
    struct ReleasedMouse : AMouseSource {
        bool StillDown() override { return false; }
        Point GetGlobalMouse() override { return at; }
        Point at{0, 0};
    } released;
    annotation->SetMouseSource(&released);

    view->mBoardImage.SetSpotlightMode(true);
    view->mBoardImage.mSpotlightRect = Rect{50, 50, 250, 250};
    released.at = Global(170, 160);
    Press(150, 150, {});
    EXPECT_EQ(view->mBoardImage.mSpotlightRect, (Rect{60, 70, 260, 270})) << "the spot did not move";
    // Each mode is switched off again, so that the next presses reach the curtain and then the
    // pen.
    view->mBoardImage.SetSpotlightMode(false);

    view->mBoardImage.SetRevealMode(true);
    view->mBoardImage.mRevealTop = 100;
    released.at = Global(50, 150);
    Press(50, 100, {});
    EXPECT_EQ(view->mBoardImage.mRevealTop, 150) << "the curtain did not move";
    view->mBoardImage.SetRevealMode(false);

    view->mTool = EToolCode::RedPen;
    released.at = Global(100, 70);
    Press(50, 40, {});
    EXPECT_EQ(Page().GetReplay().size(), 3u) << "the stroke lost its end";  // down at the click, the move, up
}

TEST_F(AnnotationFixture, CursorsFollowModeZoomAndTool) {
    const Point inside{SInt16(image.top + 20), SInt16(image.left + 20)};
    const Point outside{SInt16(image.top - 5), SInt16(image.left - 5)};
    struct Case {
        EToolCode tool;
        SInt16 cursor;
    };
    for (const Case& c :
         {Case{EToolCode::RedPen, -1003}, Case{EToolCode::Highlighter, -1012}, Case{EToolCode::LargeEraser, -1008},
          Case{EToolCode::Square, 2}, Case{EToolCode::Text, 1}, Case{EToolCode::Arrow, 0}}) {
        view->mTool = c.tool;
        EXPECT_EQ(annotation->CursorFor(inside), c.cursor) << OSType(c.tool);
    }
    EXPECT_EQ(annotation->CursorFor(outside), 0);
    // The last tool set is the arrow, whose cursor was 0, so 1100 comes from the zoom state, which
    // goes before the tool.
    doc.zoomState = 1;
    EXPECT_EQ(annotation->CursorFor(inside), 1100);
    doc.zoomState = 3;
    view->mBoardImage.SetRevealMode(true);
    view->mBoardImage.mRevealTop = 20;
    // With the curtain's edge at row 20, the cursor changes between nine and ten rows below it.
    EXPECT_EQ(annotation->CursorFor(Point{SInt16(image.top + 29), inside.h}), 1002);
    EXPECT_EQ(annotation->CursorFor(Point{SInt16(image.top + 30), inside.h}), 1001);
}

TEST_F(AnnotationFixture, ShapeToolsBeepAndAZoomThatIsNotAllowedBeeps) {
    view->mTool = EToolCode::Circle;
    Press(30, 30, {});
    EXPECT_EQ(services.application.beeps, 1);
    doc.zoomState = 1;
    view->SetCanZoom(false);
    Press(30, 30, {});
    EXPECT_EQ(services.application.beeps, 2);
    // The circle tool is still set and would beep as well; this flag shows that the second click
    // was taken as a zoom.
    EXPECT_TRUE(view->mZoomAtClick);
}

TEST_F(AnnotationFixture, DropsAreAcceptedByFlavourAndAPictureBecomesTheBackdrop) {
    std::vector<CPenList*> pages;
    CDropItem fromThisView, fromElsewhere, stream, picture, document, file;
    // The first member names where the pages come from. A drop on the view they were dragged from
    // is refused, while pages from another source are taken.
    fromThisView.pageRecord = SPageDragRecord{view, nullptr, &pages, true};
    fromElsewhere.pageRecord = SPageDragRecord{&root, nullptr, &pages, true};
    QImage pixels(20, 10, QImage::Format_RGB32);
    pixels.fill(Qt::blue);
    picture.picture = PictImages::FromImage(pixels);
    stream.pageStream = QByteArray("x");  // a page from another copy of the program, with its picture
    stream.picture = picture.picture;
    document.file = "/tmp/doc";
    document.fileType = FourCC("tvFL");
    file.file = "/tmp/picture.png";
    file.fileType = FourCC("????");

    EXPECT_FALSE(annotation->ItemIsAcceptable(DragOf(picture), picture));  // no backdrop support
    root.services.mCapabilities = {false, true};
    struct Case {
        const char* what;
        const CDropItem& item;
        bool acceptable;
    };
    // The stream carries a picture too, yet is judged as a page: it is refused here and accepted
    // after SetCanDropLocal, though backdrops are already allowed.
    const Case cases[] = {{"pages from this view", fromThisView, false}, {"pages from elsewhere", fromElsewhere, true},
                          {"a page stream and picture", stream, false},  {"a picture", picture, true},
                          {"a document file", document, false},          {"an image file", file, true}};
    for (const Case& c : cases) EXPECT_EQ(annotation->ItemIsAcceptable(DragOf(c.item), c.item), c.acceptable) << c.what;
    view->SetCanDropLocal(true);
    EXPECT_TRUE(annotation->ItemIsAcceptable(DragOf(stream), stream));

    annotation->ReceiveDragItem(DragOf(picture), picture);
    ASSERT_EQ(doc.posted.size(), 1u);
    EXPECT_EQ(doc.posted[0].index, 13);
    EXPECT_EQ(doc.posted[0].pages, std::vector<CPenList*>{&Page()});
    EXPECT_EQ(services.application.sounds, std::vector<SInt32>{kDropSound});

    // Thirty bytes that are no picture: nothing is posted for them. The import list ends with one
    // entry, for the file, so neither picture item went through the importer.
    CDropItem garbage;
    garbage.picture = QByteArray(30, 'q');
    annotation->ReceiveDragItem(DragOf(garbage), garbage);
    annotation->ReceiveDragItem(DragOf(file), file);  // the import fails: nothing changes
    EXPECT_EQ(doc.posted.size(), 1u);
    EXPECT_EQ(exporter.imported.size(), 1u);
}

TEST_F(AnnotationFixture, ADoubleClickWithTheArrowOpensTheSelectionPanel) {
    view->mTool = EToolCode::Arrow;
    // The click count is static in LPane, so it goes back to 1 for the tests that follow.
    LPane::SetClickCount(2);
    Press(30, 30, {});
    LPane::SetClickCount(1);
    EXPECT_EQ(root.selectionPanels, 1);
}

TEST_F(AnnotationFixture, DraggingThePageOutWithTheArrowUsesAThumbnailSizedOutlineAtTheMouse) {
    view->mTool = EToolCode::Arrow;
    UEventPump::NoteMouse(Point{900, 900}, true);  // held and already moved: a drag
    Press(100, 100, {});
    UEventPump::NoteMouse(Point{900, 900}, false);
    ASSERT_EQ(exporter.pageDrags.size(), 1u);
    const auto& drag = exporter.pageDrags[0];
    EXPECT_EQ(drag.source, view);
    EXPECT_EQ(drag.renderer, &view->mBoardImage);
    const Rect thumb = view->mBoardImage.GetThumbRect();
    EXPECT_EQ(drag.outline.right - drag.outline.left, thumb.right - thumb.left);
    EXPECT_EQ(drag.outline.bottom - drag.outline.top, thumb.bottom - thumb.top);
    const Point click = Global(100, 100);
    // The outline is centred on the click: half the thumbnail's width to the left of it, half its
    // height above.
    EXPECT_EQ(drag.outline.left, click.h - (thumb.right - thumb.left) / 2);
    EXPECT_EQ(drag.outline.top, click.v - (thumb.bottom - thumb.top) / 2);
    EXPECT_EQ(services.application.beeps, 0);

    view->mCanDragOut = false;
    UEventPump::NoteMouse(Point{900, 900}, true);
    Press(100, 100, {});
    UEventPump::NoteMouse(Point{900, 900}, false);
    EXPECT_EQ(exporter.pageDrags.size(), 1u);
}

TEST_F(AnnotationFixture, TheProjectorsFinePointerRefinesTheStrokeInBoardUnits) {
    view->mTool = EToolCode::BlackPen;
    Press(100, 80, {});
    const CPenPosition plain = services_.strokes.at(0).addedDisplay.front();
    const double unitsPerPixel = double(Page().GetMetrics().mWidth) / (image.right - image.left);
    // A much smaller ratio could round both offsets to 0. At 1.5 units per pixel the 0.75 pixel
    // gives int(1.125 + 0.5) = 1 unit; at 2 it gives 2, and the 0.25 pixel gives 1.
    ASSERT_GE(unitsPerPixel, 1.5);

    services_.fine = true;
    services_.fineOffsetH = 0.75;
    services_.fineOffsetV = 0.25;
    Press(100, 80, {});
    const CPenPosition fine = services_.strokes.at(1).addedDisplay.front();
    EXPECT_EQ(fine.mX, plain.mX + int(0.75 * unitsPerPixel + 0.5));
    EXPECT_EQ(fine.mY, plain.mY + int(0.25 * unitsPerPixel + 0.5));

    services_.fineOffsetH = 3.0;  // too far from the click: not the click's own position
    Press(100, 80, {});
    EXPECT_EQ(services_.strokes.at(2).addedDisplay.front().mX, plain.mX);
}
