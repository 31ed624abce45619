/*
 * Sets the starting sound numbers and streams the four in one fixed order, the same for reading
 * and writing.
 */
#include "CSoundPrefs.h"

#include "SettingsField.h"

using SettingsField::Stream;

void CSoundPrefs::InitializeSelf() {
    mButtonSound = 1;
    mPenTouchSound = 7;
    mErrorSound = 3;
    mEraserTouchSound = 10;
}

void CSoundPrefs::StreamSelf(const CStreamData& data) {
    Stream(data, mButtonSound);
    Stream(data, mPenTouchSound);
    Stream(data, mErrorSound);
    Stream(data, mEraserTouchSound);
}
