// The table of board kinds: one row for each kind of board Corvane drives,
// with its name, its bit in a port node's probe set, the board a port node
// builds to probe a port for it, what its identifier shows, and what the rest
// of the program may ask of it. Code outside this table asks a row for a
// capability, never for a kind by name.
#pragma once

#include <cstddef>
#include <span>
#include <string>

#include "BoardKindIds.h"
#include "ToolboxTypes.h"

class CBoardIdentifier;
class CBoardMetrics;
class CPhysicalBoard;
class CPort;

struct SBoardKind {
    UInt16 mKind;
    const char* mName;
    // The kind's bit in a port node's set of kinds to probe (kind k is bit
    // 1 << (k - 1)); 0 for a kind no probe looks for.
    UInt32 mProbeBit;
    UInt32 mCapabilities;
    // The board, in checking mode, that a port node builds to probe a port for
    // this kind; nil for a kind no probe looks for.
    CPhysicalBoard* (*mMakeProbeBoard)(CPort* port);
    // The item of the board selection's state texts shown while a port is
    // probed for this kind.
    SInt16 mSearchingItem;
    // What the identifier of a board of this kind shows.
    bool (*mIsPortrait)(const CBoardIdentifier& id);
    int (*mButtonOrientation)(const CBoardIdentifier& id);
    ResIDT (*mBoardIcon)(const CBoardIdentifier& id);
    SInt16 (*mButtonCount)(const CBoardIdentifier& id);
    SInt16 (*mKindStringItem)(const CBoardIdentifier& id);
    std::string (*mSizeString)(const CBoardIdentifier& id, const CBoardMetrics& metrics);

    bool Has(EBoardCapability capability) const { return (mCapabilities & capability) != 0; }
};

namespace BoardKinds {

// How many kinds a port is probed for. ProbeOrder's type holds the table to
// it, and the port node checks that its probe steps stay below the step that
// ends a probe.
inline constexpr std::size_t kProbedKindCount = 4;

// The rows of the kinds a port is probed for, in the order a port node
// probes them: probe step s (from 1) looks for the kind of row s - 1.
std::span<const SBoardKind, kProbedKindCount> ProbeOrder();
// The row of this kind; no board, and a kind this program does not know, get
// the row of no board.
const SBoardKind& Of(UInt16 kind);
// The probe bits of every kind.
UInt32 AllProbeBits();
// The probe bits of the kinds that have this capability.
UInt32 ProbeBitsWith(EBoardCapability capability);

// The probe boards of the rows: each kind's room makes its own board, so the
// table needs none of the boards' headers.
CPhysicalBoard* MakeRemoteReceiverProbe(CPort* port);
CPhysicalBoard* MakeTouchBoardProbe(CPort* port);
CPhysicalBoard* MakeLaserBoardProbe(CPort* port);
CPhysicalBoard* MakeNimboBoardProbe(CPort* port);

}  // namespace BoardKinds
