/*
 * Maps a framework sound code to an event id and has libcanberra play it. The context is made by
 * the first Play that has an id and is reused by later ones. Playing is asynchronous, so true
 * means the request was accepted, not that the sound has ended.
 */
#include "CCanberraSounds.h"

#include <canberra.h>

#include "ProductIdentity.h"

const char* CCanberraSounds::EventIDOf(OSType inSound) {
    switch (inSound) {
        case FourCC("fdrp"):
            return "dialog-information";
        case FourCC("btnp"):
            return "button-pressed";
        case FourCC("dtdr"):
            return "complete";
        default:
            return nullptr;
    }
}

bool CCanberraSounds::Play(const char* inEventID) {
    if (inEventID == nullptr) return false;
    if (mContext == nullptr && !mContextFailed) {
        if (ca_context_create(&mContext) != CA_SUCCESS) {
            mContext = nullptr;
            // One failed attempt is remembered, so later sounds answer false without trying again.
            mContextFailed = true;
            return false;
        }
        // The sound server shows whose sounds these are.
        const SProductIdentity& identity = ProductIdentity::Get();
        ca_context_change_props(mContext, CA_PROP_APPLICATION_NAME, identity.mName.c_str(), CA_PROP_APPLICATION_ID,
                                identity.mAppID.c_str(), nullptr);
    }
    if (mContext == nullptr) return false;
    return ca_context_play(mContext, 0, CA_PROP_EVENT_ID, inEventID, nullptr) == CA_SUCCESS;
}
