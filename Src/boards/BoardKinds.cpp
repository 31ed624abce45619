/*
 * Keeps one constant row of facts and functions for each board kind and looks rows up by probe
 * order, by kind number or by capability. A row's functions get the board's identifier, and for
 * the size its metrics, so callers need no switch on the kind and two kinds can share a function.
 * Of and ProbeOrder hand out views of these static tables, so nothing is copied or freed. The
 * strip functions read the current BoardSettings at each call, so their answers follow the
 * settings and not the board.
 */
#include "BoardKinds.h"

#include <algorithm>
#include <iterator>

#include "BoardSettings.h"
#include "CBoardIdentifier.h"
#include "CBoardMetrics.h"
#include "CButtonMap.h"
#include "FloatToInt.h"
#include "ResourceStore.h"
#include "StringListIDs.h"

namespace {

bool NeverPortrait(const CBoardIdentifier&) { return false; }
SInt16 NoButtons(const CBoardIdentifier&) { return 0; }

// No board, or a kind this program does not know: a known kind's icon is its
// own number.
int NoBoardOrientation(const CBoardIdentifier&) { return 1; }
// Of sends unknown kinds to this row too, so the two cases are told apart here: no board gets
// 1071, while a kind 9 would get icon 9.
ResIDT NoBoardIcon(const CBoardIdentifier& id) { return id.GetKind() == kBoardKindNone ? 1071 : ResIDT(id.GetKind()); }
SInt16 NoBoardKindItem(const CBoardIdentifier&) { return 4; }
std::string NoBoardSize(const CBoardIdentifier&, const CBoardMetrics&) { return std::string(); }

// Portrait rests on the model alone, so each touch model other than kBoard_3x2 counts as
// landscape, with orientation 5.
bool TouchIsPortrait(const CBoardIdentifier& id) { return id.GetModel() == kBoard_3x2; }
int TouchOrientation(const CBoardIdentifier& id) { return TouchIsPortrait(id) ? 6 : 5; }
// The panel remote is tested first: a kBoard_3x2 board that has one shows 1070, not 1023.
ResIDT TouchIcon(const CBoardIdentifier& id) { return id.IsPanelRemote() ? 1070 : TouchIsPortrait(id) ? 1023 : 1022; }
SInt16 TouchButtonCount(const CBoardIdentifier& id) {
    const UInt16 model = id.GetModel();
    // A model number at or past kBoard_Unknown becomes kBoard_Unknown before the lookup, so
    // GetButtonCount is never handed a larger value.
    return SInt16(CButtonMap::GetButtonCount(model < kBoard_Unknown ? ETouchBoardType(model) : kBoard_Unknown));
}
SInt16 TouchKindItem(const CBoardIdentifier& id) {
    // The two flags choose among four texts: neither gives 1, light sensing alone 7, panel remote
    // alone 5, both 8.
    if (id.IsPanelRemote()) return id.IsLightSensing() ? 8 : 5;
    return id.IsLightSensing() ? 7 : 1;
}
std::string TouchSize(const CBoardIdentifier& id, const CBoardMetrics&) {
    // Items count from 1 and models from 0, so model 0 reads item 1; the texts must stand in the
    // order of the model numbers.
    return ResourceStore::GetIndString(STRx_TouchSizes, SInt16(id.GetModel() + 1));
}

// The laser and Nimbo boards share the soft-key strip and the size in feet.
int StripOrientation(const CBoardIdentifier&) { return SInt16(BoardSettings::Current().mStripPosition); }
ResIDT StripIcon(const CBoardIdentifier&) { return 1042; }
SInt16 StripButtonCount(const CBoardIdentifier&) { return BoardSettings::Current().mSoftKeysOn ? 8 : 0; }
std::string SizeInFeet(double width, double height) {
    // Fractions of an inch go first, then adding a half before the second cut rounds to the
    // nearest foot: 78 inches give 6.5 + 0.5, so 7 feet, but 77.9 is cut to 77 and gives 6.
    auto feet = [](double inches) { return TruncateToInt32(TruncateToInt32(inches) / 12.0 + 0.5); };
    // Height is written first, the reverse of the parameter order: 72 wide and 48 high gives "4 x
    // 6".
    return std::to_string(feet(height)) + " x " + std::to_string(feet(width));
}

SInt16 LaserKindItem(const CBoardIdentifier&) { return 2; }
// The two frame models reach past the writing surface by half a foot.
std::string LaserSize(const CBoardIdentifier& id, const CBoardMetrics& metrics) {
    // The extra is added in inches, before rounding: model 5 at 72 by 48 becomes 78 by 48 and
    // reads "4 x 7".
    const double width = metrics.mPhysicalWidth + (id.GetModel() == 5 ? 6.0 : 0.0);
    const double height = metrics.mPhysicalHeight + (id.GetModel() == 1 ? 6.0 : 0.0);
    return SizeInFeet(width, height);
}

SInt16 NimboKindItem(const CBoardIdentifier&) { return 3; }
std::string NimboSize(const CBoardIdentifier&, const CBoardMetrics& metrics) {
    return SizeInFeet(metrics.mPhysicalWidth, metrics.mPhysicalHeight);
}

int ReceiverOrientation(const CBoardIdentifier&) { return 7; }
ResIDT ReceiverIcon(const CBoardIdentifier&) { return 1072; }
SInt16 ReceiverKindItem(const CBoardIdentifier&) { return 6; }
std::string ReceiverSize(const CBoardIdentifier&, const CBoardMetrics&) { return "Interactive Panel"; }

// The row Of falls back on. It stays outside kProbedKinds, so no probe step and no set of probe
// bits includes it. Test mMakeProbeBoard for null before a call; the other functions are all set.
constinit const SBoardKind kNoBoard = {
    .mKind = kBoardKindNone,
    .mName = "no board",
    .mProbeBit = 0,
    .mCapabilities = 0,
    .mMakeProbeBoard = nullptr,
    .mSearchingItem = 4,
    .mIsPortrait = NeverPortrait,
    .mButtonOrientation = NoBoardOrientation,
    .mBoardIcon = NoBoardIcon,
    .mButtonCount = NoButtons,
    .mKindStringItem = NoBoardKindItem,
    .mSizeString = NoBoardSize,
};

// In probe order: the remote receiver is known by its port's USB identity
// alone, so it goes first and costs the other kinds no time.
constinit const SBoardKind kProbedKinds[] = {
    {
        .mKind = kBoardKindRemoteReceiver,
        .mName = "remote receiver",
        .mProbeBit = 1u << 3,
        .mCapabilities = kBoardCarriesPanelRemote,
        .mMakeProbeBoard = BoardKinds::MakeRemoteReceiverProbe,
        .mSearchingItem = 14,
        .mIsPortrait = NeverPortrait,
        .mButtonOrientation = ReceiverOrientation,
        .mBoardIcon = ReceiverIcon,
        .mButtonCount = NoButtons,
        .mKindStringItem = ReceiverKindItem,
        .mSizeString = ReceiverSize,
    },
    {
        .mKind = kBoardKindTouch,
        .mName = "touch board",
        .mProbeBit = 1u << 0,
        .mCapabilities =
            kBoardAlignsItselfWhenSensingLight | kBoardCarriesPanelRemoteOnAPanel | kBoardListedWithTouchBoards,
        .mMakeProbeBoard = BoardKinds::MakeTouchBoardProbe,
        .mSearchingItem = 9,
        .mIsPortrait = TouchIsPortrait,
        .mButtonOrientation = TouchOrientation,
        .mBoardIcon = TouchIcon,
        .mButtonCount = TouchButtonCount,
        .mKindStringItem = TouchKindItem,
        .mSizeString = TouchSize,
    },
    {
        .mKind = kBoardKindLaser,
        .mName = "laser board",
        .mProbeBit = 1u << 1,
        .mCapabilities = kBoardCalibratesWithLaserDialog | kBoardListedWithLaserBoards,
        .mMakeProbeBoard = BoardKinds::MakeLaserBoardProbe,
        .mSearchingItem = 10,
        .mIsPortrait = NeverPortrait,
        .mButtonOrientation = StripOrientation,
        .mBoardIcon = StripIcon,
        .mButtonCount = StripButtonCount,
        .mKindStringItem = LaserKindItem,
        .mSizeString = LaserSize,
    },
    {
        .mKind = kBoardKindNimbo,
        .mName = "Nimbo board",
        .mProbeBit = 1u << 2,
        .mCapabilities = kBoardMovesPointerOnly | kBoardCalibratesWithLaserDialog | kBoardListedWithLaserBoards,
        .mMakeProbeBoard = BoardKinds::MakeNimboBoardProbe,
        .mSearchingItem = 11,
        .mIsPortrait = NeverPortrait,
        .mButtonOrientation = StripOrientation,
        .mBoardIcon = StripIcon,
        .mButtonCount = StripButtonCount,
        .mKindStringItem = NimboKindItem,
        .mSizeString = NimboSize,
    },
};

}  // namespace

