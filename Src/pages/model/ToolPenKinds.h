// The pens and erasers of the tool palette and the pen kinds each stands for.
// A tool has two kinds: the one the board is told of, which the palette shows
// and the projector annotates with, and the one a board view draws with when
// the tool is used on the view itself.
#pragma once

#include <span>

#include "CPenPosition.h"
#include "ViewMessages.h"

struct SToolPenKinds {
    EToolCode tool;           // its palette button's pane id is the code's number
    EPenKind boardKind;       // a kind the board announces (IsBoardPenKind)
    EPenKind annotationKind;  // the kind a board view's stroke stores
};

// One row for each pen and eraser tool; no row for the arrow, the shapes and the other buttons.
std::span<const SToolPenKinds> ToolPenKindTable();

// The row of a tool; nullptr for a tool without one.
const SToolPenKinds* FindToolPenKinds(EToolCode inTool);
// The row whose board kind is inKind; nullptr for the view erasers, no kind and any other number.
const SToolPenKinds* FindToolOfBoardPenKind(EPenKind inKind);
// What a board view draws with for a tool. A view only draws for the tools of
// the table; any other draws with the black pen, every board's first pen.
EPenKind AnnotationPenKindOfTool(EToolCode inTool);
