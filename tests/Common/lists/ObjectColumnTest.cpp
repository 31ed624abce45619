// The object column list, its text rows and its header, in a window read from
// a layout: rows and their owner, keys, clicks, type-ahead on a fake clock,
// the header's columns and the focus ring around list and header.
#include <gtest/gtest.h>

#include <memory>

#include "CFocusBorder.h"
#include "EventPump.h"
#include "LApplication.h"
#include "LListener.h"
#include "ListTestSupport.h"
#include "Ticks.h"

namespace {

// The header sits directly on top of the scroller with the same left edge and width, and the list
// leaves 16 of the scroller's 300 pixels free at the right. The buttons' width of 40 is only a
// starting value, since the header resizes them. Only the first button gives a text offset, so the
// others show the default.
constexpr const char* kListWindow = R"({
    "class": "wind", "window": { "title": "List", "bounds": [100, 100, 400, 440] },
    "subs": [
        { "class": "LsHD", "pane": { "id": "Hedr", "size": [300, 20], "at": [20, 20] },
          "subs": [
            { "class": "bbut", "pane": { "id": "H1  ", "size": [40, 20], "at": [0, 0] }, "title": "One", "textOffset": 6 },
            { "class": "bbut", "pane": { "id": "H2  ", "size": [40, 20], "at": [100, 0] }, "title": "Two" },
            { "class": "bbut", "pane": { "id": "H3  ", "size": [40, 20], "at": [180, 0] }, "title": "Three" }
          ] },
        { "class": "scrl", "pane": { "id": "Scrl", "size": [300, 100], "at": [20, 40] },
          "scroller": { "h": null, "v": [0, 0], "view": "Prts" },
          "subs": [
            { "class": "TxCo", "pane": { "id": "Prts", "size": [284, 100], "at": [0, 0] },
              "column": { "rowHeight": 20, "selection": "Prts", "doubleClick": "Dbl " } }
          ] }
    ] })";

// Counts what the list broadcasts.
struct Heard : LListener {
    void ListenToMessage(MessageT inMessage, void*) override { messages.push_back(inMessage); }
    std::vector<MessageT> messages;
};

struct ListFixture : ::testing::Test {
    ListFixture() {
        ListTestApp();
        RegisterListClasses();
        window.reset(ReadWindow(kListWindow));
        list = dynamic_cast<CTextColumn*>(window->FindPaneByID(FourCC("Prts")));
        header = dynamic_cast<CListHeaderView*>(window->FindPaneByID(FourCC("Hedr")));
        list->AddListener(&heard);
    }
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        for (TableIndexT r = 1; r <= list->GetCount(); ++r) rows.push_back(list->GetObj(r)->GetDescriptor());
        return rows;
    }
    // The fake clock stands still between the keys, so the characters of one call belong to one
    // search.
    void Type(const char* inText) {
        for (const char* c = inText; *c != '\0'; ++c) list->HandleKeyPress(KeyEvent(UInt8(*c)));
    }

    // Declared before the window, so it is destroyed after it.
    LApplication app;
    std::unique_ptr<LWindow> window;
    CTextColumn* list = nullptr;
    CListHeaderView* header = nullptr;
    Heard heard;
};

// A row that counts its deletions, to show who owns it.
struct CountedRow : CColObjString {
    CountedRow(const char* inText, int& ioDeleted) : CColObjString(inText), mDeleted(ioDeleted) {}
    ~CountedRow() override { ++mDeleted; }
    // Refers to a local counter of the test, so the rows must be gone before that variable is.
    int& mDeleted;
};

}  // namespace

