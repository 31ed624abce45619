// The table of board kinds: one row for each kind of board Corvane drives,
// with its name, its bit in a port node's probe set, the board a port node
// builds to probe a port for it, what its identifier shows, and what the rest
// of the program may ask of it. Code outside this table asks a row for a
// capability, never for a kind by name.
#pragma once

#include <span>
#include <string>

#include "ToolboxTypes.h"

class CBoardIdentifier;
class CBoardMetrics;
class CPhysicalBoard;
class CPort;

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

// The rows of the kinds a port is probed for, in the order a port node
// probes them: probe step s (from 1) looks for the kind of row s - 1.
std::span<const SBoardKind> ProbeOrder();
// The row of this kind; no board, and a kind this program does not know, get
// the row of no board.
const SBoardKind& Of(UInt16 kind);
// The probe bits of every kind.
UInt32 AllProbeBits();
// The probe bits of the kinds that have this capability.
UInt32 ProbeBitsWith(EBoardCapability capability);

}  // namespace BoardKinds
