// The least-squares polynomial mapper: fits a low-order polynomial from board
// to screen to many loosely placed pairs, dropping the worst pair while the
// fit misses one by more than 20 pixels.
#pragma once

#include <memory>

#include "CFit.h"
#include "CProjectorMapperBase.h"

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
    void FindCenter();
    bool FitOnce();
    int FindWorstPair(int& error) const;
    void RemovePair(int index);
};