TEST_F(ListFixture, TypeAheadSelectsTheFirstRowNotBeforeTheTypedText) {
    FakeClock clock(1000);
    list->SetList(std::vector<std::string>{"Apple", "Banana", "Cherry"}, "");
    // One tick more than the double-click time, which is enough to end a search.
    const UInt32 pause = GetDblTime() + 1;
    struct Case {
        const char* typed;
        const char* selected;  // nullptr: nothing
    };
    // "bz" sorts after "Banana", so the next row is taken, while "z" lies beyond the last row and
    // selects nothing. "CH" shows that case does not matter.
    const Case cases[] = {{"b", "Banana"}, {"bz", "Cherry"}, {"z", nullptr}, {"CH", "Cherry"}, {"a", "Apple"}};
    for (const Case& c : cases) {
        // Without this, a row left selected by the case before could pass for the answer to this
        // one.
        list->UnselectAllCells();
        clock.AdvanceTicks(pause);
        Type(c.typed);
        EXPECT_EQ(list->ExtractString(0), c.selected ? c.selected : "") << c.typed;
    }
    // Within the double-click time the typed characters extend one search; after a pause a new one starts.
    clock.AdvanceTicks(pause);
    Type("c");
    clock.AdvanceTicks(pause);
    Type("b");
    // Had the two keys joined into "cb", the answer would be "Cherry", the first row not before
    // it. "Banana" shows that the "b" was searched for alone.
    EXPECT_EQ(list->ExtractString(0), "Banana");
}

TEST_F(ListFixture, ArrowsHomeAndEndMoveTheSelection) {
    list->SetList(std::vector<std::string>{"a", "b", "c", "d"}, "");
    list->HandleKeyPress(KeyEvent(char_Home));
    EXPECT_FALSE(list->HasSelection()) << "Home and End act only on a selection";
    list->HandleKeyPress(KeyEvent(char_UpArrow));
    EXPECT_EQ(list->SelectionIndex(), 4u) << "up without a selection takes the last row";
    list->HandleKeyPress(KeyEvent(char_DownArrow));
    EXPECT_EQ(list->SelectionIndex(), 4u) << "nothing below the last row";
    list->HandleKeyPress(KeyEvent(char_Home));
    EXPECT_EQ(list->SelectionIndex(), 1u);
    // At the first row the selection stays where it is and does not wrap round to the last.
    list->HandleKeyPress(KeyEvent(char_UpArrow));
    EXPECT_EQ(list->SelectionIndex(), 1u);
    list->HandleKeyPress(KeyEvent(char_End));
    EXPECT_EQ(list->SelectionIndex(), 4u);
    list->UnselectAllCells();
    list->HandleKeyPress(KeyEvent(char_DownArrow));
    EXPECT_EQ(list->SelectionIndex(), 1u) << "down without a selection takes the first row";
    // With the command key the list leaves the key alone.
    list->HandleKeyPress(KeyEvent(char_DownArrow, cmdKey));
    // Row 1 was selected before the key, so a list that acted on it would now be at row 2.
    EXPECT_EQ(list->SelectionIndex(), 1u);
}

TEST_F(ListFixture, ClicksSelectTheRowUnderTheMouseAndDoubleClicksBroadcast) {
    list->SetList(std::vector<std::string>{"a", "b", "c"}, "");
    // Drops whatever filling the list may have sent, so that the checks below count the clicks
    // alone.
    heard.messages.clear();
    ClickRow(*list, 2);
    EXPECT_EQ(list->ExtractString(0), "b");
    EXPECT_TRUE(list->IsTarget()) << "a click gives the list the keyboard";
    // The message is the "selection" value from the layout; a double click sends the "doubleClick"
    // value instead.
    EXPECT_EQ(heard.messages, std::vector<MessageT>{FourCC("Prts")});
    ClickRow(*list, 2, 2);
    EXPECT_EQ(heard.messages, (std::vector<MessageT>{FourCC("Prts"), FourCC("Dbl ")}))
        << "clicking the selected row again changes no selection";
    // Row 1 is not the row clicked above, so the last check has a known selection to find
    // unchanged.
    list->SelectFirst();
    ASSERT_TRUE(list->HasSelection());
    // Below the last row nothing is hit and the selection stays.
    Rect cell;
    list->GetLocalCellRect({3, 1}, cell);
    // Three rows end at 60 pixels, so this point at 80 is still inside the list's height of 100
    // but on no row.
    Point below{SInt16(cell.bottom + 20), SInt16(cell.left + 5)};
    list->LocalToPortPoint(below);
    SMouseDownEvent click;
    click.wherePort = below;
    list->Click(click);
    EXPECT_EQ(list->SelectionIndex(), 1u);
}

