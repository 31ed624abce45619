#include "CPolynomialMapper.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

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

// Twice the signed area of the triangle o, a, b: positive when b lies left of the way from o to a.
double Cross(const AFloatPoint& o, const AFloatPoint& a, const AFloatPoint& b) {
    return (a.mH - o.mH) * (b.mV - o.mV) - (a.mV - o.mV) * (b.mH - o.mH);
}

// Whether a point lies inside the convex hull of the points, or on its edge (Andrew's monotone chain).
bool Surrounds(const SPoint32* points, int count, const AFloatPoint& at) {
    std::vector<AFloatPoint> sorted;
    for (int i = 0; i < count; ++i) sorted.emplace_back(points[i]);
    std::sort(sorted.begin(), sorted.end(),
              [](const AFloatPoint& a, const AFloatPoint& b) { return a.mH < b.mH || (a.mH == b.mH && a.mV < b.mV); });
    std::vector<AFloatPoint> hull(2 * sorted.size() + 1);
    size_t k = 0;
    for (size_t i = 0; i < sorted.size(); ++i) {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], sorted[i]) <= 0) --k;
        hull[k++] = sorted[i];
    }
    for (size_t i = sorted.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && Cross(hull[k - 2], hull[k - 1], sorted[i]) <= 0) --k;
        hull[k++] = sorted[i];
    }
    if (k < 4) return false;  // three points at least, the first again at the end
    for (size_t i = 0; i + 1 < k; ++i) {
        if (Cross(hull[i], hull[i + 1], at) < 0) return false;
    }
    return true;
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
    mScreenArea = other.mScreenArea;
    mOnProjective = other.mOnProjective;
    mBase = other.mBase;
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

bool CPolynomialMapper::FitOnce(const AFloatPoint* pairTargets, const AFloatPoint* extraBoard,
                                const AFloatPoint* extraTargets, int extraCount) {
    FindCenter();
    const int pairs = PairCount();
    for (int i = 0; i < pairs; ++i) {
        mFit->mBoardPoints[i] =
            AFloatPoint((mBoardPoints[i].h - mCenterX) * kBoardScale, (mBoardPoints[i].v - mCenterY) * kBoardScale);
        mFit->mScreenPoints[i] = pairTargets != nullptr ? pairTargets[i] : AFloatPoint(mScreenPoints[i]);
    }
    for (int i = 0; i < extraCount; ++i) {
        mFit->mBoardPoints[pairs + i] =
            AFloatPoint((extraBoard[i].mH - mCenterX) * kBoardScale, (extraBoard[i].mV - mCenterY) * kBoardScale);
        mFit->mScreenPoints[pairs + i] = extraTargets[i];
    }
    mFit->mNumTerms = TermsFor(pairs);
    mFit->mNumPoints = pairs + extraCount;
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

int CPolynomialMapper::EdgePointsOutside(const ProjectiveMapping::Matrix& toBoard,
                                         AFloatPoint (&outBoard)[kEdgePoints]) const {
    const Rect& a = mScreenArea;
    const AFloatPoint corners[5] = {{double(a.left), double(a.top)},
                                    {double(a.right), double(a.top)},
                                    {double(a.right), double(a.bottom)},
                                    {double(a.left), double(a.bottom)},
                                    {double(a.left), double(a.top)}};
    int count = 0;
    for (int i = 0; i < kEdgePoints; ++i) {
        const double t = double(i % kPerEdge) / kPerEdge;
        const AFloatPoint& from = corners[i / kPerEdge];
        const AFloatPoint& to = corners[i / kPerEdge + 1];
        const AFloatPoint at(from.mH + t * (to.mH - from.mH), from.mV + t * (to.mV - from.mV));
        if (Surrounds(mScreenPoints, PairCount(), at)) continue;
        double x = at.mH, y = at.mV;
        ProjectiveMapping::Apply(toBoard, x, y);
        if (!std::isfinite(x) || !std::isfinite(y)) continue;
        outBoard[count++] = AFloatPoint(x, y);
    }
    return count;
}

void CPolynomialMapper::FitOverScreen() {
    const Rect& a = mScreenArea;
    const int pairs = PairCount();
    ProjectiveMapping::Matrix base{}, toBoard{};
    if (a.right <= a.left || a.bottom <= a.top ||
        !ProjectiveMapping::FitToPairs(mBoardPoints, mScreenPoints, pairs, base) ||
        !ProjectiveMapping::FitToPairs(mScreenPoints, mBoardPoints, pairs, toBoard))
        return;
    AFloatPoint misses[kMaxPoints];
    for (int i = 0; i < pairs; ++i) {
        double x = mBoardPoints[i].h, y = mBoardPoints[i].v;
        ProjectiveMapping::Apply(base, x, y);
        misses[i] = AFloatPoint(mScreenPoints[i].h - x, mScreenPoints[i].v - y);
    }
    AFloatPoint held[kEdgePoints];
    const AFloatPoint none[kEdgePoints] = {};
    const int count = EdgePointsOutside(toBoard, held);
    if (!FitOnce(misses, held, none, count)) {
        FitOnce();
        return;
    }
    mBase = base;
    mOnProjective = true;
}

bool CPolynomialMapper::FinalizeMapping() {
    mOnProjective = false;
    for (;;) {
        if (!FitOnce()) return false;
        if (PairCount() < kPairsForErrorCheck) break;
        int error = 0;
        const int worst = FindWorstPair(error);
        if (worst < 0 || error <= kMaxPairError) break;
        RemovePair(worst);
    }
    // The pairs are checked on their own fit, so the pairs kept are the same with a screen or without.
    FitOverScreen();
    mValid = true;
    mFinalized = true;
    return true;
}

// The screen area belongs to the screen side, which the reverse takes for its board side: the reverse is fitted
// without it.
std::unique_ptr<CProjectorMapperBase> CPolynomialMapper::Reverse() const {
    CPolynomialMapper forward(*this);
    forward.mScreenArea = Rect{0, 0, 0, 0};
    return ReversedCopy(forward);
}

void CPolynomialMapper::ConvertToScreenCoords(double& x, double& y) const {
    const double bx = (x - mCenterX) * kBoardScale, by = (y - mCenterY) * kBoardScale;
    if (!mOnProjective) {
        mFit->Trans(bx, by, x, y);
        return;
    }
    double mx = 0, my = 0;
    mFit->Trans(bx, by, mx, my);
    ProjectiveMapping::Apply(mBase, x, y);
    x += mx;
    y += my;
}
