/*
 * Stores the corner pairs with their valid flag and derives the projective matrix from the first
 * four pairs. The matrix is not stored, so after a load FinalizeMapping has to run before a
 * conversion.
 */
#include "CProjectorMapperLinear.h"

#include "CStreamData.h"

void CProjectorMapperLinear::StreamSelf(const CStreamData& data) {
    LStream& stream = *data.mStream;
    if (data.mIsReading) {
        ReadPoints(stream, mBoardPoints);
        ReadPoints(stream, mScreenPoints);
        mValid = ReadFlag(stream);
        // The stream carries no count here, as the matrix takes just the four corners.
        mNumPoints = ProjectiveMapping::kCornerCount;
    } else {
        WritePoints(stream, mBoardPoints);
        WritePoints(stream, mScreenPoints);
        WriteFlag(stream, mValid);
    }
}

bool CProjectorMapperLinear::FinalizeMapping() {
    if (!mValid || mFinalized) return true;
    if (!ProjectiveMapping::FromCorners(mBoardPoints, mScreenPoints, mMatrix)) {
        mValid = false;
        return false;
    }
    mFinalized = true;
    return true;
}

std::unique_ptr<CProjectorMapperBase> CProjectorMapperLinear::Reverse() const {
    // Copies the pairs, the flags and the matrix; a quadratic mapper's grid is left behind.
    return ReversedCopy(*this);
}

void CProjectorMapperLinear::ConvertToScreenCoords(double& x, double& y) const {
    ProjectiveMapping::Apply(mMatrix, x, y);
}
