/*
 * Keeps the projector settings and the calibration with the display it was made on. The
 * constructor registers the text, both displays and the mapper as subordinates, while StreamSelf
 * handles the plain fields. The body has no version checks, because IsSupportedVersion has already
 * narrowed what can be read. ForgetCalibration drops a calibration without touching the other
 * settings.
 */
#include "CProjectorPrefs.h"

#include "Diagnostics.h"
#include "SettingsField.h"
#include "ViewMessages.h"

using SettingsField::Stream;

CProjectorPrefs::CProjectorPrefs() {
    AddStreamSubordinate(mStoredText, 1);
    AddStreamSubordinate(mProjectorDevice, 1);
    AddStreamSubordinate(mMapper, 1);
    AddStreamSubordinate(mCalibratedDevice, 1);
    InitializeSelf();
}

// The default constructor runs first so that this object's own members are registered; the
// assignment then only replaces their values.
CProjectorPrefs::CProjectorPrefs(const CProjectorPrefs& other) : CProjectorPrefs() { *this = other; }

CProjectorPrefs& CProjectorPrefs::operator=(const CProjectorPrefs& other) {
    if (this == &other) return *this;
    SetModified(other.IsModified());
    mStoredText = other.mStoredText;
    mProjectorDevice = other.mProjectorDevice;
    mMapper = other.mMapper;
    mCalibratedDevice = other.mCalibratedDevice;
    mStoredLineType = other.mStoredLineType;
    mDashboardCorner = other.mDashboardCorner;
    mAlignmentType = other.mAlignmentType;
    mKeepCalibration = other.mKeepCalibration;
    mRememberMonitor = other.mRememberMonitor;
    mOutsideStaysInk = other.mOutsideStaysInk;
    mProjectorAtStart = other.mProjectorAtStart;
    return *this;
}

// Versions are matched exactly, not as a range, so raising CurrentVersion to 3 also means
// accepting 3 here.
bool CProjectorPrefs::IsSupportedVersion(SInt32 version) {
    if (version == 0 || version == 2) return true;
    // The refusal ends the reading of the whole preferences file, board
    // configuration included; say why, since the user only sees defaults.
    LogDiagnostic("Projector settings of version " + std::to_string(version) +
                  " cannot be read; the preferences are reset to their defaults");
    return false;
}

void CProjectorPrefs::InitializeSelf() {
    // The subordinates are read after this, so a fresh mapper only shows
    // when nothing is read, as after a reset to defaults.
    mMapper = CPolynomialOrQuadraticMapper();
    mStoredLineType = kPenLineThin;
    mDashboardCorner = 2;
    mAlignmentType = 1;
    mKeepCalibration = false;
    mRememberMonitor = false;
    mOutsideStaysInk = true;
    mProjectorAtStart = false;
}

void CProjectorPrefs::StreamSelf(const CStreamData& data) {
    Stream(data, mStoredLineType);
    Stream(data, mDashboardCorner);
    Stream(data, mKeepCalibration);
    Stream(data, mRememberMonitor);
    // A written record therefore holds true here whatever the field was, and the object itself
    // changes too; reading takes the value as stored.
    if (data.mIsWriting) mOutsideStaysInk = true;
    Stream(data, mOutsideStaysInk);
    Stream(data, mProjectorAtStart);
    Stream(data, mAlignmentType);
}

// Only the mapper that mUsePolynomial selects is marked invalid; the other keeps its flag. Which
// one is in use does not change.
void CProjectorPrefs::ForgetCalibration() {
    mCalibratedDevice.SetDevice(nullptr);
    if (mMapper.mUsePolynomial) {
        mMapper.mPolynomial.mValid = false;
    } else {
        mMapper.mQuadratic.mValid = false;
    }
}
