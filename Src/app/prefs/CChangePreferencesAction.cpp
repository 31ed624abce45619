/*
 * Swaps whole settings by stream copy between two snapshots and the live object, which must
 * outlive the action.
 */
#include "CChangePreferencesAction.h"

// mOld is copied from the live settings here, so build the action before changing them.
CChangePreferencesAction::CChangePreferencesAction(CCorvaneSettings& ioLive, CCorvaneSettings& inNew,
                                                   std::function<void()> inChanged)
    : CAction(kDescription, false), mLive(ioLive), mOld(ioLive), mNew(inNew), mChanged(std::move(inChanged)) {}

void CChangePreferencesAction::RedoSelf() {
    CStreamable::StreamCopy(mNew, mLive);
    if (mChanged) mChanged();
}

void CChangePreferencesAction::UndoSelf() {
    CStreamable::StreamCopy(mOld, mLive);
    if (mChanged) mChanged();
}
