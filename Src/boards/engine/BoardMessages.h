// The messages a board engine broadcasts to its listeners, all on the main
// thread, and the connection status of a physical board.
#pragma once

#include <cstdint>

#include "PageMessages.h"  // msg_PenPosition (2801), payload CPenPosition*
#include "ToolboxTypes.h"

constexpr MessageT msg_BoardReadyChanged = 2800;    // the CBoard*
constexpr MessageT msg_BoardCheckStopped = 2802;    // the CBoard*: Stop while probing
constexpr MessageT msg_BoardCheckTimedOut = 2803;   // the CBoard*: a probe's command timed out
constexpr MessageT msg_PhysicalBoardStatus = 2100;  // an ERecordStatus itself, see StatusPayload
constexpr MessageT msg_BoardButtonBlocked = 2101;   // none: a button while board buttons are suspended
constexpr MessageT msg_AllowButtonMessage = 2821;   // SInt32* message; a listener writes 0 to refuse

// What msg_PhysicalBoardStatus reports of a board, and the application shows.
enum ERecordStatus : int {
    kRecordNothingYet = 1,  // what the application holds until a board reports
    kRecordWorking = 2,
    kRecordBoardRemoved = 3,
    kRecordNotResponding = 4,
    kRecordAsleep = 5,
};

// The status travels as the message's parameter itself, not behind a pointer.
inline void* StatusPayload(ERecordStatus status) { return reinterpret_cast<void*>(static_cast<std::intptr_t>(status)); }

enum EBoardStatus : UInt16 {
    kBoardStopped = 0,
    kBoardReady = 1,
    kBoardPortInUse = 2,
    kBoardPortLost = 3,
    kBoardSearching = 4,
    kBoardNotResponding = 5,
    kBoardNeverAnswered = 6,
    kBoardWirelessDown = 8,
};
