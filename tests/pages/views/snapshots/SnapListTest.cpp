/*
 * Checks the scrolling grid of snapshot thumbnails from its layout to the pixels it draws. The
 * early tests cover the geometry, how the list follows document messages, and how clicks, marquees
 * and window messages move the selection and the target between a pane, the group and the list.
 * The drop tests cover insertion points, accepted flavours and what each kind of item turns into,
 * first by direct calls and then through Qt events. The last tests draw into a window with an
 * image and run idle time, to see which thumbnails are made or kept near the shown rows. Appending
 * to the fake document does not tell the list, so tests broadcast the message themselves.
 */
#include <gtest/gtest.h>

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>
#include <QUrl>
#include <functional>

#include "CBoardImage.h"
#include "CSnapGroup.h"
#include "CSnapPane.h"
#include "EventPump.h"
#include "FileManager.h"
#include "LHandleStream.h"
#include "LPeriodical.h"
#include "LWindow.h"
#include "LWindowWidget.h"
#include "PageTestSupport.h"
#include "PictImages.h"
#include "ProductCodes.h"
#include "ResourceStore.h"
#include "SnapViewTestSupport.h"
#include "TempFolder.h"
#include "UFlavorTable.h"

namespace {

// Stands in for the pane that shows the list's title. It keeps the text and counts the writes, so
// a test can tell an unchanged title from one written again.
struct TitlePane : LPane {
    TitlePane() : LPane(SPaneInfo{}) {}
    StringPtr GetDescriptor(Str255 out) const override {
        // A Pascal string carries its length in the first byte, so the text may be at most 255
        // characters.
        out[0] = UInt8(text.size());
        std::copy(text.begin(), text.end(), out + 1);
        return out;
    }
    void SetDescriptor(ConstStringPtr in) override {
        text.assign(reinterpret_cast<const char*>(in + 1), in[0]);
        ++sets;
    }
    std::string text;
    int sets = 0;
};

// The bytes a page streams out, as a drag would carry them. The array copies them, so they outlive
// the stream and its handle.
QByteArray StreamOf(CPenList& page) {
    LHandleStream stream;
    page.StreamOut(stream, false);
    Handle h = stream.GetDataHandle();
    return QByteArray(*h, int(GetHandleSize(h)));
}

// A drag with its items and the mouse in the list's local coordinates. A Point is vertical first,
// then horizontal.
SDropDrag DragOf(std::vector<CDropItem> items, Point local = {0, 0}) {
    SDropDrag drag;
    drag.items = std::move(items);
    drag.mouseLocal = local;
    return drag;
}

// A document window with a backing image, so that the list draws.
struct ShownDocWindow : ServingTestRootView, ADocumentWindow {
    ShownDocWindow(SInt16 width, SInt16 height) : ServingTestRootView(width, height) { GiveImage(); }
    void SelectBoard(CPenList*, bool) override {}
    void GoToSelectionPanel() override {}
    void GetCurrentBoard(CPenList*& outPage, bool& outIsLive) override {
        outPage = nullptr;
        outIsLive = true;
    }
};

}  // namespace

// A thumbnail is 100 by 92 and stands 10 from its neighbours and the edges, so columns repeat
// every 110 pixels and rows every 102.
TEST(SnapListGrid, ColumnsAndImageFollowTheFrameAndTheCount) {
    struct Case {
        SInt16 width;
        int snaps;
        SInt32 columns;
        SInt32 imageWidth;
        SInt32 imageHeight;
    };
    // Columns are the width divided by 110, but at least one: 219 gives 1, 220 gives 2. The image
    // covers the columns in use: 5 snapshots in 2 columns take 3 rows, so 10 + 2 * 110 = 230 by 10
    // + 3 * 102 = 316. Without snapshots it is empty.
    const Case cases[] = {
        {219, 1, 1, 120, 112}, {220, 5, 2, 230, 316}, {100, 2, 1, 120, 214}, {400, 0, 3, 0, 0}, {400, 2, 3, 230, 112},
    };
    for (const Case& c : cases) {
        SnapListFixture f(c.snaps, c.width);
        EXPECT_EQ(f.list->GetColumns(), c.columns) << c.width;
        SDimension32 image;
        f.list->GetImageSize(image);
        EXPECT_EQ(image.width, c.imageWidth) << c.width << " " << c.snaps;
        EXPECT_EQ(image.height, c.imageHeight) << c.width << " " << c.snaps;
    }
    SnapListFixture f(5, 220);
    // 10 + 110 = 120 across and 10 + 102 = 112 down.
    const SPoint32 slot = f.list->GetThumbLocation(3);  // row 1, column 1
    EXPECT_EQ(slot.h, 120);
    EXPECT_EQ(slot.v, 112);
    EXPECT_EQ(slot.h + ThumbWidth(), 220);
    EXPECT_EQ(slot.v + ThumbHeight(), 204);
}

