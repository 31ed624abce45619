/*
 * Turns the pane off by giving it picture 0, and on again from the picture id remembered at
 * construction.
 */
#include "CSoftKeyPicture.h"

CSoftKeyPicture::CSoftKeyPicture(LStream* stream) : CPicture(stream), mShownPicture(GetPictureID()) {
    mFillFrame = true;
    mInsetFrame = true;
    mNoDefaultDraw = true;
}

void CSoftKeyPicture::SetValue(SInt32 value) {
    if ((value != 0) == (GetPictureID() != 0)) return;
    SetPictureID(value != 0 ? mShownPicture : 0);
    Refresh();
}

void CSoftKeyPicture::ClickSelf(const SMouseDownEvent&) { BroadcastMessage(MessageT(GetPaneID())); }
