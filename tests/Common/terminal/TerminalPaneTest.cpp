/*
 * Writes characters, strings and byte dumps to a terminal pane of 80 columns and 24 rows, then
 * reads the cells and the cursor back. The fixture places the pane in a root view that records
 * invalidated areas, which shows whether scrolling asks for a redraw. Tests start from an empty
 * screen and use a form feed to get one again between cases. The last test checks the mapping
 * between cells and pixels in both directions.
 */
#include <gtest/gtest.h>

#include <string>

#include "CTerminalPane.h"
#include "ViewTestSupport.h"

namespace {

class Terminal : public ::testing::Test {
protected:
    // 480 x 264 pixels hold 80 x 24 cells of 6 x 11. root is declared before term, so it is ready
    // when the pane is placed in it.
    Terminal() : root(600, 400), term(new CTerminalPane(PaneIn(&root, 0, 0, 480, 264), ImageOf(480, 264))) {}

    std::string Row(SInt32 row, SInt32 from = 0, SInt32 count = CTerminalPane::kColumns) const {
        std::string out;
        for (SInt32 c = from; c < from + count; ++c) out += term->GetCharFrom(TermCharT{row, c});
        return out;
    }
    // Clears the screen, goes down by line feeds, then right by spaces. It reaches the given cell
    // for rows up to 23 and columns up to 79; further feeds would scroll and further spaces would
    // stay at column 79.
    void At(SInt32 row, SInt32 column) {
        term->WriteChar(12);
        for (SInt32 r = 0; r < row; ++r) term->WriteChar(10);
        for (SInt32 c = 0; c < column; ++c) term->WriteChar(' ');
    }

    RootView root;
    CTerminalPane* term;
};

}  // namespace

TEST_F(Terminal, ControlCharactersMoveTheCursor) {
    // Each case starts in row 3. A line feed keeps the column, a carriage return keeps the row,
    // and codes 0 and 7 leave the cursor alone.
    const struct {
        SInt32 column;
        char code;
        TermCharT after;
    } cases[] = {
        {8, 9, {3, 8}},    // a tab on a tab stop stays
        {9, 9, {3, 16}},   // else to the next stop
        {75, 9, {3, 79}},  // never past the last column
        {0, 8, {3, 0}},    // no backspace past column 0
        {5, 8, {3, 4}},   {40, 13, {3, 0}}, {40, 10, {4, 40}}, {40, 0, {3, 40}}, {40, 7, {3, 40}},
    };
    for (const auto& c : cases) {
        At(3, c.column);
        term->WriteChar(c.code);
        EXPECT_EQ(term->GetCursor(), c.after) << "code " << int(c.code) << " from column " << c.column;
    }
    At(3, 40);
    term->WriteChar('x');
    term->WriteChar(12);
    EXPECT_EQ(term->GetCursor(), (TermCharT{0, 0})) << "a form feed homes the cursor";
    EXPECT_EQ(Row(3), std::string(80, ' ')) << "and clears the screen";
}

TEST_F(Terminal, PrintableTextStopsAtTheLastColumnWithoutWrapping) {
    std::string hundred;
    for (int i = 0; i < 100; ++i) hundred += char('A' + i % 26);
    term->WriteStr(hundred.c_str());
    EXPECT_EQ(term->GetCursor(), (TermCharT{0, 79}));
    EXPECT_EQ(Row(0, 0, 79), hundred.substr(0, 79));
    // Column 79 first takes character 79, then each of 80 to 99 in turn, so the last one remains.
    EXPECT_EQ(term->GetCharFrom(TermCharT{0, 79}), hundred.back()) << "the last 21 write over one another";
    EXPECT_EQ(Row(1), std::string(80, ' '));

    term->WriteChar(12);
    // The length of 7 counts both line end characters and the \x01, which fills a cell like a
    // printable character and leaves the cursor at column 3.
    term->WriteStr("ab\r\ncd\x01", 7);  // runs and control characters mixed
    EXPECT_EQ(Row(0, 0, 2), "ab");
    EXPECT_EQ(Row(1, 0, 3), "cd\x01");
    EXPECT_EQ(term->GetCursor(), (TermCharT{1, 3}));
}

TEST_F(Terminal, ALineFeedOnTheLastRowScrollsTheScreenUp) {
    term->WriteStr("top");
    // 23 line ends lead from row 0 to row 23, the last, without scrolling yet.
    for (int i = 0; i < 23; ++i) term->WriteLn();
    term->WriteStr("bottom");
    ASSERT_EQ(term->GetCursor(), (TermCharT{23, 6}));
    EXPECT_EQ(Row(0, 0, 3), "top");
    // Forgets the areas invalidated by the writing so far, so the check below sees the scroll
    // alone.
    root.invalidated.clear();
    term->WriteLn();
    EXPECT_EQ(term->GetCursor(), (TermCharT{23, 0}));
    EXPECT_EQ(Row(0, 0, 3), "   ") << "the first row left the screen";
    EXPECT_EQ(Row(22, 0, 6), "bottom");
    EXPECT_EQ(Row(23), std::string(80, ' '));
    EXPECT_FALSE(root.invalidated.empty()) << "the pane is redrawn";
}

TEST_F(Terminal, HexAndMixedDumpsWriteTheirTables) {
    // Bytes appear as two hex digits joined by dots inside brackets; a mixed dump brackets only
    // the runs it can't print. The third string is given its length because it contains a zero
    // byte.
    const struct {
        std::string bytes;
        bool mixed;
        std::string shown;
    } cases[] = {
        {"\x01\xff", false, "[01.ff]"},
        {"", false, ""},
        {std::string("ok\x00\x7fgo", 6), true, "ok[00.7f]go"},
        {"\x10z{", true, "[10]z[7b]"},  // '{' (123) is past the printable range of a mixed dump
    };
    for (const auto& c : cases) {
        term->WriteChar(12);
        // A copy, since the cases are const and the dump calls get a pointer to writable bytes.
        std::string bytes = c.bytes;
        auto* data = reinterpret_cast<unsigned char*>(bytes.data());
        if (c.mixed) {
            term->WriteMixed(data, int(bytes.size()));
        } else {
            term->WriteHex(data, int(bytes.size()));
        }
        EXPECT_EQ(Row(0, 0, SInt32(c.shown.size())), c.shown);
        EXPECT_EQ(term->GetCursor().column, SInt32(c.shown.size())) << c.shown;
    }
    term->WriteChar(12);
    term->WriteCharNum(char(-12), '(', ')');
    EXPECT_EQ(Row(0, 0, 5), "(-12)");
}

TEST_F(Terminal, CellsMapToTheirPixelsAndHitsBackToCells) {
    Rect r;
    // A run of 4 columns and 1 row from row 2, column 3: top 2 * 11 = 22, left 3 * 6 = 18, bottom
    // 33, right 18 + 4 * 6 = 42.
    ASSERT_TRUE(term->FetchLocalCharFrame(TermCharT{2, 3}, r, 4, 1));
    EXPECT_EQ(r, (Rect{22, 18, 33, 42}));
    TermCharT hit;
    // h 20 / 6 gives column 3 and v 25 / 11 gives row 2, both rounded down.
    term->FetchCharHitBy(SPoint32{20, 25}, hit);
    EXPECT_EQ(hit, (TermCharT{2, 3}));
    EXPECT_FALSE(term->FetchLocalCharFrame(TermCharT{30, 0}, r, 1, 1)) << "below the frame";
}