// Past the first 32,767 pixels of the list (321 rows) thumbnails still stand in their rows, in order, and
// the last one is shown at the end of the list.
TEST(SnapListGrid, ThumbnailsStandInTheirRowsFarDownALongList) {
    SnapListFixture f(700, 220, 204);  // two columns of 350 rows: 35,710 pixels
    const auto top = [&](int i) {
        SPoint32 at;
        f.Pane(i)->GetFrameLocation(at);
        return at.v;
    };
    // Measured from the first pane, so the scroll position cancels out. Panes 642 and 643 share
    // row 321, 32,742 below the first; pane 699 is in row 349, 35,598 below it.
    for (const int i : {0, 642, 643, 699}) EXPECT_EQ(top(i) - top(0), 102 * (i / 2)) << i;
    f.list->ScrollImageTo(0, 349 * 102, false);
    // The range counts from the top of the frame, not of the image: after the scroll, 0 to 204 is
    // what the frame shows.
    const std::vector<CSnapPane*> near = f.list->GetSnapPanesWithin(0, 204);
    ASSERT_FALSE(near.empty());
    EXPECT_EQ(near.back(), f.Pane(699));
}

// Follows one list through an added page, a removed page and two resizes. The title is a resource
// string followed by the number of snapshots.
TEST(SnapListGrid, FollowsTheDocumentAndKeepsTheTitle) {
    SnapListFixture f(2);
    TitlePane title;
    f.list->SetTitlePane(&title);
    CSnapPane* first = f.Pane(0);

    CPenList* added = f.doc.Append();
    f.doc.mBroadcaster.BroadcastMessage(msg_SnapAdded, added);
    ASSERT_EQ(f.list->CountSnaps(), 3);
    EXPECT_EQ(f.Pane(0), first);  // appending builds no pane again
    EXPECT_EQ(f.Pane(2)->GetPenList(), added);
    EXPECT_TRUE(f.Pane(2)->IsVisible());
    EXPECT_EQ(title.text, ResourceStore::GetIndString(1015, 2) + "3");

    f.doc.Remove(f.doc.At(0));
    // This message names no page, so the list has to compare itself with the document.
    f.doc.mBroadcaster.BroadcastMessage(msg_SnapListChanged);
    ASSERT_EQ(f.list->CountSnaps(), 2);
    EXPECT_EQ(f.Pane(0)->GetPenList(), f.doc.At(0));
    EXPECT_EQ(title.text, ResourceStore::GetIndString(1015, 2) + "2");
    const int sets = title.sets;
    f.list->SetListTitle(2);
    EXPECT_EQ(title.sets, sets);  // unchanged text is not written again

    // A resize rebuilds only when the column count changes.
    CSnapPane* before = f.Pane(0);
    f.list->ResizeFrameBy(50, 0, false);  // 280: still 2 columns
    EXPECT_EQ(f.Pane(0), before);
    f.list->ResizeFrameBy(60, 0, false);  // 340: 3 columns
    // 340 / 110 gives 3 columns. The pane pointer taken before may be gone after this rebuild, so
    // it is not compared again.
    EXPECT_EQ(f.list->GetColumns(), 3);
    EXPECT_EQ(f.list->CountSnaps(), 2);
}

TEST(SnapListGrid, AnAddedAndSelectedSnapshotBecomesTheTargetAndIsShown) {
    SnapListFixture f(1);
    // Puts the list on duty first; off duty, a selected board is merely remembered, as
    // SelectBoardFollowsTheWindow shows.
    LCommander::SwitchTarget(f.list);
    CPenList* page = f.doc.Append();
    f.doc.mBroadcaster.BroadcastMessage(msg_SnapAddedAndSelected, page);
    EXPECT_TRUE(f.Pane(1)->IsTarget());
    ASSERT_FALSE(f.window.selected.empty());
    EXPECT_EQ(f.window.selected.back().page, page);
    EXPECT_TRUE(f.list->GetSnapGroup()->InGroup(page));
}

TEST(SnapListGrid, CommandsFollowTheSnapshotsAndTheClipboard) {
    SnapListFixture f(0);
    // The flags start as off, so a command the list leaves untouched counts as disabled.
    auto enabled = [&](CommandT command) {
        Boolean on = false, usesMark = false;
        UInt16 mark = 0;
        Str255 name = {0};
        f.list->FindCommandStatus(command, on, usesMark, mark, name);
        return bool(on);
    };
    EXPECT_FALSE(enabled(cmd_SelectAll));
    EXPECT_FALSE(enabled(cmd_ExportImage));
    EXPECT_FALSE(enabled(cmd_Paste));
    f.services.clipboard.pages = 2;
    EXPECT_TRUE(enabled(cmd_Paste));
    // With no selection to insert before, the list itself pastes at the end, unlike the group,
    // which pastes at its first page.
    f.list->ObeyCommand(cmd_Paste, nullptr);
    ASSERT_EQ(f.doc.posted.size(), 1u);
    EXPECT_EQ(f.doc.posted[0].index, 10);
    EXPECT_EQ(f.doc.posted[0].insertAt, -1);  // appended
    EXPECT_EQ(f.doc.pasted.size(), 2u);

    // The broadcasts make the list build its panes, without which select all and export stay
    // disabled.
    f.doc.mBroadcaster.BroadcastMessage(msg_SnapAdded, f.doc.Append());
    f.doc.mBroadcaster.BroadcastMessage(msg_SnapAdded, f.doc.Append());
    EXPECT_TRUE(enabled(cmd_SelectAll));
    FakeExport exporter;
    // The list finds the export service through the window's services, so the fake is put there.
    f.window.services.mExport = &exporter;
    f.list->ObeyCommand(cmd_ExportImage, nullptr);
    // Export from the list takes all the document's snapshots, in document order.
    EXPECT_EQ(exporter.exported, f.doc.GetSnaps());
    f.list->ObeyCommand(cmd_SelectAll, nullptr);
    EXPECT_EQ(f.list->GetSnapGroup()->GetPages().size(), 2u);
    EXPECT_TRUE(f.list->GetSnapGroup()->IsTarget());
}

