// Projector mode: the remembered projection display, the stored calibration
// and the display it was made on, the dashboard corner, the calibration
// point set and the start-up and reuse switches.
#pragma once

#include "CGDevice.h"
#include "CPolynomialOrQuadraticMapper.h"
#include "CStreamable.h"
#include "CString.h"

class CProjectorPrefs : public CStreamable {
public:
    CProjectorPrefs();
    CProjectorPrefs(const CProjectorPrefs& other);
    CProjectorPrefs& operator=(const CProjectorPrefs& other);

    SInt32 CurrentVersion() override { return 2; }
    // Version 1 stored a different calibration and cannot be read.
    bool IsSupportedVersion(SInt32 version) override;
    void InitializeSelf() override;
    void StreamSelf(const CStreamData& data) override;
    // The stored calibration no longer holds: the mapper in use is marked as holding none and the
    // screen it was made on is forgotten.
    void ForgetCalibration();

    CString mStoredText;
    CGDevice mProjectorDevice;
    CPolynomialOrQuadraticMapper mMapper;
    CGDevice mCalibratedDevice;
    OSType mStoredLineType;
    SInt32 mDashboardCorner;
    SInt32 mAlignmentType;
    bool mKeepCalibration;
    bool mRememberMonitor;
    bool mOutsideStaysInk;
    bool mProjectorAtStart;
};
