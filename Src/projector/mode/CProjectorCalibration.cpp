/*
 * Keeps one mapper from board positions to screen pixels and decides which pairs fill it: stored
 * ones, ones parsed from a text, or ones made on the screen. In the mapper, mValid says the pairs
 * may be used and mFinalized that they have been fitted; Take succeeds only when both hold.
 * ReadStoredOnce and ProjectOn set the validity and the calibrated screen that later calls judge
 * by. FindScreenQuad runs the finished fit backwards, so it belongs after Take.
 */
#include "CProjectorCalibration.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

#include "CPenPosition.h"
#include "Diagnostics.h"
#include "ProjectionText.h"

namespace {

// A screen's corners in the order of a calibration's first four pairs and of the screen's quadrilateral:
// top-left, bottom-left, top-right, bottom-right.
std::array<SPoint32, 4> CornersOf(const Rect& r) {
    return {SPoint32{r.left, r.top}, SPoint32{r.left, r.bottom}, SPoint32{r.right, r.top}, SPoint32{r.right, r.bottom}};
}

}  // namespace

void CProjectorCalibration::ReadStoredOnce(const SProjectorSettings& settings) {
    if (mStoredRead) return;
    if (settings.keepCalibration) {
        std::fputs("<CProjector> previous calibration is true...", stderr);
        if (!mFromPanel) mMapper = settings.mapper;
        mCalibratedDevice = settings.calibratedScreen;
    } else {
        // Without the mark, Take no longer adopts the loaded pairs as a new calibration.
        mFromPanel = false;
    }
    mStoredRead = true;
}

void CProjectorCalibration::ProjectOn(GDHandle screen, bool screenChanged) {
    if (screenChanged) mMapper.Chosen().mValid = false;
    // Must come before the comparison below: while the mark is set the two screens are equal, so
    // only screenChanged can clear the validity, and Take sets it again for marked pairs.
    if (mFromPanel) mCalibratedDevice = screen;
    mMapper.mPolynomial.SetScreenArea(screen->gdRect);
    if (screen != mCalibratedDevice) mMapper.Chosen().mValid = false;
}

bool CProjectorCalibration::Take(GDHandle screen, bool force, bool& outChanged) {
    CProjectorMapperBase& mapper = mMapper.Chosen();
    const bool keep = mapper.mValid && !force && mHost.GetSettings().keepCalibration;
    if (keep) {
        // Cleared so that the test below sees the outcome of this fit and not of an earlier one.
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
        // Without force, a calibration that was not made ends here. With force, pairs that are
        // still valid are fitted again below, and outChanged stays as the caller set it.
        return false;
    }
    // A calibration may have switched the mapper's kind (the automatic alignment fills the polynomial one).
    CProjectorMapperBase& calibrated = mMapper.Chosen();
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
    // The eraser is not given back: afterwards the board holds the black pen.
    if (IsEraserKind(restorePen)) {
        mBoard.SetPenKind(msg_BlackPen);
        restorePen = msg_BlackPen;
    }
    bool calibrated = true;
    if (!mBoard.HaveActiveBoard() || !mHost.CanCalibrate()) {
        CalibrateWhiteboardToDisplay(screen);
        calibrated = mMapper.Chosen().mValid && mMapper.Chosen().mFinalized;
    } else {
        mCalibrating = true;
        try {
            calibrated = mHost.RunCalibration(screen, mMapper, mBoard.HaveSelfAligningBoard());
        } catch (...) {
            // Both ways out clear the flag and restore the pen, so a throwing calibration does not
            // leave IsCalibrating true.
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
    // Same corner order as CornersOf. On a 4000 x 3000 board and a 1920 x 1080 screen at the
    // origin, the second pair ties (0, 3000) to (0, 1080).
    const SPoint32 board[4] = {{0, 0}, {0, height}, {width, 0}, {width, height}};
    const std::array<SPoint32, 4> pixels = CornersOf(screen->gdRect);
    CProjectorMapperBase& mapper = mMapper.Chosen();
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
    // All work goes into a copy, so a failed fit leaves mMapper, its chosen kind and the mark
    // untouched.
    CPolynomialOrQuadraticMapper loaded = mMapper;
    loaded.mUsePolynomial = usePolynomial;
    CProjectorMapperBase& mapper = loaded.Chosen();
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
    // The screen is not known here; ProjectOn fills in mCalibratedDevice while the mark is set.
    mFromPanel = true;
    return true;
}

void CProjectorCalibration::FindScreenQuad(const Rect& screen) {
    // Cleared first, so each early return below leaves GetScreenQuad answering false, even with
    // some corners already overwritten.
    mHasScreenQuad = false;
    const std::unique_ptr<CProjectorMapperBase> reverse = mMapper.Chosen().Reverse();
    if (reverse == nullptr || !reverse->mValid || !reverse->mFinalized) return;
    const std::array<SPoint32, 4> corners = CornersOf(screen);
    for (int i = 0; i < 4; ++i) {
        double x = corners[i].h;
        double y = corners[i].v;
        reverse->ConvertToScreenCoords(x, y);
        if (!std::isfinite(x) || !std::isfinite(y)) return;
        // Clamped before the cast, because converting a double outside the integer's range is
        // undefined in C++: 3e9 becomes 2147483647.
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
