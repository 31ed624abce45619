/*
 * Answers questions about a board by finding the row of its kind in BoardKinds and passing itself
 * to the functions of that row, so the model and the flags can change an answer without any
 * branching here. Abilities that hang on a flag need both the flag and the entry in the row.
 * Streaming and the initial values work on the fields alone and do not consult the table.
 */
#include "CBoardIdentifier.h"

#include "BoardKinds.h"
#include "CStreamData.h"
#include "LStream.h"
#include "ResourceStore.h"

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

bool CBoardIdentifier::IsPortrait() const { return BoardKinds::Of(mKind).mIsPortrait(*this); }

int CBoardIdentifier::GetButtonOrientation() const { return BoardKinds::Of(mKind).mButtonOrientation(*this); }

ResIDT CBoardIdentifier::GetBoardIcon() const { return BoardKinds::Of(mKind).mBoardIcon(*this); }

// A kind with the first capability answers true whatever mPanelRemote says; with the second one
// alone, the flag must be set too.
bool CBoardIdentifier::UsesMerrowindRemoteControl() const {
    return HasCapability(kBoardCarriesPanelRemote) || (mPanelRemote && HasCapability(kBoardCarriesPanelRemoteOnAPanel));
}

bool CBoardIdentifier::HasCapability(EBoardCapability capability) const {
    return BoardKinds::Of(mKind).Has(capability);
}

bool CBoardIdentifier::AlignsItself() const {
    // The flag alone is not enough: a light-sensing board of a kind without this capability still
    // answers false.
    return mLightSensing && HasCapability(kBoardAlignsItselfWhenSensingLight);
}

SInt16 CBoardIdentifier::GetButtonCount() const { return BoardKinds::Of(mKind).mButtonCount(*this); }

std::string CBoardIdentifier::GetBoardKindString() const {
    return ResourceStore::GetIndString(STRx_BoardKinds, BoardKinds::Of(mKind).mKindStringItem(*this));
}

std::string CBoardIdentifier::GetBoardSizeString(const CBoardMetrics& metrics) const {
    return BoardKinds::Of(mKind).mSizeString(*this, metrics);
}

// Both branches must name the same fields in the same order; a field added or moved on one side
// only would shift whatever is read after it.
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
