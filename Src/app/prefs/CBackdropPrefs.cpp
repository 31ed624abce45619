/*
 * Sets the defaults of the backdrop options and streams them in a fixed order.
 */
#include "CBackdropPrefs.h"

#include "SettingsField.h"

using SettingsField::Stream;

void CBackdropPrefs::InitializeSelf() {
    mKeepAspect = true;
    mFitInside = true;
    mFrameBackdrop = true;
    mMarkBackdropPages = true;
}

void CBackdropPrefs::StreamSelf(const CStreamData& data) {
    Stream(data, mKeepAspect);
    Stream(data, mFitInside);
    Stream(data, mFrameBackdrop);
    Stream(data, mMarkBackdropPages);
    // Both fields pass through the stream, then are forced on whatever it held.
    mFitInside = true;
    mFrameBackdrop = true;
}
