/*
 * Sets the defaults for mailed pages and streams the four fields in one fixed order, without
 * version checks.
 */
#include "CMailPrefs.h"

#include "SettingsField.h"

using SettingsField::Stream;

void CMailPrefs::InitializeSelf() {
    mPagesToMail = 3;
    mQuality = 3;
    mImageSize = 2;
    mPortrait = false;
}

void CMailPrefs::StreamSelf(const CStreamData& data) {
    Stream(data, mPagesToMail);
    Stream(data, mQuality);
    Stream(data, mImageSize);
    Stream(data, mPortrait);
}
