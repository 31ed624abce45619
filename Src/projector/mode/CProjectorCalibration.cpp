#include "CProjectorCalibration.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "CPenPosition.h"
#include "Diagnostics.h"
#include "ProjectionText.h"

CProjectorMapperBase& CProjectorCalibration::ChosenMapper() {
    return mMapper.mUsePolynomial ? static_cast<CProjectorMapperBase&>(mMapper.mPolynomial) : mMapper.mQuadratic;
}

void CProjectorCalibration::ReadStoredOnce(const SProjectorSettings& settings) {
    if (mStoredRead) return;
    if (settings.keepCalibration) {
        std::fputs("<CProjector> previous calibration is true...", stderr);
        if (!mFromPanel) mMapper = settings.mapper;
        mCalibratedDevice = settings.calibratedScreen;
    } else {
        mFromPanel = false;
    }
    mStoredRead = true;
}

void CProjectorCalibration::ProjectOn(GDHandle screen, bool screenChanged) {
    if (screenChanged) ChosenMapper().mValid = false;
    if (mFromPanel) mCalibratedDevice = screen;
    mMapper.mPolynomial.SetScreenArea(screen->gdRect);
    if (screen != mCalibratedDevice) ChosenMapper().mValid = false;
}

bool CProjectorCalibration::Take(GDHandle screen, bool force, bool& outChanged) {
    CProjectorMapperBase& mapper = ChosenMapper();
    const bool keep = mapper.mValid && !force && mHost.GetSettings().keepCalibration;
    if (keep) {
        mapper.mFinalized = false;
        // A stored calibration whose fit fails is no calibration: make a new one.
        if (mapper.FinalizeMapping() && mapper.mFinalized) {
            mapper.mValid = true;
            return true;
        }
        mapper.mValid = false;
    }
    if (mFromPanel) {
        mFromPanel = false;
        mapper.mValid = true;
        mCalibratedDevice = screen;
        outChanged = true;
    } else if (InvokeCalibration(screen)) {
        mCalibratedDevice = screen;
        outChanged = true;
    } else if (!(force && mapper.mValid)) {
        return false;
    }
    // A calibration may have switched the mapper's kind (the automatic alignment fills the polynomial one).
    CProjectorMapperBase& calibrated = ChosenMapper();
    calibrated.mFinalized = false;
    if (!calibrated.FinalizeMapping() || !calibrated.mFinalized) {
        calibrated.mValid = false;
        mHost.ShowError("The projector calibration could not be used. Calibrate again.");
        return false;
    }
    calibrated.mValid = true;
    return true;
}

bool CProjectorCalibration::InvokeCalibration(GDHandle screen) {
    SInt32 restorePen = mBoard.GetPenKind();
    if (IsEraserKind(restorePen)) {
        mBoard.SetPenKind(msg_BlackPen);
        restorePen = msg_BlackPen;
    }
    bool calibrated = true;
    if (!mBoard.HaveActiveBoard() || !mHost.CanCalibrate()) {
        CalibrateWhiteboardToDisplay(screen);
        calibrated = ChosenMapper().mValid && ChosenMapper().mFinalized;
    } else {
        mCalibrating = true;
        try {
            calibrated = mHost.RunCalibration(screen, mMapper, mBoard.HaveSelfAligningBoard());
        } catch (...) {
            mCalibrating = false;
            mBoard.SetPenKind(restorePen);
            throw;
        }
        mCalibrating = false;
    }
    mBoard.SetPenKind(restorePen);
    return calibrated;
}

void CProjectorCalibration::CalibrateWhiteboardToDisplay(GDHandle screen) {
    SInt32 width = 0;
    SInt32 height = 0;
    mBoard.GetBoardSize(width, height);
    const Rect& r = screen->gdRect;
    const SPoint32 board[4] = {{0, 0}, {0, height}, {width, 0}, {width, height}};
    const SPoint32 pixels[4] = {{r.left, r.top}, {r.left, r.bottom}, {r.right, r.top}, {r.right, r.bottom}};
    CProjectorMapperBase& mapper = ChosenMapper();
    if (mapper.mNumPoints < 4) mapper.mNumPoints = 4;
    for (int i = 0; i < 4; ++i) {
        mapper.mBoardPoints[i] = board[i];
        mapper.mScreenPoints[i] = pixels[i];
        mapper.mFinalized = false;
        mapper.SetModified(true);
    }
    mapper.mValid = true;
    if (!mapper.FinalizeMapping()) mapper.mValid = false;
}

bool CProjectorCalibration::LoadProjectionText(const std::string& text, bool usePolynomial) {
    std::vector<ProjectionText::SPair> pairs;
    std::string error;
    if (!ProjectionText::Parse(text, kMaxProjectionPairs, pairs, error)) {
        LogDiagnostic("Projector: " + error + "; the calibration stays as it was");
        return false;
    }
    CPolynomialOrQuadraticMapper loaded = mMapper;
    loaded.mUsePolynomial = usePolynomial;
    CProjectorMapperBase& mapper =
        usePolynomial ? static_cast<CProjectorMapperBase&>(loaded.mPolynomial) : loaded.mQuadratic;
    for (size_t i = 0; i < pairs.size(); ++i) {
        int x = pairs[i].boardX;
        int y = pairs[i].boardY;
        mBoard.ConvertRawTouchCoord(x, y);
        mapper.mBoardPoints[i] = SPoint32{x, y};
        mapper.mScreenPoints[i] = SPoint32{pairs[i].screenH, pairs[i].screenV};
        mapper.SetModified(true);
    }
    mapper.mNumPoints = SInt32(pairs.size());
    mapper.mFinalized = false;
    mapper.mValid = true;
    if (!mapper.FinalizeMapping() || !mapper.mFinalized) {
        LogDiagnostic("Projector: the handed-over calibration cannot be fitted; the calibration stays as it was");
        return false;
    }
    mMapper = loaded;
    mFromPanel = true;
    return true;
}

void CProjectorCalibration::FindScreenQuad(const Rect& screen) {
    mHasScreenQuad = false;
    const std::unique_ptr<CProjectorMapperBase> reverse = ChosenMapper().Reverse();
    if (reverse == nullptr || !reverse->mValid || !reverse->mFinalized) return;
    const Rect& r = screen;
    const SPoint32 corners[4] = {{r.left, r.top}, {r.left, r.bottom}, {r.right, r.top}, {r.right, r.bottom}};
    for (int i = 0; i < 4; ++i) {
        double x = corners[i].h;
        double y = corners[i].v;
        reverse->ConvertToScreenCoords(x, y);
        if (!std::isfinite(x) || !std::isfinite(y)) return;
        constexpr double kLimit = 2147483647.0;
        mScreenQuad[i] = SPoint32{SInt32(std::clamp(std::round(x), -kLimit, kLimit)),
                                  SInt32(std::clamp(std::round(y), -kLimit, kLimit))};
    }
    mHasScreenQuad = true;
}

bool CProjectorCalibration::GetScreenQuad(SScreenQuad& outCorners) const {
    if (!mHasScreenQuad) return false;
    outCorners = mScreenQuad;
    return true;
}
