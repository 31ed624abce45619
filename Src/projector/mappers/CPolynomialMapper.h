// The least-squares polynomial mapper: fits a low-order polynomial from board
// to screen to many loosely placed pairs, dropping the worst pair while the
// fit misses one by more than 20 pixels. A polynomial strays beyond the points
// it was fitted to, and a keystoned picture lying inside the board leaves part
// of the screen beyond the lit sensors: told the screen it serves, the mapper
// takes the projective mapping of the pairs (what a projector does) and fits
// the polynomial to what that misses, held at no miss on the screen's edge
// where the pairs do not surround it.
#pragma once

#include <memory>

#include "CFit.h"
#include "CProjectorMapperBase.h"
#include "ProjectiveMapping.h"

class CPolynomialMapper : public CProjectorMapperBase {
public:
    // The largest miss, in whole pixels, that a fit keeps.
    static constexpr int kMaxPairError = 20;

    CPolynomialMapper();
    CPolynomialMapper(const CPolynomialMapper& other);
    CPolynomialMapper& operator=(const CPolynomialMapper& other);
    ~CPolynomialMapper() override;

    void StreamSelf(const CStreamData& data) override;

    // Refits from the pairs that remain, whatever the flags say; pairs dropped
    // on the way are gone from the mapper. False when the normal matrix is
    // singular or the fit is not finite; the flags are then left as they were.
    bool FinalizeMapping() override;
    // A fitted copy with board and screen swapped, whatever its fit answered.
    std::unique_ptr<CProjectorMapperBase> Reverse() const override;

    using CProjectorMapperBase::ConvertToScreenCoords;
    void ConvertToScreenCoords(double& x, double& y) const override;

    // The screen the mapping serves, in the screen points' coordinates; empty: none, the polynomial alone. It is
    // not stored: whoever fits the mapper says it.
    void SetScreenArea(const Rect& area) { mScreenArea = area; }

    const CFit& Fit() const { return *mFit; }

    // The pair to drop given each pair's miss in pixels, in pair order: a miss
    // counts when it is above the whole pixels of the largest so far, so a
    // later 25.3 wins over an earlier 25.7. -1 when nothing misses; error is
    // the kept miss in whole pixels.
    static int PickWorstPair(const double* misses, int count, int& error);

    std::unique_ptr<CFit> mFit;
    double mCenterX = 0.0;
    double mCenterY = 0.0;

private:
    // The points of the screen's edge held: the corners and the quarters between them.
    static constexpr int kPerEdge = 4;
    static constexpr int kEdgePoints = 4 * kPerEdge;
    void FindCenter();
    // Fits the pairs' screen points, or the targets given for the pairs, and the extra board points given with
    // their targets; with as many terms as the pairs ask.
    bool FitOnce(const AFloatPoint* pairTargets = nullptr, const AFloatPoint* extraBoard = nullptr,
                 const AFloatPoint* extraTargets = nullptr, int extraCount = 0);
    int FindWorstPair(int& error) const;
    void RemovePair(int index);
    // Over the screen area: the projective mapping of the pairs, and the polynomial fitted to its misses. Without
    // an area, or pairs that fix no projective mapping, the polynomial fit stays.
    void FitOverScreen();
    // The points of the screen's edge that the pairs' screen points do not surround, on the board; their count.
    int EdgePointsOutside(const ProjectiveMapping::Matrix& toBoard, AFloatPoint (&outBoard)[kEdgePoints]) const;

    Rect mScreenArea{0, 0, 0, 0};
    bool mOnProjective = false;  // the fit is of the misses of mBase
    ProjectiveMapping::Matrix mBase{};
};
