#include "ToolPenKinds.h"

#include <algorithm>
#include <array>

namespace {

using enum EPenKind;
using Tool = EToolCode;

constexpr std::array<SToolPenKinds, 8> kToolPenKinds{{
    {Tool::BluePen, BluePen, BluePen},
    {Tool::GreenPen, GreenPen, GreenPen},
    {Tool::BlackPen, BlackPen, BlackPen},
    {Tool::RedPen, RedPen, RedPen},
    // A board's eraser erases as wide as the pen settings say; on a view the
    // eraser is the nib the user sees, which the stroke stores as its width.
    {Tool::LargeEraser, LargeEraser, LargeViewEraser},
    {Tool::SmallEraser, SmallEraser, SmallViewEraser},
    {Tool::CustomPen, CustomColorPen, CustomColorPen},
    {Tool::Highlighter, HighlighterPen, HighlighterPen},
}};

}  // namespace

std::span<const SToolPenKinds> ToolPenKindTable() { return kToolPenKinds; }

const SToolPenKinds* FindToolPenKinds(EToolCode inTool) {
    const auto row = std::ranges::find(kToolPenKinds, inTool, &SToolPenKinds::tool);
    return row != kToolPenKinds.end() ? &*row : nullptr;
}

const SToolPenKinds* FindToolOfBoardPenKind(EPenKind inKind) {
    const auto row = std::ranges::find(kToolPenKinds, inKind, &SToolPenKinds::boardKind);
    return row != kToolPenKinds.end() ? &*row : nullptr;
}

EPenKind AnnotationPenKindOfTool(EToolCode inTool) {
    const SToolPenKinds* row = FindToolPenKinds(inTool);
    return row != nullptr ? row->annotationKind : BlackPen;
}