namespace BoardKinds {

// An array converts to a span of fixed extent only when the sizes match, so a row added without
// raising kProbedKindCount stops the build here.
std::span<const SBoardKind, kProbedKindCount> ProbeOrder() { return kProbedKinds; }

const SBoardKind& Of(UInt16 kind) {
    const auto* row = std::find_if(std::begin(kProbedKinds), std::end(kProbedKinds),
                                   [kind](const SBoardKind& probed) { return probed.mKind == kind; });
    // The end pointer means no row matched and must not be read. The fallback row's mKind is
    // kBoardKindNone, not the number asked for.
    return row != std::end(kProbedKinds) ? *row : kNoBoard;
}

// The rows' bits 8, 1, 2 and 4 combine to 15. Being gathered from the table, the set takes in a
// new row by itself.
UInt32 AllProbeBits() {
    UInt32 bits = 0;
    for (const SBoardKind& row : kProbedKinds) bits |= row.mProbeBit;
    return bits;
}

// Asking for kBoardCalibratesWithLaserDialog, for example, gathers 2 from the laser row and 4 from
// the Nimbo row, so 6; a capability no row has gives 0.
UInt32 ProbeBitsWith(EBoardCapability capability) {
    UInt32 bits = 0;
    for (const SBoardKind& row : kProbedKinds)
        if (row.Has(capability)) bits |= row.mProbeBit;
    return bits;
}

}  // namespace BoardKinds
