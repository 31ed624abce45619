/*
 * Answers what a board shows to the user (orientation, icon, button count, kind and size texts)
 * from its kind, its model and two flags. The getters look at the kind first, because a model
 * number means something only within its kind. Strip position and soft-key count come from the
 * current BoardSettings, so those answers can change while the identifier stays the same. The same
 * numbers stand in the rows of BoardKinds.cpp, and a change to one place needs the same change in
 * the other to keep them in step.
 */
#include "CBoardIdentifier.h"

#include "BoardSettings.h"
#include "CBoardMetrics.h"
#include "CButtonMap.h"
#include "CStreamData.h"
#include "FloatToInt.h"
#include "LStream.h"
#include "ResourceStore.h"
#include "StringListIDs.h"

CBoardIdentifier::CBoardIdentifier(UInt16 kind, UInt16 model, UInt32 reserved, bool panelRemote, bool lightSensing)
    : mKind(kind), mModel(model), mReserved(reserved), mPanelRemote(panelRemote), mLightSensing(lightSensing) {}

CBoardIdentifier::CBoardIdentifier(const CBoardIdentifier& other)
    : CStreamable(other),
      mKind(other.mKind),
      mModel(other.mModel),
      mPanelRemote(other.mPanelRemote),
      mLightSensing(other.mLightSensing) {}

CBoardIdentifier& CBoardIdentifier::operator=(const CBoardIdentifier& other) {
    if (this != &other) {
        CStreamable::operator=(other);
        mKind = other.mKind;
        mModel = other.mModel;
        mPanelRemote = other.mPanelRemote;
        mLightSensing = other.mLightSensing;
    }
    return *this;
}

// The kind must be tested as well, since another kind may use the same model number.
bool CBoardIdentifier::IsPortrait() const { return mKind == kBoardKindTouch && mModel == kBoard_3x2; }

int CBoardIdentifier::GetButtonOrientation() const {
    switch (mKind) {
        case kBoardKindTouch:
            return mModel == kBoard_3x2 ? 6 : 5;
        case kBoardKindLaser:
        case kBoardKindNimbo:
            return SInt16(BoardSettings::Current().mStripPosition);
        case kBoardKindRemoteReceiver:
            return 7;
        default:
            return 1;
    }
}

ResIDT CBoardIdentifier::GetBoardIcon() const {
    switch (mKind) {
        case kBoardKindNone:
            return 1071;
        case kBoardKindTouch:
            // The order matters: a panel remote wins over portrait, so IsPortrait only decides
            // between 1023 and 1022.
            return mPanelRemote ? 1070 : IsPortrait() ? 1023 : 1022;
        case kBoardKindLaser:
        case kBoardKindNimbo:
            return 1042;
        case kBoardKindRemoteReceiver:
            return 1072;
        default:
            return ResIDT(mKind);
    }
}

bool CBoardIdentifier::UsesMerrowindRemoteControl() const {
    // A remote receiver is recognized by its kind, because CRemoteReceiver builds its identifier
    // with the panel remote flag false. On kinds other than touch the flag is ignored.
    return (mKind == kBoardKindTouch && mPanelRemote) || mKind == kBoardKindRemoteReceiver;
}

SInt16 CBoardIdentifier::GetButtonCount() const {
    switch (mKind) {
        case kBoardKindTouch:
            // Models at or past kBoard_Unknown are folded into it before the cast.
            return SInt16(
                CButtonMap::GetButtonCount(mModel < kBoard_Unknown ? ETouchBoardType(mModel) : kBoard_Unknown));
        case kBoardKindLaser:
        case kBoardKindNimbo:
            return BoardSettings::Current().mSoftKeysOn ? 8 : 0;
        default:
            return 0;
    }
}

std::string CBoardIdentifier::GetBoardKindString() const {
    // Item 4 remains for no board and for a kind without a case below.
    SInt16 item = 4;
    switch (mKind) {
        case kBoardKindTouch:
            item = mPanelRemote ? (mLightSensing ? 8 : 5) : (mLightSensing ? 7 : 1);
            break;
        case kBoardKindLaser:
            item = 2;
            break;
        case kBoardKindNimbo:
            item = 3;
            break;
        case kBoardKindRemoteReceiver:
            item = 6;
            break;
        default:
            break;
    }
    return ResourceStore::GetIndString(STRx_BoardKinds, item);
}

std::string CBoardIdentifier::GetBoardSizeString(const CBoardMetrics& metrics) const {
    switch (mKind) {
        case kBoardKindLaser:
        case kBoardKindNimbo: {
            double width = metrics.mPhysicalWidth;
            double height = metrics.mPhysicalHeight;
            // The case is shared with Nimbo, so the kind is tested again: a Nimbo board of model 1
            // or 5 gains nothing. The additions go to local copies and leave the caller's metrics
            // alone.
            if (mKind == kBoardKindLaser && mModel == 5) width += 6.0;
            if (mKind == kBoardKindLaser && mModel == 1) height += 6.0;
            // Rounds to the nearest foot after dropping fractions of an inch: 90 inches give 7.5 +
            // 0.5, so 8, and 89 give 7.
            auto feet = [](double inches) { return TruncateToInt32(TruncateToInt32(inches) / 12.0 + 0.5); };
            return std::to_string(feet(height)) + " x " + std::to_string(feet(width));
        }
        case kBoardKindTouch:
            // Model 0 reads item 1, as the list counts from 1.
            return ResourceStore::GetIndString(STRx_TouchSizes, SInt16(mModel + 1));
        case kBoardKindRemoteReceiver:
            return "Interactive Panel";
        default:
            return std::string();
    }
}

// Reading must take the fields in the order in which writing puts them; a field added or moved on
// one side alone would shift the values read after it.
void CBoardIdentifier::StreamSelf(const CStreamData& data) {
    LStream& stream = *data.mStream;
    if (data.mIsWriting) {
        stream << mKind << mModel << mReserved;
    } else {
        stream >> mKind >> mModel >> mReserved;
    }
}

void CBoardIdentifier::InitializeSelf() {
    mKind = kBoardKindNone;
    mModel = 0;
    mReserved = 0;
    mPanelRemote = false;
}
