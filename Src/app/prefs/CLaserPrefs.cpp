/*
 * Sets the laser board defaults and streams the three fields in one fixed order, without version
 * checks.
 */
#include "CLaserPrefs.h"

#include "SettingsField.h"

using SettingsField::Stream;

void CLaserPrefs::InitializeSelf() {
    mSoftKeyStrip = false;
    mSoftKeyPosition = 1;
    mLaserTimeout = 60;
}

void CLaserPrefs::StreamSelf(const CStreamData& data) {
    Stream(data, mSoftKeyStrip);
    Stream(data, mSoftKeyPosition);
    Stream(data, mLaserTimeout);
}