// The message names a page or the live board. What the list does with it depends on whether it is
// on duty.
TEST(SnapListSelection, SelectBoardFollowsTheWindow) {
    SnapListFixture f(3);
    SSelectBoard select{f.doc.At(1), false};

    f.list->ListenToMessage(msg_SelectBoard, &select);  // not on duty: remembered only
    // The latent sub is the commander that gets the target when the list next goes on duty.
    EXPECT_EQ(f.list->GetLatentSub(), f.Pane(1));
    EXPECT_FALSE(f.Pane(1)->IsTarget());

    LCommander::SwitchTarget(f.list);
    f.list->ListenToMessage(msg_SelectBoard, &select);
    EXPECT_TRUE(f.Pane(1)->IsTarget());
    EXPECT_EQ(f.list->GetSnapGroup()->GetPages(), std::vector<CPenList*>{f.doc.At(1)});
    EXPECT_EQ(f.list->FindSelectedPenList(), f.doc.At(1));

    SSelectBoard live{nullptr, true};  // the live board is no snapshot
    f.list->ListenToMessage(msg_SelectBoard, &live);
    EXPECT_TRUE(f.list->GetSnapGroup()->GetPages().empty());

    // A rebuild keeps the shown page the target.
    LCommander::SwitchTarget(f.Pane(2));
    // The pane is looked up again afterwards, since the rebuild may have replaced the one that
    // held the target.
    f.list->AdjustThumbs(true);
    EXPECT_TRUE(f.Pane(2)->IsTarget());
}

TEST(SnapListSelection, MarqueeIsTheExclusiveOrOfHitsAndThePreviousSelection) {
    SnapListFixture f(4);  // 2 columns: panes 0 1 / 2 3
    CSnapGroup& group = *f.list->GetSnapGroup();
    // Top, left, bottom, right. It crosses pane 0, at 10 to 110 across, and pane 1, at 120 to 220,
    // and ends above the second row, which starts at 112.
    const Rect firstRow{20, 20, 60, 200};
    EXPECT_EQ(f.list->MarqueeSelection(firstRow, {}), (std::vector<CPenList*>{f.doc.At(0), f.doc.At(1)}));

    // Shift: the marquee over 0 (selected) and 2 (not) while 3 stays selected outside it.
    const Rect leftColumn{20, 20, 150, 100};
    EXPECT_EQ(f.list->MarqueeSelection(leftColumn, {f.doc.At(0), f.doc.At(3)}),
              (std::vector<CPenList*>{f.doc.At(2), f.doc.At(3)}));

    group.SetGroup({});
    // The size of the selection decides the target: the list for none, the pane for one page, the
    // group for more.
    f.list->FinishMarquee();
    EXPECT_TRUE(f.list->IsTarget());
    group.SetGroup({f.doc.At(2)});
    f.list->FinishMarquee();
    EXPECT_TRUE(f.Pane(2)->IsTarget());
    group.SetGroup({f.doc.At(0), f.doc.At(3)});
    f.list->FinishMarquee();
    EXPECT_TRUE(group.IsTarget());
}

TEST(SnapListSelection, AMarqueeDragSelectsWhatItCoversAndShiftKeepsTheRest) {
    SnapListFixture f(4, 230);  // panes 0 1 / 2 3
    ScriptedMouse mouse;
    f.list->SetMouseSource(&mouse);
    CSnapGroup& group = *f.list->GetSnapGroup();
    // Plays one whole drag: the press at from, then the scripted positions until the path runs
    // out. ClickSelf is called directly, so a press over a thumbnail starts a marquee as well.
    auto drag = [&](Point from, std::vector<Point> path, bool shift) {
        SMouseDownEvent e;
        e.whereLocal = from;
        e.macEvent.where = from;
        e.macEvent.modifiers = shift ? shiftKey : 0;
        mouse.path = std::move(path);
        mouse.next = 0;
        f.list->ClickSelf(e);
    };
    // From the gap left of the first row down over both left panes, held on the way.
    drag(Point{5, 5}, {Point{50, 50}, Point{50, 50}, Point{150, 60}}, false);
    // The final marquee runs from 5 to 150 down and 5 to 60 across, which touches the left column
    // in both rows.
    EXPECT_EQ(group.GetPages(), (std::vector<CPenList*>{f.doc.At(0), f.doc.At(2)}));
    EXPECT_TRUE(group.IsTarget());

    // Shift: over pane 2 (selected) and pane 3 (not); pane 0 stays selected.
    drag(Point{150, 5}, {Point{160, 225}}, true);
    // The marquee hits 2 and 3, the selection before it was 0 and 2. What is in just one of the
    // two sets remains: 0 and 3.
    EXPECT_EQ(group.GetPages(), (std::vector<CPenList*>{f.doc.At(0), f.doc.At(3)}));

    // Without Shift a marquee over nothing leaves nothing, and the list is the target.
    drag(Point{300, 5}, {Point{390, 225}}, false);
    EXPECT_TRUE(group.GetPages().empty());
    EXPECT_TRUE(f.list->IsTarget());

    // Beyond the frame the marquee is pinned to it: dragging far right and down reaches pane 3 only.
    drag(Point{150, 150}, {Point{2000, 2000}}, false);
    // The start lies within pane 3, which spans 112 to 204 down and 120 to 220 across, so growing
    // right and down meets no other pane.
    EXPECT_EQ(group.GetPages(), std::vector<CPenList*>{f.doc.At(3)});
    EXPECT_TRUE(f.Pane(3)->IsTarget());
}

