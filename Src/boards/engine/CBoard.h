// The board every consumer of pen samples sees: a physical board on a port,
// a remembered board record or the board manager. It carries the current pen,
// the ready flag, an offset in board units and the board's geometry.
#pragma once

#include <atomic>

#include "CBoardMetrics.h"
#include "CString.h"
#include "LBroadcaster.h"

class CBoard : public LBroadcaster {
public:
    CBoard() = default;
    ~CBoard() override = default;
    CBoard(const CBoard&) = delete;
    CBoard& operator=(const CBoard&) = delete;

    virtual bool Ready() { return mReady; }
    virtual void SetBoardOffset(int x, int y) {
        mOffsetX = x;
        mOffsetY = y;
    }
    virtual int GetOffsetX() { return mOffsetX; }
    virtual int GetOffsetY() { return mOffsetY; }
    virtual CString GetDescriptor() { return CString(); }
    virtual void SetColor(int penKind) { mCurrentPen = penKind; }
    virtual int GetColor() { return mCurrentPen; }
    // Boards of equal geometry count as the same board.
    virtual bool SameBoard(CBoard* other) { return other && *GetBoardMetrics() == *other->GetBoardMetrics(); }
    virtual CBoardMetrics* GetBoardMetrics() { return &mMetrics; }
    virtual void SetBoardMetrics(const CBoardMetrics& metrics) { mMetrics = metrics; }
    virtual void Calibrate() {}
    virtual bool NeedsAutomaticProjection() { return false; }
    // Broadcasts msg_BoardReadyChanged when the flag changes.
    virtual void SetReady(bool ready);

protected:
    // The pen and the offsets are read on the input thread as well.
    std::atomic<SInt32> mCurrentPen{0};
    bool mReady = false;
    std::atomic<SInt32> mOffsetX{0};
    std::atomic<SInt32> mOffsetY{0};
    CBoardMetrics mMetrics;
};
