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

// The broadcaster has checked that the two are not linked yet.
void LListener::AddBroadcaster(LBroadcaster* inBroadcaster) { mBroadcasters.push_back(inBroadcaster); }

void LListener::RemoveBroadcaster(LBroadcaster* inBroadcaster) {
    // From the end: broadcasters made last usually go first.
    const auto it = std::find(mBroadcasters.rbegin(), mBroadcasters.rend(), inBroadcaster);
    if (it != mBroadcasters.rend()) {
        mBroadcasters.erase(std::next(it).base());
    }
}