// A drop position is an index into the document and a mark to draw at that gap. In one column the
// vertical middle of a row decides, in several columns the horizontal middle of a thumbnail.
TEST(SnapListDrops, InsertionPointsInOneAndSeveralColumns) {
    struct Case {
        SInt16 width;
        int snaps;
        Point local;
        SInt32 index;
        Rect mark;
        SInt32 scrolledTo = 0;
    };
    // Far down a long list, past the first 32,767 pixels (321 rows), the mark still stands at the pointer.
    constexpr SInt32 kRow340 = 340 * 102;
    // In the last two cases row 340 is scrolled to the top, so the marks equal those of unscrolled
    // lists while the index counts the rows above: 340 + 1 = 341 in one column, 340 * 2 + 1 = 681
    // in two.
    const Case cases[] = {
        {110, 3, {45, 50}, 0, {0, 10, 10, 110}},  // one column: the boundary lies at 51
        {110, 3, {60, 50}, 1, {102, 10, 112, 110}},
        {110, 3, {400, 50}, 3, {306, 10, 316, 110}},    // below the last: index n
        {230, 3, {150, 200}, 3, {112, 110, 204, 120}},  // right of the last thumbnail of a part row
        {230, 4, {50, 215}, 2, {5, 220, 97, 230}},      // right of a full row: the next row's first
        {230, 3, {50, 100}, 1, {5, 110, 97, 120}},      // the gap left of slot 1
        {230, 0, {50, 100}, 0, {0, 0, 400, 230}},       // empty: the whole frame
        {110, 400, {60, 50}, 341, {102, 10, 112, 110}, kRow340},
        {230, 800, {50, 100}, 681, {5, 110, 97, 120}, kRow340},
    };
    for (const Case& c : cases) {
        SnapListFixture f(c.snaps, c.width);
        f.list->ScrollImageTo(0, c.scrolledTo, false);
        // The point and the mark are both relative to the frame, and the index to the whole
        // document.
        const auto position = f.list->GetDropPosition(c.local);
        EXPECT_EQ(position.index, c.index) << c.width << " " << c.local.v << "," << c.local.h;
        EXPECT_TRUE(EqualRect(&position.mark, &c.mark)) << position.mark.top << " " << position.mark.left << " "
                                                        << position.mark.bottom << " " << position.mark.right;
    }
}

TEST(SnapListDrops, AcceptanceByFlavour) {
    SnapListFixture f(2);
    std::vector<CPenList*> pages{f.doc.At(0)};
    // An in-app record names the pane the drag started from, here the one thing that differs
    // between the first two cases.
    auto record = [&](LPane* source) {
        CDropItem item;
        item.pageRecord = SPageDragRecord{source, nullptr, &pages, true};
        return item;
    };
    CDropItem stream, picture, document, image, nothing;
    stream.pageStream = QByteArray("x");
    picture.picture = QByteArray("x");
    document.file = "/tmp/a";
    // Files are told apart by type: this one marks a document and is refused, while the unknown
    // type below is accepted with its png name.
    document.fileType = FourCC("tvFL");
    image.file = "/tmp/b.png";
    image.fileType = FourCC("????");
    struct Case {
        const char* what;
        CDropItem item;
        bool acceptable;
    };
    const Case cases[] = {
        {"pages dragged from this list's pane", record(f.Pane(0)), true},
        {"the list itself as source", record(f.list), false},
        {"a page stream", stream, true},
        {"a picture", picture, true},
        {"a document file", document, false},
        {"an image file", image, true},
        {"nothing known", nothing, false},
    };
    for (const Case& c : cases) EXPECT_EQ(f.list->ItemIsAcceptable(DragOf({}), c.item), c.acceptable) << c.what;
    // A drag without items offers nothing to accept.
    EXPECT_FALSE(f.list->DragIsAcceptable(DragOf({})));
}

