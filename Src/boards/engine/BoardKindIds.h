// The kinds of board and what the program may ask of a kind: the numbers a
// board identifier carries and board records store, and the capability bits
// a row of the table of board kinds (BoardKinds.h) answers with.
#pragma once

#include "ToolboxTypes.h"

// The kinds board records store; a new kind takes the next number.
enum EBoardKind : UInt16 {
    kBoardKindNone = 0,
    kBoardKindTouch = 1,
    kBoardKindLaser = 2,
    kBoardKindNimbo = 3,
    kBoardKindRemoteReceiver = 4,
};

// What the program asks of a kind of board.
enum EBoardCapability : UInt32 {
    // The board moves the pointer over the projected screen and keeps no ink
    // of its own: the projector runs while it is adopted, the machine stays
    // awake, and a stroke outside the projection is no ink.
    kBoardMovesPointerOnly = 1u << 0,
    // A board of this kind that senses light finds the projected image itself,
    // so it aligns itself to the projection.
    kBoardAlignsItselfWhenSensingLight = 1u << 1,
    // The board is calibrated through the laser board's dialog.
    kBoardCalibratesWithLaserDialog = 1u << 2,
    // The hand-held remote of the interactive panel reaches the application
    // through the board, always or when the board sits on the panel.
    kBoardCarriesPanelRemote = 1u << 3,
    kBoardCarriesPanelRemoteOnAPanel = 1u << 4,
    // Where the board selection's kind filter lists the kind.
    kBoardListedWithTouchBoards = 1u << 5,
    kBoardListedWithLaserBoards = 1u << 6,
};
