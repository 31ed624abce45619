/*
 * Ties a remembered board (port descriptor, offset, identifier and metrics) to the physical board
 * that now serves it. AdoptBoard makes the record the board's listener and ink sink, and
 * ReleaseBoard undoes both. Messages then arrive in ListenToMessage, which relays some to the
 * record's own listeners, carries out others on the board or the host and drops the rest, while
 * pen samples pass through TakePenSample. With no board the record just waits, and calls meant for
 * the board do nothing.
 */
#include "CVirtualBoard.h"

#include <cstdint>

#include "BoardKindIds.h"
#include "BoardMessages.h"
#include "BoardRequestMessages.h"
#include "CPhysicalBoard.h"
#include "CPort.h"
#include "Diagnostics.h"
#include "LStream.h"
#include "SnapMessages.h"

namespace {

ABoardRecordHost sStandIn;
ABoardRecordHost* sHost = nullptr;

int NumberOf(void* parameter) { return int(reinterpret_cast<std::intptr_t>(parameter)); }

bool IsRelayed(MessageT message) {
    if (IsBoardPenKind(message)) return true;
    // Every number between these two is relayed, so a message added inside the range is relayed as
    // well. ListenToMessage asks this first, so a message it handles itself, such as
    // msg_ToggleDashboardButton, must lie outside.
    if (message >= msg_ProjectorButton && message <= msg_PrintButton) return true;
    switch (message) {
        case msg_PhysicalBoardStatus:
        case msg_BoardButtonBlocked:
        case msg_AllowButtonMessage:
        case cmd_ToggleProjector:
        case msg_ToggleKeyboardButton:
        case msg_AnnotateButton:
            return true;
        default:
            return false;
    }
}

}  // namespace

void SetBoardRecordHost(ABoardRecordHost* host) { sHost = host; }
ABoardRecordHost& GetBoardRecordHost() { return sHost ? *sHost : sStandIn; }

CVirtualBoard::CVirtualBoard(CPhysicalBoard* board, int x, int y) {
    mMetrics.InitializeSelf();
    SetBoardOffset(x, y);
    if (board) {
        // AdoptBoard takes over only the identifier, so the metrics and the port must be recorded
        // here.
        SetBoardMetrics(*board->GetBoardMetrics());
        board->GetPortDescriptor(mDescriptor);
        AdoptBoard(board);
    }
}

CVirtualBoard::~CVirtualBoard() {
    if (!mBoard) return;
    // The links are cut before Stop, so that nothing the board sends while stopping reaches a
    // record that is being destroyed.
    ReleaseBoard();
    try {
        mBoard->Stop();
    } catch (...) {
        // The board stays with its node; a failing stop must not escape here.
        LogCaughtFailure("~CVirtualBoard: the board did not stop");
    }
}

bool CVirtualBoard::NeedsAutomaticProjection() { return mBoard && mBoard->NeedsAutomaticProjection(); }

void CVirtualBoard::AdoptBoard(CPhysicalBoard* board) {
    if (mBoard) {
        mBoard->Stop();
        ReleaseBoard();
    }
    mBoard = board;
    // Nil only detaches: the old board is stopped and released, the identifier stays and no status
    // is broadcast.
    if (!board) return;
    mIdentifier = board->GetBoardIdentifier();
    board->SetBoardOffset(GetOffsetX(), GetOffsetY());
    board->AddListener(this);
    board->SetLiveInkSink(this);
    if (board->GetBoardStatus() != kBoardStopped) board->ResetBoard();
    BroadcastMessage(msg_PhysicalBoardStatus, StatusPayload(kRecordWorking));
}

void CVirtualBoard::ReleaseBoard() {
    mBoard->RemoveListener(this);
    // A sink that someone else has set since is left in place.
    if (mBoard->GetLiveInkSink() == this) mBoard->SetLiveInkSink(nullptr);
}

void CVirtualBoard::TakePenSample(const CPenPosition& sample) {
    if (mLiveInkSink != nullptr) mLiveInkSink->TakePenSample(sample);
}

bool CVirtualBoard::PortMatch(CPort* port) {
    return port && port->GetPortName().GetString() == mDescriptor.GetName().GetString();
}

bool CVirtualBoard::BoardMatch(CPhysicalBoard* board, bool strict) {
    if (mBoard || !board) return false;
    if (board->GetPortName().GetString() != mDescriptor.GetName().GetString()) return false;
    // Strict matching compares the boards themselves only once the board is ready. One that is not
    // ready yet is accepted on its port name alone, even when strict is true.
    if (strict && board->Ready()) return SameBoard(board);
    return true;
}

void CVirtualBoard::StartBoard() {
    if (mBoard) mBoard->Start(true);
}

void CVirtualBoard::BoardSound(int sound) {
    if (mBoard) mBoard->BoardSound(sound);
}

void CVirtualBoard::BoardMessage(long message, void* parameter) {
    if (mBoard) mBoard->BoardMessage(message, parameter);
}

void CVirtualBoard::ListenToMessage(MessageT message, void* parameter) {
    if (IsRelayed(message)) {
        BroadcastMessage(message, parameter);
        return;
    }
    switch (message) {
        case msg_BoardSound:
            if (mBoard) mBoard->BoardSound(NumberOf(parameter));
            return;
        case msg_BoardErrorSound:
            if (mBoard) mBoard->BoardErrorSound(NumberOf(parameter));
            return;
        case msg_WakeBoard:
            if (mBoard) mBoard->WakeUp();
            return;
        case msg_ToggleDashboardButton:
            if (!GetBoardRecordHost().ProjectorAnnotating()) GetBoardRecordHost().ToggleDashboardVisibility();
            return;
        case msg_BroadcasterDied:
            // The parameter is an untyped address, so the board is cast to its LBroadcaster part
            // before comparing; the address of the whole object may differ. The pointer is just
            // dropped, without ReleaseBoard, because the board is already being destroyed.
            if (mBoard && parameter == static_cast<LBroadcaster*>(mBoard)) {
                mBoard = nullptr;
                BroadcastMessage(msg_PhysicalBoardStatus, StatusPayload(kRecordBoardRemoved));
            }
            return;
        default:
            return;
    }
}

void CVirtualBoard::InitializeSelf() {
    mDescriptor.Initialize();
    mIdentifier.Initialize();
    mMetrics.Initialize();
    SetBoardOffset(0, 0);
}

void CVirtualBoard::StreamSelf(const CStreamData& data) {
    LStream& stream = *data.mStream;
    if (data.mIsWriting) {
        mDescriptor.StreamOut(stream, false);
        stream << SInt32(GetOffsetX()) << SInt32(GetOffsetY());
        mIdentifier.StreamOut(stream, false);
        mMetrics.StreamOut(stream, false);
        return;
    }
    mDescriptor.StreamIn(stream, false);
    SInt32 x = 0;
    SInt32 y = 0;
    stream >> x >> y;
    SetBoardOffset(x, y);
    if (data.mVersion >= 2) {
        mIdentifier.StreamIn(stream, false);
    } else {
        // Records of the first version knew only touch boards, by size type.
        SInt32 sizeType = 0;
        SInt32 dropped = 0;
        stream >> sizeType >> dropped;
        // Only the low 16 bits count: 0x00010003 gives size type 3. The second word is read just
        // to bring the stream to the metrics.
        mIdentifier = CBoardIdentifier(kBoardKindTouch, UInt16(sizeType & 0xFFFF));
    }
    mMetrics.StreamIn(stream, false);
}
