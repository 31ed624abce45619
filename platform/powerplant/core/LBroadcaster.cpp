#include "LBroadcaster.h"

#include <algorithm>

#include "LListener.h"

LBroadcaster::LBroadcaster() = default;

LBroadcaster::LBroadcaster(const LBroadcaster& inOther) : mIsBroadcasting(inOther.mIsBroadcasting) {}

LBroadcaster& LBroadcaster::operator=(const LBroadcaster& inOther) {
    mIsBroadcasting = inOther.mIsBroadcasting;
    return *this;
}

LBroadcaster::~LBroadcaster() {
    if (mDestroyedFlag != nullptr) {
        *mDestroyedFlag = true;  // a listener deletes us from inside our own delivery
    }
    mDeliveryDepth = 0;
    mIsBroadcasting = true;
    BroadcastMessage(msg_BroadcasterDied, this);
    for (LListener* listener : mListeners) {
        if (listener != nullptr) {
            listener->RemoveBroadcaster(this);
        }
    }
}

void LBroadcaster::AddListener(LListener* inListener) {
    if (inListener == nullptr || HasListener(inListener)) {
        return;
    }
    mListeners.push_back(inListener);
    inListener->AddBroadcaster(this);
}

void LBroadcaster::RemoveListener(LListener* inListener) {
    if (inListener == nullptr || !HasListener(inListener)) {
        return;
    }
    DetachListener(inListener);
    inListener->RemoveBroadcaster(this);
}

// Both sides know of the link; the shorter list is searched. One broadcaster may have thousands of
// listeners (the thumbnails of a snapshot list) and one listener thousands of broadcasters (a
// document hearing its pages), so that a big document is built in linear time.
bool LBroadcaster::HasListener(const LListener* inListener) const {
    if (inListener == nullptr) {
        return false;
    }
    if (inListener->mBroadcasters.size() < mListeners.size()) {
        return inListener->HasBroadcaster(this);
    }
    return std::find(mListeners.begin(), mListeners.end(), inListener) != mListeners.end();
}

SInt32 LBroadcaster::CountListeners() const {
    return SInt32(std::count_if(mListeners.begin(), mListeners.end(), [](LListener* l) { return l != nullptr; }));
}

void LBroadcaster::DetachListener(LListener* inListener) {
    // From the end: listeners made last usually go first.
    auto it = std::find(mListeners.rbegin(), mListeners.rend(), inListener);
    if (it == mListeners.rend()) {
        return;
    }
    if (mDeliveryDepth > 0) {
        *it = nullptr;  // keep the indexes of the running delivery valid
    } else {
        mListeners.erase(std::next(it).base());
    }
}

void LBroadcaster::Compact() { std::erase(mListeners, nullptr); }

void LBroadcaster::BroadcastMessage(MessageT inMessage, void* ioParam) {
    struct SMessage {
        MessageT number;
        void* param;
    } message{inMessage, ioParam};
    Deliver(
        [](LListener& listener, void* context) {
            const auto* m = static_cast<const SMessage*>(context);
            listener.ListenToMessage(m->number, m->param);
        },
        &message);
}

void LBroadcaster::Deliver(void (*call)(LListener&, void*), void* context) {
    if (!mIsBroadcasting) {
        return;
    }
    bool destroyed = false;
    bool* outerFlag = mDestroyedFlag;
    mDestroyedFlag = &destroyed;
    ++mDeliveryDepth;
    try {
        // By index: listeners appended meanwhile are reached too.
        for (std::size_t i = 0; i < mListeners.size(); ++i) {
            LListener* listener = mListeners[i];
            if (listener != nullptr && listener->IsListening()) {
                call(*listener, context);
                if (destroyed) {
                    break;
                }
            }
        }
    } catch (...) {
        if (!destroyed) {
            mDestroyedFlag = outerFlag;
            if (--mDeliveryDepth == 0) {
                Compact();
            }
        } else if (outerFlag != nullptr) {
            *outerFlag = true;
        }
        throw;
    }
    if (destroyed) {
        if (outerFlag != nullptr) {
            *outerFlag = true;
        }
        return;
    }
    mDestroyedFlag = outerFlag;
    if (--mDeliveryDepth == 0) {
        Compact();
    }
}