TEST(SnapListDrops, PagesFromThisListMoveAndFromElsewhereAreCopiedOnce) {
    SnapListFixture f(3);
    FakeDocWindow otherWindow;
    LPane otherPane(PaneIn(&otherWindow, 0, 0, 10, 10));
    std::vector<CPenList*> pages{f.doc.At(2), f.doc.At(0)};
    // Two items that share one list of pages, as a drag of two pages does. The flag marks the
    // first item, and the pages are handled with that one alone, or they would be moved or copied
    // twice.
    auto drag = [&](LPane* source) {
        return DragOf({CDropItem{SPageDragRecord{source, nullptr, &pages, true}, {}, {}, {}, 0},
                       CDropItem{SPageDragRecord{source, nullptr, &pages, false}, {}, {}, {}, 0}},
                      Point{50, 5});  // before slot 0
    };

    SDropDrag own = drag(f.Pane(2));
    // Entering the area sets the drop index that receiving the drag then uses.
    f.list->EnterDropArea(own, false);
    EXPECT_EQ(f.list->GetDropIndex(), 0);
    f.list->ReceiveDrag(own);
    ASSERT_EQ(f.doc.moved.size(), 1u);
    // The pages arrive in the order of the drag, 2 before 0, not in document order.
    EXPECT_EQ(f.doc.moved[0].pages, pages);
    EXPECT_EQ(f.doc.moved[0].index, 0);
    EXPECT_TRUE(f.doc.addedMany.empty());

    f.list->ReceiveDrag(drag(&otherPane));
    ASSERT_EQ(f.doc.addedMany.size(), 1u);
    EXPECT_TRUE(f.doc.addedMany[0].copy);
    EXPECT_EQ(f.doc.addedMany[0].pages, pages);
    // One sound for each drag, although each carried two items.
    EXPECT_EQ(f.services.application.sounds, (std::vector<SInt32>{kDropSound, kDropSound}));
}

TEST(SnapListDrops, APageStreamBecomesASnapshotAtTheInsertionPoint) {
    SnapListFixture f(2);
    CPenList source(640, 480);
    source.SetTitle(CString("dropped"));
    // Sets the insertion point that ReceiveDragItem uses below; the drag passed there has no
    // useful position. 115 lies in the gap from 110 to 120.
    f.list->HiliteDropArea(DragOf({}, Point{50, 115}));  // between 0 and 1
    ASSERT_EQ(f.list->GetDropIndex(), 1);
    CDropItem item;
    item.pageStream = StreamOf(source);
    f.list->ReceiveDragItem(DragOf({}), item);
    ASSERT_EQ(f.doc.added.size(), 1u);
    EXPECT_EQ(f.doc.added[0].index, 1);
    EXPECT_EQ(f.doc.At(1)->GetStoredTitle(), CString("dropped"));
    EXPECT_EQ(f.services.application.sounds, std::vector<SInt32>{kDropSound});
    EXPECT_EQ(f.list->GetSnapPanes().at(1)->GetPenList(), f.doc.At(1));  // the insertion rebuilt the grid
}

// Reading must finish before anything is added: a stream cut in half starts out well and fails
// later.
TEST(SnapListDrops, AnUnreadablePageStreamAddsNothingAndPlaysNoDropSound) {
    SnapListFixture f(1);
    CPenList source(640, 480);
    const QByteArray whole = StreamOf(source);
    // Changing the copy detaches it, so the whole stream stays as it was for the other case.
    QByteArray newer = whole;
    newer[0] = char(0x7F);  // a version from the future
    const QByteArray cases[] = {whole.left(whole.size() / 2), newer, QByteArray(3, '\0'), QByteArray()};
    for (const QByteArray& bytes : cases) {
        CDropItem item;
        item.pageStream = bytes;
        f.list->ReceiveDragItem(DragOf({}), item);
    }
    EXPECT_TRUE(f.doc.added.empty());
    EXPECT_TRUE(f.services.application.sounds.empty());
    // One beep for each of the four streams, in place of the drop sound.
    EXPECT_EQ(f.services.application.beeps, 4);
}

TEST(SnapListDrops, APictureBecomesTheBackdropOfANewSnapshot) {
    SnapListFixture f(0);
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    CDropItem item;
    item.picture = PictImages::FromImage(image);
    ASSERT_FALSE(item.picture->isEmpty());
    f.list->ReceiveDragItem(DragOf({}), item);
    ASSERT_EQ(f.doc.added.size(), 1u);
    CPenList* page = f.doc.added[0].page;
    ASSERT_TRUE(page->GetBackdrop()->HoldsPicture());
    // The width of 40 shows that the backdrop holds the dropped picture and not an empty one.
    const Rect frame = page->GetBackdrop()->GetPicFrame();
    EXPECT_EQ(frame.right - frame.left, 40);

    CDropItem garbage;
    // Bytes that are no picture must not leave a page with an empty backdrop behind.
    garbage.picture = QByteArray(20, 'z');
    f.list->ReceiveDragItem(DragOf({}), garbage);
    EXPECT_EQ(f.doc.added.size(), 1u);
}

