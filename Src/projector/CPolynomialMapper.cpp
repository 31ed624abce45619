#include "CPolynomialMapper.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "CStreamData.h"
#include "FloatToInt.h"
#include "LStream.h"

namespace {

// Board units are scaled to thousands before fitting to keep the normal matrix tame.
constexpr double kBoardScale = 0.001;
// The centre when there is nothing to centre on, and the starting bounds of the search.
constexpr SInt32 kDefaultCenter = 15000;
constexpr SInt32 kInitialSmallest = 30000;
constexpr SInt32 kInitialLargest = 0;
// Below this many pairs a fit is kept without checking its misses.
constexpr int kPairsForErrorCheck = 5;

int TermsFor(int pairs) {
    if (pairs > 15) return 14;
    if (pairs > 7) return 10;
    return 8;
}

}  // namespace

CPolynomialMapper::CPolynomialMapper() : mFit(std::make_unique<CFit>()) { mFit->mNumTerms = 9; }

CPolynomialMapper::CPolynomialMapper(const CPolynomialMapper& other)
    : CProjectorMapperBase(other), mFit(std::make_unique<CFit>()) {
    *this = other;
}

CPolynomialMapper& CPolynomialMapper::operator=(const CPolynomialMapper& other) {
    if (this == &other) return *this;
    CProjectorMapperBase::operator=(other);
    *mFit = *other.mFit;
    // The centre belongs to the fit: a copied fit converts only with its own centre.
    mCenterX = other.mCenterX;
    mCenterY = other.mCenterY;
    return *this;
}

CPolynomialMapper::~CPolynomialMapper() = default;

void CPolynomialMapper::StreamSelf(const CStreamData& data) {
    LStream& stream = *data.mStream;
    if (data.mIsReading) {
        ReadPoints(stream, mBoardPoints);
        ReadPoints(stream, mScreenPoints);
        mValid = ReadFlag(stream);
        ReadPointCount(stream);
    } else {
        WritePoints(stream, mBoardPoints);
        WritePoints(stream, mScreenPoints);
        WriteFlag(stream, mValid);
        WritePointCount(stream);
    }
}

void CPolynomialMapper::FindCenter() {
    const int pairs = PairCount();
    if (pairs == 0) {
        mCenterX = kDefaultCenter;
        mCenterY = kDefaultCenter;
        return;
    }
    SInt64 minH = kInitialSmallest, maxH = kInitialLargest, minV = kInitialSmallest, maxV = kInitialLargest;
    for (int i = 0; i < pairs; ++i) {
        minH = std::min<SInt64>(minH, mBoardPoints[i].h);
        maxH = std::max<SInt64>(maxH, mBoardPoints[i].h);
        minV = std::min<SInt64>(minV, mBoardPoints[i].v);
        maxV = std::max<SInt64>(maxV, mBoardPoints[i].v);
    }
    // Integer halves, truncated toward zero.
    mCenterX = double((minH + maxH) / 2);
    mCenterY = double((minV + maxV) / 2);
}

bool CPolynomialMapper::FitOnce() {
    FindCenter();
    const int pairs = PairCount();
    for (int i = 0; i < pairs; ++i) {
        mFit->mBoardPoints[i] =
            AFloatPoint((mBoardPoints[i].h - mCenterX) * kBoardScale, (mBoardPoints[i].v - mCenterY) * kBoardScale);
        mFit->mScreenPoints[i] = AFloatPoint(mScreenPoints[i]);
    }
    mFit->mNumTerms = TermsFor(pairs);
    mFit->mNumPoints = pairs;
    if (mFit->MakeMatrix() != kInvertOK) return false;
    mFit->FitData();
    // A nearly singular system is not refused by the inversion, but a fit
    // that overflowed must not stand as a calibration.
    for (int k = 0; k < mFit->mCoefficients.size(); ++k) {
        if (!std::isfinite(mFit->mCoefficients[k])) return false;
    }
    return true;
}

int CPolynomialMapper::PickWorstPair(const double* misses, int count, int& error) {
    int worst = -1;
    error = 0;
    for (int i = 0; i < count; ++i) {
        // A miss that is no number at all comes from a wild pair: it counts as
        // the largest there is, so that pair is the one that leaves the fit.
        const double miss = std::isnan(misses[i]) ? std::numeric_limits<double>::infinity() : misses[i];
        if (miss > error) {
            worst = i;
            error = TruncateToInt32(miss);
        }
    }
    return worst;
}

int CPolynomialMapper::FindWorstPair(int& error) const {
    double misses[kMaxPoints];
    const int pairs = PairCount();
    for (int i = 0; i < pairs; ++i) {
        SInt32 x = mBoardPoints[i].h, y = mBoardPoints[i].v;
        ConvertToScreenCoords(x, y);
        misses[i] = std::hypot(double(mScreenPoints[i].h) - x, double(mScreenPoints[i].v) - y);
    }
    return PickWorstPair(misses, pairs, error);
}

void CPolynomialMapper::RemovePair(int index) {
    const int pairs = PairCount();
    std::copy(mBoardPoints + index + 1, mBoardPoints + pairs, mBoardPoints + index);
    std::copy(mScreenPoints + index + 1, mScreenPoints + pairs, mScreenPoints + index);
    mNumPoints = pairs - 1;
}

bool CPolynomialMapper::FinalizeMapping() {
    for (;;) {
        if (!FitOnce()) return false;
        if (PairCount() < kPairsForErrorCheck) break;
        int error = 0;
        const int worst = FindWorstPair(error);
        if (worst < 0 || error <= kMaxPairError) break;
        RemovePair(worst);
    }
    mValid = true;
    mFinalized = true;
    return true;
}

std::unique_ptr<CProjectorMapperBase> CPolynomialMapper::Reverse() const { return ReversedCopy(*this); }

void CPolynomialMapper::ConvertToScreenCoords(double& x, double& y) const {
    mFit->Trans((x - mCenterX) * kBoardScale, (y - mCenterY) * kBoardScale, x, y);
}