TEST_F(ListFixture, RowsAreOwnedDeletedAndMovedByTheList) {
    int deleted = 0;
    for (const char* text : {"r1", "r2", "r3", "r4", "r5"}) list->AppendObjList(new CountedRow(text, deleted), true);
    // The last of five rows is deleted, so no row can move up into its place and the selection
    // falls back to row 4.
    list->SelectObj(list->GetObj(5));
    list->DeleteSelection();
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"r1", "r2", "r3", "r4"}));
    EXPECT_EQ(list->SelectionIndex(), 4u) << "the row before the deleted last one";
    // Row 2 of four goes, "r3" takes its place, and the selection stays at that position.
    list->SelectString("r2");
    list->DeleteSelection();
    EXPECT_EQ(list->ExtractString(0), "r3") << "the row that moved up";

    // The selected "r3" changes places with "r1" above it, and the selection goes along to row 1.
    list->MoveSelectionUp();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"r3", "r1", "r4"}));
    EXPECT_EQ(list->SelectionIndex(), 1u);
    EXPECT_FALSE(list->SelectionCanMoveUp());
    // Callers need not ask SelectionCanMoveUp first: at the top the call changes nothing.
    list->MoveSelectionUp();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"r3", "r1", "r4"}));
    list->MoveSelectionDown();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"r1", "r3", "r4"}));
    EXPECT_EQ(list->SelectionIndex(), 2u);
    EXPECT_EQ(deleted, 2) << "moving deletes nothing";

    list->mAllowDuplicates = false;
    // The list takes the row over even when it refuses it, so the caller must not use or delete
    // the pointer after this call.
    list->AppendObjList(new CountedRow("r3", deleted), true);
    EXPECT_EQ(deleted, 3) << "a refused duplicate is deleted at once";
    EXPECT_EQ(Rows(), (std::vector<std::string>{"r1", "r3", "r4"}));
    EXPECT_EQ(list->SelectionIndex(), 2u);

    // Backspace deletes the selected row once this flag is set; here that is "r3", still selected
    // after the refused duplicate.
    list->mDeleteKeyDeletes = true;
    list->HandleKeyPress(KeyEvent(char_Backspace));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"r1", "r4"}));
    EXPECT_EQ(deleted, 4);
    // Closes the window while the counter still exists. The fixture would destroy it only after
    // this function returns, and the last two rows would then count into a dead variable.
    window.reset();
    EXPECT_EQ(deleted, 6) << "the window's list deletes its last rows";
}