// A page record holds raw pointers to panes and pages, which mean something in the sending process
// alone. The page stream beside it is plain data and can be read by any process.
TEST(SnapListDrops, InAppRecordsComeOnlyFromThisProcessesDrags) {
    std::vector<CPenList*> pages;
    OpaqueDragRef sender;
    for (ItemReference item : {0u, 1u}) {
        const SPageDragRecord record{nullptr, nullptr, &pages, item == 0};
        // Marked for the sender only, so it has to stay out of the formats another process can
        // read.
        AddDragItemFlavor(&sender, item, kPageRecordFlavor, &record, sizeof record, flavorSenderOnly);
        AddDragItemFlavor(&sender, item, kCorvanePagesFlavor, "page", 4, 0);
    }
    // Turns the sender's flavours into Qt drag data, and the drop below turns them back into
    // items.
    LDragData own(&sender);
    OpaqueDragRef ownDrop(own, Point{});
    auto items = PageDrag::ItemsOf(&ownDrop);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_TRUE(items[0].pageRecord && items[0].pageRecord->firstItem);
    EXPECT_FALSE(items[1].pageRecord->firstItem);
    EXPECT_EQ(*items[1].pageStream, QByteArray("page"));
    EXPECT_FALSE(items[1].picture);

    // Another process's data: the same bytes give a page stream, never a record.
    QMimeData foreign;
    for (const QString& format : own.formats()) foreign.setData(format, own.data(format));
    // Made-up bytes under the record's own type. Taken as a record they would become pointers, so
    // the type has to be ignored in data that did not come from this process's drag.
    foreign.setData(QString::fromStdString(UScrap::MimeTypeOf(kPageRecordFlavor)), QByteArray(16, '\1'));
    OpaqueDragRef foreignDrop(foreign, Point{});
    items = PageDrag::ItemsOf(&foreignDrop);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_FALSE(items[0].pageRecord);
    EXPECT_TRUE(items[0].pageStream);
}

// A promised file exists just as a type until its data is asked for. Asking runs the send
// procedure, which writes the file and answers with its location.
TEST(SnapListDrops, APromisedFileIsWrittenOnlyWhenItIsReceived) {
    TestApp();
    TempFolder temp("corvane-snap-promise");
    // Points the temporary folder at the test's own, where the promised file is expected to
    // arrive; the last line of the test undoes this.
    FileSystem::SetSpecialFolder(kTemporaryFolderType, temp.Path().string());
    struct Writer {
        static OSErr Send(FlavorType type, void* refCon, ItemReference item, DragRef drag) {
            // The reference constant is the test's counter, so each request for the file is seen,
            // even one that then fails.
            ++*static_cast<int*>(refCon);
            FSSpec folder;
            // The receiver must set the drop location before it asks for the data, or there is
            // nowhere to write.
            if (GetDropLocation(drag, &folder) != noErr) return fnfErr;
            QImage image(30, 20, QImage::Format_RGB32);
            image.fill(Qt::green);
            const std::string path = FileSystem::PathOf(folder) + "/dropped.png";
            image.save(QString::fromStdString(path), "PNG");
            FSSpec file;
            FileSystem::MakeSpec(path, file);
            // The answer to the promise is the file's specification, stored under the promised
            // flavour, not the image itself.
            return SetDragItemFlavorData(drag, item, type, &file, sizeof file, 0);
        }
    };
    int writes = 0;
    OpaqueDragRef sender;
    AddDragItemFlavorTypePromiseHFS(&sender, 1, FourCC("PNGf"), FourCC("ogle"), 0, kDragPromisedFlavor);
    SetDragSendProc(&sender, &Writer::Send, &writes);
    LDragData data(&sender);
    OpaqueDragRef drop(data, Point{});

    SnapListFixture f(0);
    FakeExport exporter;
    f.window.services.mExport = &exporter;
    const auto items = PageDrag::ItemsOf(&drop);
    ASSERT_EQ(items.size(), 1u);
    // The promised type is enough to accept the item while the mouse is still moving.
    EXPECT_TRUE(f.list->ItemIsAcceptable(DragOf({}), items[0]));
    EXPECT_EQ(writes, 0) << "following the drag writes nothing";
    f.list->ReceiveDragItem(DragOf({}), items[0]);
    EXPECT_EQ(writes, 1);
    // The received file goes on to the export service as an ordinary image import.
    EXPECT_EQ(exporter.imported, (std::vector<std::filesystem::path>{temp.Path() / "dropped.png"}));
    FileSystem::SetSpecialFolder(kTemporaryFolderType, "");
}

// The whole way from Qt's events through the window to the list, with real widgets and no direct
// call to the list's drop methods.
TEST(SnapListDrops, AQtDropOnTheWindowReachesTheListAtTheMousePosition) {
    TestApp();
    FakeSnapDoc doc;
    SnapFakes services(&doc);
    doc.Append();
    doc.Append();
    ServicesCommander host;
    services.HandTo(host.services);
    auto* window = new LWindow(&host, Rect{100, 100, 500, 400}, reinterpret_cast<const UInt8*>("\0"));
    auto* list = new CSnapListView(PaneIn(window, 0, 0, 230, 300), ImageOf(0, 0));
    list->FinishCreate();
    window->Show();

    CPenList source(640, 480);
    source.SetTitle(CString("from elsewhere"));
    QMimeData data;
    data.setData(QString::fromStdString(UScrap::MimeTypeOf(kCorvanePagesFlavor)), StreamOf(source));
    QWidget* widget = window->GetWidget();
    Point port{5, 50};  // in the gap above the first thumbnail
    // Qt expects widget coordinates, so the point goes from the window's port to the screen and
    // from there into the widget.
    window->PortToGlobalPoint(port);
    const QPointF at = widget->mapFromGlobal(LWindowWidget::FromGlobal(port));
    // The enter event has to be accepted before the drop, as in a real drag.
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &drop);
    // An exception thrown inside the event handlers is raised again here, so that it fails the
    // test.
    UEventPump::RethrowPendingException();
    ASSERT_EQ(doc.added.size(), 1u);
    EXPECT_EQ(doc.added[0].index, 0);
    EXPECT_EQ(doc.At(0)->GetStoredTitle(), CString("from elsewhere"));
    // The insertion mark must not stay behind after the drop.
    EXPECT_FALSE(list->mIsHilited);
    // Deleted here, while the document, the services and the host that the window uses still
    // exist.
    delete window;
}

