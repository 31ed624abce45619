// The numbers of the board buttons' actions, which the touch board's strip, the
// remote's buttons (through the touch-board parser), the remote receiver, the
// button maps and the automatic return to the pen share. They become plain
// numbers only where they are stored: in a button map's rows, and in the
// board's action queue, which carries a laser board's soft-key messages
// the same way (IsBoardAction, HandleBoardAction).
#pragma once

enum class EBoardAction : int {
    None = 0,
    SmallEraser = 4,
    LargeEraser = 5,
    EraseAll = 6,
    Snapshot = 17,
    // The strip's projector button, whose LED shows projector mode; the button of the custom pen too.
    StripProjector = 19,
    RedPen = 32,
    GreenPen = 33,
    BluePen = 34,
    BlackPen = 35,
    PageUp = 140,
    PageDown = 141,
    Print = 143,
    ShowBoard = 144,
    Tool = 147,
    RemoteProjector = 148,  // the remote's projector button
    Keyboard = 149,
    Annotate = 150,
    Dashboard = 151,
};

// The pen buttons, red to black, are one run of numbers.
constexpr bool IsPenAction(EBoardAction action) {
    return action >= EBoardAction::RedPen && action <= EBoardAction::BlackPen;
}
