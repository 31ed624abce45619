#include "CPortNode.h"

#include <cstddef>
#include <cstring>
#include <string>

#include "BoardKinds.h"
#include "BoardMessages.h"
#include "CPhysicalBoard.h"
#include "CPort.h"
#include "CPortManager.h"
#include "Diagnostics.h"
#include "MainThreadCall.h"

namespace {

// Advancing beyond the last probed kind ends the probe, so every probe step
// must stay below the step that ends it.
SInt32 LastProbeStep() { return SInt32(BoardKinds::ProbeOrder().size()); }
static_assert(BoardKinds::kProbedKindCount < std::size_t(CPortNode::kStepExhausted));

}  // namespace

CPortNode::CPortNode(CPort* port) : mPort(port), mKinds(BoardKinds::AllProbeBits()) {}

CPortNode::~CPortNode() {
    // Nothing may escape a destructor: a board or port that fails to stop
    // is deleted all the same.
    std::string portName;
    bool handedOver = false;
    try {
        if (mPort) portName = mPort->GetCarbonPortName().first;
        if (mBoard) {
            mBoard->RemoveListener(this);
            handedOver = mBoard->IsHandedOver();
            mBoard->Stop();
        }
        if (mPort) mPort->Stop();
    } catch (...) {
        LogCaughtFailure("~CPortNode: the board or the port " + portName + " did not stop");
    }
    delete mBoard;
    mBoard = nullptr;
    delete mPort;
    mPort = nullptr;
    if (mPanelLink && handedOver) {
        try {
            mPanelLink->SendBoardAvailable(portName);
        } catch (...) {
            LogCaughtFailure("~CPortNode: the panel application was not told that " + portName + " is free");
        }
    }
}

void CPortNode::SetBoard(CPhysicalBoard* board) {
    if (board == mBoard) return;
    DeleteBoard();
    mBoard = board;
}

void CPortNode::DeleteBoard() {
    if (!mBoard) return;
    mBoard->RemoveListener(this);
    delete mBoard;
    mBoard = nullptr;
}

bool CPortNode::HoldsPort(CPort* port) {
    if (!port) return false;
    if (mPort && mPort->IsEqual(port)) return true;
    return mBoard && mBoard->GetPort() && mBoard->GetPort()->IsEqual(port);
}

bool CPortNode::Compare_Nodes(CPortNode* a, CPortNode* b) {
    return std::strcmp(a->mPort->GetPortName().GetCString(), b->mPort->GetPortName().GetCString()) < 0;
}

SPortNodeState CPortNode::GetState() {
    SPortNodeState state;
    state.mStatus = mBoard ? SInt32(mBoard->GetBoardStatus()) : 0;
    state.mStep = mStep;
    state.mKindsLeft = mKinds != 0 ? 1 : 0;
    return state;
}

bool CPortNode::HasStepToTake() const {
    if (mStep == kStepIdle) return mKinds != 0;
    if (mStep == kStepExhausted) return true;
    return mBoard == nullptr || mTimedOut;
}

void CPortNode::CheckStartStopNode() {
    if (mStep == kStepIdle) {
        if (mKinds == 0) return;
        mTimedOut = false;
        mFailed = false;
        Advance();
    } else if (mStep == kStepExhausted) {
        mTimedOut = true;
        mFailed = true;
        mKinds = 0;
        DeleteBoard();
        mStep = kStepIdle;
    } else if (mStep <= LastProbeStep()) {
        ProbeStep();
    }
}

void CPortNode::ProbeStep() {
    if (!mBoard) {
        Advance();
        return;
    }
    if (!mTimedOut && !mFailed) return;  // the probe is still running
    const UInt16 kind = mBoard->GetBoardIdentifier().GetKind();
    if (!mTimedOut) return;  // failed only: keep the board
    DeleteBoard();
    mKinds &= ~BoardKinds::Of(kind).mProbeBit;
    mTimedOut = false;
    mFailed = false;
    Advance();
}

void CPortNode::Advance() {
    ++mStep;
    if (mStep > LastProbeStep()) {
        mStep = kStepExhausted;
        return;
    }
    StartProbe();
}

CPhysicalBoard* CPortNode::MakeProbeBoard(SInt32 step) {
    const SBoardKind& row = BoardKinds::ProbeOrder()[std::size_t(step - 1)];
    return (mKinds & row.mProbeBit) ? row.mMakeProbeBoard(mPort) : nullptr;
}

void CPortNode::StartProbe() {
    mBoard = MakeProbeBoard(mStep);
    if (!mBoard) return;  // this kind is not probed: the next call advances
    if (mBoard->StartCheck())
        mBoard->AddListener(this);
    else
        mFailed = true;
    BroadcastMessage(msg_PortNodeChanged);
}

void CPortNode::ListenToMessage(MessageT message, void* payload) {
    switch (message) {
        case msg_BoardReadyChanged: {
            auto* board = dynamic_cast<CPhysicalBoard*>(static_cast<CBoard*>(payload));
            if (!board || board != mBoard) return;
            ClearProductSet();
            board->RemoveListener(this);
            CPortManager* manager = CPortManager::GetPortManager();
            if (!manager || !manager->DoesAnybodyWantThisBoard(board)) mFailed = true;
            return;
        }
        // An ended probe leaves its step to the manager, whose pass in this turn of the event loop came
        // before the board's: the loop takes its next turn at once instead of after a tick's nap.
        case msg_BoardCheckStopped:
            mFailed = true;
            WakeMainThread();
            return;
        case msg_BoardCheckTimedOut:
            mTimedOut = true;
            WakeMainThread();
            return;
        default:
            return;
    }
}
