#include "LListener.h"

#include <algorithm>

#include "LBroadcaster.h"

LListener::LListener() = default;

LListener::LListener(const LListener& inOther) : mIsListening(inOther.mIsListening) {}

LListener& LListener::operator=(const LListener& inOther) {
    mIsListening = inOther.mIsListening;
    return *this;
}

LListener::~LListener() {
    // Copy: each detach edits mBroadcasters through RemoveBroadcaster otherwise.
    std::vector<LBroadcaster*> broadcasters;
    broadcasters.swap(mBroadcasters);
    for (LBroadcaster* broadcaster : broadcasters) {
        broadcaster->DetachListener(this);
    }
}

bool LListener::HasBroadcaster(const LBroadcaster* inBroadcaster) const {
    return std::find(mBroadcasters.begin(), mBroadcasters.end(), inBroadcaster) != mBroadcasters.end();
}

void LListener::AddBroadcaster(LBroadcaster* inBroadcaster) {
    if (!HasBroadcaster(inBroadcaster)) {
        mBroadcasters.push_back(inBroadcaster);
    }
}

void LListener::RemoveBroadcaster(LBroadcaster* inBroadcaster) {
    std::erase(mBroadcasters, inBroadcaster);
}