TEST_F(ListFixture, TextListsSortCStringArraysInPlaceAndFindRowsByText) {
    // Arrays and not string literals, because the list takes pointers to writable characters.
    char b[] = "b", a[] = "a", c[] = "c";
    // The null pointer marks the end of the array. The caller's own array is left in sorted order,
    // not just the rows made from it.
    char* texts[] = {b, a, c, nullptr};
    list->SetList(texts, "c");
    EXPECT_STREQ(texts[0], "a");
    EXPECT_STREQ(texts[1], "b");
    EXPECT_STREQ(texts[2], "c");
    EXPECT_EQ(Rows(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(list->ExtractString(0), "c");
    EXPECT_TRUE(list->HasString("b"));
    // A search that fails reports false and leaves the earlier selection alone.
    EXPECT_FALSE(list->SelectString("z"));
    EXPECT_EQ(list->ExtractString(0), "c");
    list->SetList(std::vector<std::string>{"x"}, "missing");
    EXPECT_EQ(list->ExtractString(0), "") << "an unknown selected text selects nothing";
    // An array with nothing but its end mark is valid and empties the list, which held "x" until
    // now.
    char* none[] = {nullptr};
    list->SetList(none, "");
    EXPECT_TRUE(list->IsEmpty());
}

TEST_F(ListFixture, TheHeaderTilesItsButtonsAndLaysOutTheRowPieces) {
    // Three buttons give four positions: the left edge of each and the header's right edge at 300,
    // which closes the last column.
    EXPECT_EQ(header->GetPositions(), (std::vector<SInt32>{0, 100, 180, 300}));
    // The first offset comes from the layout, 4 is the default, and the final 0 belongs to the
    // closing edge, which has no button.
    EXPECT_EQ(header->GetTextOffsets(), (std::vector<SInt32>{6, 4, 4, 0}));
    // Each button reaches to the start of the next, so the widths are 100 - 0, 180 - 100 and 300 -
    // 180.
    const SInt16 widths[] = {100, 80, 120};
    for (std::size_t i = 0; i < 3; ++i) {
        SDimension16 size;
        header->GetSubPanes()[i]->GetFrameSize(size);
        EXPECT_EQ(size.width, widths[i]) << "button " << i + 1;
    }
    list->SetListHeader(header);
    CColObjString row("x");
    // Ends at 282, short of the header's 300, so that the last column has something to be cut to.
    const Rect rowRect{0, 2, 20, 282};
    // The last argument adds the column's text offset: the first piece starts at 0 + 6. Without it
    // the second starts exactly at its column, 100.
    EXPECT_EQ(row.GetOneRect(*list, 0, rowRect, true), (Rect{0, 6, 20, 100}));
    EXPECT_EQ(row.GetOneRect(*list, 1, rowRect, false), (Rect{0, 100, 20, 180}));
    EXPECT_EQ(row.GetOneRect(*list, 2, rowRect, false), (Rect{0, 180, 20, 282})) << "cut to the row";
    list->SetListHeader(nullptr);
    EXPECT_EQ(row.GetOneRect(*list, 2, rowRect, true), rowRect) << "without a header a piece is the whole row";
}

TEST(ListRows, IconsTakeTheNearerOfSixteenAndThirtyTwoPixelsWithinThePiece) {
    struct Case {
        SInt16 height;
        SInt16 width;
        bool center;
        Rect square;
    };
    // The height picks the size: 20 is nearer to 16, and 24, which lies halfway, goes to 32. The
    // square is then cut to the piece, so a height of 24 gives 24. It is centred down the piece,
    // (40 - 20) / 2 = 10 in the fourth case, and across it only when asked, (40 - 24) / 2 = 8 in
    // the last.
    const Case cases[] = {
        {20, 40, false, {2, 0, 18, 16}},   // 16 pixels, 2 down
        {24, 40, false, {0, 0, 24, 24}},   // 32 limited by the height
        {30, 40, true, {0, 5, 30, 35}},    // 32 limited by the height, centred across
        {40, 20, false, {10, 0, 30, 20}},  // 32 limited by the width
        {24, 40, true, {0, 8, 24, 32}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CColObj::IconSquare(Rect{0, 0, c.height, c.width}, c.center), c.square) << c.height << "x" << c.width;
    }
}

TEST_F(ListFixture, TheFocusRingTakesInTheHeaderAndFollowsTheTarget) {
    window->Show();
    // Set before the list becomes the target, so the ring already takes in the header when it is
    // measured.
    list->SetListHeader(header);
    LCommander::SwitchTarget(list);
    CFocusBorder* ring = list->GetFocusBox();
    // Asserted and not just expected, because the ring is used right below.
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(ring->IsVisible());
    Rect frame;
    // Header and scroller together cover (20, 20) to (320, 140); 2 pixels more on every side give
    // the expected frame.
    ring->CalcPortFrameRect(frame);
    // Header (20, 20)-(320, 40) and scroller (20, 40)-(320, 140), with the ring's width around them.
    EXPECT_EQ(frame, (Rect{18, 18, 142, 322}));
    // The application is a commander too, so it can take the target away from the list while the
    // window stays open.
    LCommander::SwitchTarget(&app);
    EXPECT_EQ(ring->GetVisibleState(), ETriState::Off);
}
