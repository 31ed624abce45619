/*
 * Keeps a listener bound to one page at a time: SetPenList leaves the old page before Bind joins
 * the new one, and the bound page's death unbinds through the same path.
 */
#include "CPenListListener.h"

#include "CPenList.h"

CPenListListener::CPenListListener(CPenList* page) { Bind(page); }

void CPenListListener::Bind(CPenList* page) {
    mPenList = page;
    mBroadcaster = page;
    if (page != nullptr) page->AddListener(this);
}

void CPenListListener::ListenToMessage(MessageT message, void* param) {
    if (message == msg_BroadcasterDied && mBroadcaster != nullptr && param == static_cast<void*>(mBroadcaster))
        SetPenList(nullptr, true);
}

void CPenListListener::SetPenList(CPenList* page, bool pageIsDying) {
    // Without this return, setting the same page again would remove and re-add the listener.
    if (page == mPenList) return;
    if (mPenList != nullptr && !pageIsDying) mPenList->RemoveListener(this);
    mPenList = nullptr;
    mBroadcaster = nullptr;
    Bind(page);
}