namespace {

// The idle time after a draw, until no more idlers than inIdlersBefore ask for it.
void IdleUntilNoMoreAsked(SInt32 inIdlersBefore) {
    const EventRecord idle{};
    // The limit of 100 passes ends the loop if an idler never stops asking; the caller's own count
    // then fails the test.
    for (int pass = 0; pass < 100 && LPeriodical::CountIdlers() > inIdlersBefore; ++pass)
        LPeriodical::DevoteTimeToIdlers(idle);
}

}  // namespace

// Drawing makes the thumbnails shown, all at once; the idle time after it makes those within a screen
// above and below, no further, and then asks for no more time.
TEST(SnapListThumbnails, DrawingMakesTheShownOnesAndIdleTimeThoseAScreenAway) {
    TestApp();
    FakeSnapDoc doc;
    SnapFakes services(&doc);
    for (int i = 0; i < 60; ++i) {
        CPenList* page = doc.Append();
        // A single line that differs from page to page.
        page->SetPens({PageTest::Sample(20, 20 + i), PageTest::Sample(380, 280 - i, false)});
    }
    ShownDocWindow window(230, 204);  // two columns of two rows
    services.HandTo(window.services);
    auto* list = new CSnapListView(PaneIn(&window, 0, 0, 230, 204), ImageOf(0, 0));
    list->FinishCreate();
    list->ScrollImageTo(0, 10 * 102, false);  // rows 10 and 11: pages 20 to 23
    // Looks at the page's thumbnail and not at the pane, since the page holds it.
    const auto made = [&](int page) { return doc.At(size_t(page))->GetThumbnail()->IsInMemory(); };
    // Counted before the draw, so that idlers of other objects do not matter.
    const SInt32 idlers = LPeriodical::CountIdlers();

    window.Draw(nullptr);
    // Pages 16 to 27 include the screens above and below, which the draw itself must leave alone.
    for (int page = 16; page < 28; ++page) EXPECT_EQ(made(page), page >= 20 && page < 24) << page;
    ASSERT_EQ(LPeriodical::CountIdlers(), idlers + 1) << "idles while thumbnails nearby are missing";

    IdleUntilNoMoreAsked(idlers);
    EXPECT_EQ(LPeriodical::CountIdlers(), idlers) << "stops once they are made";
    // A screen is two rows: rows 8 to 13 are made, rows 7 and 14 are not.
    for (int page = 12; page < 32; ++page) EXPECT_EQ(made(page), page >= 16 && page < 28) << page;

    window.Draw(nullptr);
    EXPECT_EQ(LPeriodical::CountIdlers(), idlers) << "nothing missing nearby: no idling";
}

namespace {

// A page of a few strokes in every pen colour, different for every index, and a title of its own.
void FillStrokedPage(CPenList& page, int index) {
    CPenList::PenVector pens;
    for (int s = 0; s < 8; ++s) {
        // The flag turns false at the last of the 25 points and ends the stroke. Adding the index
        // to the stroke number shifts both the wave and the colour, and the last argument runs
        // from 0 to 199 over the page.
        for (int i = 0; i < 25; ++i)
            pens.push_back(PageTest::Sample(15 + i * 15, 30 + s * 35 + (i * (s + index)) % 23, i < 24,
                                            msg_BluePen + (s + index) % 4, UInt32(s * 25 + i)));
    }
    page.SetPens(pens);
    // Every third page gets a title that does not fit, so that shortened titles are compared as
    // well.
    const std::string title = index % 3 == 0 ? "A title far too long for the hundred pixels of a thumbnail"
                                             : "Page " + std::to_string(index + 1);
    page.SetTitle(CString(title.c_str()));
}

// The list's thumbnails drawn anew over what the window shows, each as if it kept nothing.
QImage DrawnAfresh(ShownDocWindow& window, CSnapListView& list) {
    // Leaves the panes keeping nothing, so a caller that wants kept images again has to draw the
    // window and run idle time afterwards. The returned copy has its own pixels and is not changed
    // by later drawing.
    for (CSnapPane* pane : list.GetSnapPanes()) {
        pane->KeepImages(false);
        pane->Draw(nullptr);
    }
    return window.image.copy();
}

}  // namespace

