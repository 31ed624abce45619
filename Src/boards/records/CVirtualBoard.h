// The remembered record of a configured board: the identity of its port, its
// kind, offset and geometry, kept in the preferences. The record adopts the
// physical board found on that port whenever one turns up (the board stays
// with its port node), passes the board's samples on to its live-ink sink and
// relays its other messages to its own listeners (both the board manager), and
// passes requests on to the board.
#pragma once

#include "ALiveInkSink.h"
#include "CBoard.h"
#include "CBoardIdentifier.h"
#include "CPortDescriptor.h"
#include "CStreamable.h"
#include "LListener.h"

class CPhysicalBoard;
class CPort;

// What records and the configuration need of the projector. The application
// installs it; until then a stand-in that does nothing answers.
class ABoardRecordHost {
public:
    virtual ~ABoardRecordHost() = default;
    // Projector mode is on and annotating.
    virtual bool ProjectorAnnotating() { return false; }
    virtual void ToggleDashboardVisibility() {}
    // Automatic projector mode for boards that need it (the remote receiver).
    virtual void SetProjectorAutomatic(bool /*on*/) {}
};

// nil restores the stand-in; the host outlives the records.
void SetBoardRecordHost(ABoardRecordHost* host);
ABoardRecordHost& GetBoardRecordHost();

class CVirtualBoard : public CBoard, public CStreamable, public LListener, public ALiveInkSink {
public:
    // A record with default metrics, an empty descriptor and kind 0; with a
    // board it takes the board's metrics and port identity and adopts it.
    explicit CVirtualBoard(CPhysicalBoard* board = nullptr, int x = 0, int y = 0);
    // Stops the adopted board, which stays with its port node.
    ~CVirtualBoard() override;
    CVirtualBoard(const CVirtualBoard&) = delete;
    CVirtualBoard& operator=(const CVirtualBoard&) = delete;

    bool NeedsAutomaticProjection() override;

    void AdoptBoard(CPhysicalBoard* board);
    // The port's name is the descriptor's, exactly.
    bool PortMatch(CPort* port);
    // The board could be this record's: the record is empty and the board's
    // port name is the descriptor's; strictly, a ready board must also have
    // the record's geometry.
    bool BoardMatch(CPhysicalBoard* board, bool strict);
    void StartBoard();

    virtual void BoardSound(int sound);
    virtual void BoardMessage(long message, void* parameter);

    bool MovesPointerOnly() const { return mIdentifier.HasCapability(kBoardMovesPointerOnly); }
    bool AlignsItself() const { return mIdentifier.AlignsItself(); }

    CPhysicalBoard* GetPhysicalBoard() const { return mBoard; }
    CPortDescriptor& GetPortDescriptor() { return mDescriptor; }
    const CBoardIdentifier& GetBoardIdentifier() const { return mIdentifier; }

    // Where the adopted board's samples go; nil for nowhere. The sink outlives the record.
    void SetLiveInkSink(ALiveInkSink* sink) { mLiveInkSink = sink; }
    void TakePenSample(const CPenPosition& sample) override;
    void ListenToMessage(MessageT message, void* parameter) override;
    void InitializeSelf() override;
    void StreamSelf(const CStreamData& data) override;
    bool IsSupportedVersion(SInt32 version) override { return version == 1 || version == 2; }
    SInt32 CurrentVersion() override { return 2; }

private:
    // Leaves the board's sink alone when another record has adopted the board since.
    void ReleaseBoard();

    CPhysicalBoard* mBoard = nullptr;
    ALiveInkSink* mLiveInkSink = nullptr;
    CPortDescriptor mDescriptor;
    CBoardIdentifier mIdentifier;
};
