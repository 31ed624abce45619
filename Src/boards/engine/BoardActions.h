// The numbers of the board buttons' actions, which the touch board's strip, the
// remote's buttons (through the touch-board parser), the remote receiver, the
// button maps and the automatic return to the pen share.
#pragma once

enum EBoardAction : int {
    kAction_None = 0,
    kAction_SmallEraser = 4,
    kAction_LargeEraser = 5,
    kAction_EraseAll = 6,
    kAction_Snapshot = 17,
    // The strip's projector button, whose LED shows projector mode; the button of the custom pen too.
    kAction_StripProjector = 19,
    kAction_RedPen = 32,
    kAction_GreenPen = 33,
    kAction_BluePen = 34,
    kAction_BlackPen = 35,
    kAction_PageUp = 140,
    kAction_PageDown = 141,
    kAction_Print = 143,
    kAction_ShowBoard = 144,
    kAction_Tool = 147,
    kAction_RemoteProjector = 148,  // the remote's projector button
    kAction_Keyboard = 149,
    kAction_Annotate = 150,
    kAction_Dashboard = 151,
};

// The pen buttons, red to black, are one run of numbers.
constexpr bool IsPenAction(int action) { return action >= kAction_RedPen && action <= kAction_BlackPen; }