// The thumbnails in and near the shown rows keep their pixels and drawn titles, so that a redraw unpacks
// and sets nothing again; what they draw is what drawing afresh draws, wholly or partly shown. Those
// that leave the band let their images go.
TEST(SnapListThumbnails, KeptImagesDrawWhatDrawingAfreshDrawsAndLeaveWithTheBand) {
    TestApp();
    FakeSnapDoc doc;
    SnapFakes services(&doc);
    for (int i = 0; i < 60; ++i) FillStrokedPage(*doc.Append(), i);
    ShownDocWindow window(230, 204);  // two columns of two rows
    services.HandTo(window.services);
    auto* list = new CSnapListView(PaneIn(&window, 0, 0, 230, 204), ImageOf(0, 0));
    list->FinishCreate();
    list->ScrollImageTo(0, 10 * 102 + 40, false);  // rows 10 to 12, the first and last in part
    const SInt32 idlers = LPeriodical::CountIdlers();

    window.Draw(nullptr);
    IdleUntilNoMoreAsked(idlers);
    const QImage first = window.image.copy();
    // Page 20 is the first of row 10, which the scroll position shows in part.
    CSnapPane* shown = list->GetSnapPanes()[20];
    EXPECT_TRUE(shown->KeepsImages());
    EXPECT_GT(shown->KeptImageBytes(), size_t(100 * 56 * 4));
    window.Draw(nullptr);
    EXPECT_EQ(window.image, first) << "drawn again from what is kept";
    EXPECT_EQ(DrawnAfresh(window, *list), first);

    // A screen is two rows: rows 8 to 14 keep their images, rows 7 and 15 do not.
    window.Draw(nullptr);
    IdleUntilNoMoreAsked(idlers);
    // The frame now shows 1060 to 1264 and the band is 856 to 1468. Row 8, at 826 to 918, and row
    // 14, at 1438 to 1530, reach into it in part and count as inside.
    for (int page = 12; page < 32; ++page) {
        EXPECT_EQ(list->GetSnapPanes()[size_t(page)]->KeepsImages(), page >= 16 && page < 30) << page;
    }
    const size_t keptBytes = list->KeptImageBytes();
    EXPECT_GT(keptBytes, 0u);
    // The upper bound for the 14 panes: 76 rows of thumbnail and 16 of title, 100 pixels wide with
    // 4 bytes each, make 36,800 bytes a pane and 515,200 in all.
    EXPECT_LE(keptBytes, size_t(14 * (100 * 76 + 100 * 16) * 4));

    list->ScrollImageTo(0, 25 * 102, false);
    window.Draw(nullptr);
    // Checked without idle time: the draw itself lets go of the images outside the new band.
    EXPECT_FALSE(shown->KeepsImages()) << "left the band";
    EXPECT_EQ(shown->KeptImageBytes(), 0u);
    EXPECT_TRUE(list->GetSnapPanes()[50]->KeepsImages());
    EXPECT_EQ(DrawnAfresh(window, *list), window.image.copy());
}

// A thumbnail whose page changed, whose page was retitled, or whose title has another width of room
// draws its page and title as they are now, never what it kept before.
TEST(SnapListThumbnails, KeptImagesFollowAChangedPageATitleAndTheRoomForIt) {
    TestApp();
    FakeSnapDoc doc;
    SnapFakes services(&doc);
    for (int i = 0; i < 4; ++i) FillStrokedPage(*doc.Append(), i);
    ShownDocWindow window(230, 204);
    services.HandTo(window.services);
    auto* list = new CSnapListView(PaneIn(&window, 0, 0, 230, 204), ImageOf(0, 0));
    list->FinishCreate();
    const SInt32 idlers = LPeriodical::CountIdlers();
    window.Draw(nullptr);
    IdleUntilNoMoreAsked(idlers);
    CSnapPane* pane = list->GetSnapPanes()[0];
    ASSERT_TRUE(pane->KeepsImages());
    // More than the thumbnail's 30,400 bytes alone, so the title is kept too and the retitling
    // below has something to replace.
    ASSERT_GT(pane->KeptImageBytes(), size_t(100 * 76 * 4)) << "the thumbnail's pixels and its drawn title";

    CPenList& page = *doc.At(0);
    // The changes build on each other. The resizes come after the long title because its shortened
    // form depends on the width, which goes from 100 to 70 and then to 90.
    const std::vector<std::function<void()>> changes = {
        [&] {
            page.AddPenPosition(PageTest::Sample(200, 40, true, msg_RedPen, 500));
            page.AddPenPosition(PageTest::Sample(380, 280, false, msg_RedPen, 501));
        },
        [&] {
            page.SetPens({PageTest::Sample(30, 250), PageTest::Sample(380, 30, false, msg_BluePen, 1)});
        },
        [&] { page.SetTitle(CString("Renamed")); },
        [&] { page.SetTitle(CString("A title far too long for the hundred pixels of a thumbnail")); },
        [&] { pane->ResizeFrameBy(-30, 0, true); },
        [&] { pane->ResizeFrameBy(20, 0, true); },
    };
    for (size_t i = 0; i < changes.size(); ++i) {
        const QImage before = window.image.copy();
        changes[i]();
        // Drawn right after the change, with the old images still kept, so a stale one would show.
        window.Draw(nullptr);
        const QImage now = window.image.copy();
        // Guards against a change that cannot be seen, for which the comparison with a fresh
        // drawing would prove nothing.
        EXPECT_NE(now, before) << "change " << i;
        EXPECT_EQ(DrawnAfresh(window, *list), now) << "change " << i;
        // DrawnAfresh dropped the kept images, and the next change has to meet kept ones again.
        window.Draw(nullptr);
        IdleUntilNoMoreAsked(idlers);  // keeps them again
    }
}
