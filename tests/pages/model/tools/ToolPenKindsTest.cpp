#include <gtest/gtest.h>

#include <string>

#include "ToolPenKinds.h"
#include "ViewMessages.h"

namespace {

std::string NameOf(OSType tool) { return {char(tool >> 24), char(tool >> 16), char(tool >> 8), char(tool)}; }

TEST(ToolPenKinds, EachPenToolHasItsBoardAndItsAnnotationKind) {
    using enum EPenKind;
    const struct {
        OSType tool;
        EPenKind board;
        EPenKind annotation;
    } cases[] = {
        {kTool_BluePen, BluePen, BluePen},
        {kTool_GreenPen, GreenPen, GreenPen},
        {kTool_BlackPen, BlackPen, BlackPen},
        {kTool_RedPen, RedPen, RedPen},
        {kTool_LargeEraser, LargeEraser, LargeViewEraser},
        {kTool_SmallEraser, SmallEraser, SmallViewEraser},
        {kTool_CustomPen, CustomColorPen, CustomColorPen},
        {kTool_Highlighter, HighlighterPen, HighlighterPen},
    };
    ASSERT_EQ(ToolPenKindTable().size(), std::size(cases));
    for (const auto& c : cases) {
        const SToolPenKinds* row = FindToolPenKinds(c.tool);
        ASSERT_NE(row, nullptr) << NameOf(c.tool);
        EXPECT_EQ(row->boardKind, c.board) << NameOf(c.tool);
        EXPECT_EQ(row->annotationKind, c.annotation) << NameOf(c.tool);
        EXPECT_EQ(AnnotationPenKindOfTool(c.tool), c.annotation) << NameOf(c.tool);
        EXPECT_TRUE(IsBoardPenKind(SInt32(c.board))) << NameOf(c.tool);
        EXPECT_EQ(FindToolOfBoardPenKind(c.board), row) << NameOf(c.tool);
    }
}

TEST(ToolPenKinds, OtherToolsHaveNoRowAndDrawWithTheBlackPen) {
    for (OSType tool : {kTool_Arrow, kTool_EraseAll, kTool_Circle, kTool_Text, kTool_Print, kPenLineFat, OSType(0)}) {
        EXPECT_EQ(FindToolPenKinds(tool), nullptr) << NameOf(tool);
        EXPECT_EQ(AnnotationPenKindOfTool(tool), EPenKind::BlackPen) << NameOf(tool);
    }
}

TEST(ToolPenKinds, NoToolShowsTheViewErasersOrAnUnknownKind) {
    for (EPenKind kind : {EPenKind::LargeViewEraser, EPenKind::SmallViewEraser, EPenKind::None, EPenKind(0),
                          EPenKind(1999), EPenKind(2011)}) {
        EXPECT_EQ(FindToolOfBoardPenKind(kind), nullptr) << SInt32(kind);
    }
}

}  // namespace
