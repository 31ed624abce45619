#include "ToolPenKinds.h"

#include <algorithm>
#include <array>

#include "ViewMessages.h"

namespace {

using enum EPenKind;

constexpr std::array<SToolPenKinds, 8> kToolPenKinds{{
    {kTool_BluePen, BluePen, BluePen},
    {kTool_GreenPen, GreenPen, GreenPen},
    {kTool_BlackPen, BlackPen, BlackPen},
    {kTool_RedPen, RedPen, RedPen},
    // A board's eraser erases as wide as the pen settings say; on a view the
    // eraser is the nib the user sees, which the stroke stores as its width.
    {kTool_LargeEraser, LargeEraser, LargeViewEraser},
    {kTool_SmallEraser, SmallEraser, SmallViewEraser},
    {kTool_CustomPen, CustomColorPen, CustomColorPen},
    {kTool_Highlighter, HighlighterPen, HighlighterPen},
}};

}  // namespace

std::span<const SToolPenKinds> ToolPenKindTable() { return kToolPenKinds; }

const SToolPenKinds* FindToolPenKinds(OSType inTool) {
    const auto row = std::ranges::find(kToolPenKinds, inTool, &SToolPenKinds::tool);
    return row != kToolPenKinds.end() ? &*row : nullptr;
}

const SToolPenKinds* FindToolOfBoardPenKind(EPenKind inKind) {
    const auto row = std::ranges::find(kToolPenKinds, inKind, &SToolPenKinds::boardKind);
    return row != kToolPenKinds.end() ? &*row : nullptr;
}

EPenKind AnnotationPenKindOfTool(OSType inTool) {
    const SToolPenKinds* row = FindToolPenKinds(inTool);
    return row != nullptr ? row->annotationKind : BlackPen;
}
