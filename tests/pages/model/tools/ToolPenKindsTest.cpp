/*
 * Checks the table that gives a pen tool two pen kinds, one for the board and one for annotation,
 * and the lookups that run from tool to row and from board kind back to row. The first test holds
 * the expected rows; the others cover tools and kinds that must miss.
 */
#include <gtest/gtest.h>

#include <string>

#include "ToolPenKinds.h"
#include "ViewMessages.h"

namespace {

// Spells a tool's four-character code, high byte first, so that a failed check inside a loop tells
// which tool it was.
std::string NameOf(EToolCode tool) {
    const auto code = OSType(tool);
    return {char(code >> 24), char(code >> 16), char(code >> 8), char(code)};
}

TEST(ToolPenKinds, EachPenToolHasItsBoardAndItsAnnotationKind) {
    using enum EPenKind;
    using Tool = EToolCode;
    const struct {
        EToolCode tool;
        EPenKind board;
        EPenKind annotation;
    } cases[] = {
        {Tool::BluePen, BluePen, BluePen},
        {Tool::GreenPen, GreenPen, GreenPen},
        {Tool::BlackPen, BlackPen, BlackPen},
        {Tool::RedPen, RedPen, RedPen},
        {Tool::LargeEraser, LargeEraser, LargeViewEraser},
        {Tool::SmallEraser, SmallEraser, SmallViewEraser},
        {Tool::CustomPen, CustomColorPen, CustomColorPen},
        {Tool::Highlighter, HighlighterPen, HighlighterPen},
    };
    // With equal sizes and each listed tool found below, a row added to the table has to be added
    // here too.
    ASSERT_EQ(ToolPenKindTable().size(), std::size(cases));
    for (const auto& c : cases) {
        const SToolPenKinds* row = FindToolPenKinds(c.tool);
        ASSERT_NE(row, nullptr) << NameOf(c.tool);
        EXPECT_EQ(row->boardKind, c.board) << NameOf(c.tool);
        EXPECT_EQ(row->annotationKind, c.annotation) << NameOf(c.tool);
        EXPECT_EQ(AnnotationPenKindOfTool(c.tool), c.annotation) << NameOf(c.tool);
        EXPECT_TRUE(IsBoardPenKind(SInt32(c.board))) << NameOf(c.tool);
        // Compared as pointers: the way back from the board kind must end at the very same row.
        EXPECT_EQ(FindToolOfBoardPenKind(c.board), row) << NameOf(c.tool);
    }
}

TEST(ToolPenKinds, OtherToolsHaveNoRowAndDrawWithTheBlackPen) {
    for (EToolCode tool : {EToolCode::Arrow, EToolCode::EraseAll, EToolCode::Circle, EToolCode::Text, EToolCode::Print,
                           EToolCode(kPenLineFat), EToolCode(0)}) {
        EXPECT_EQ(FindToolPenKinds(tool), nullptr) << NameOf(tool);
        EXPECT_EQ(AnnotationPenKindOfTool(tool), EPenKind::BlackPen) << NameOf(tool);
    }
}

// The view erasers stand in the table as annotation kinds, so a search by board kind must pass
// them over.
TEST(ToolPenKinds, NoToolShowsTheViewErasersOrAnUnknownKind) {
    for (EPenKind kind : {EPenKind::LargeViewEraser, EPenKind::SmallViewEraser, EPenKind::None, EPenKind(0),
                          EPenKind(1999), EPenKind(2011)}) {
        EXPECT_EQ(FindToolOfBoardPenKind(kind), nullptr) << SInt32(kind);
    }
}

}  // namespace
