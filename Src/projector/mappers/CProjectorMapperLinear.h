// The projective (perspective) mapper fixed by the four corner pairs: a
// keystoned projection maps exactly, with two divisions per sample.
#pragma once

#include "CProjectorMapperBase.h"
#include "ProjectiveMapping.h"

class CProjectorMapperLinear : public CProjectorMapperBase {
public:
    CProjectorMapperLinear() = default;
    CProjectorMapperLinear(const CProjectorMapperLinear&) = default;
    CProjectorMapperLinear& operator=(const CProjectorMapperLinear&) = default;

    void StreamSelf(const CStreamData& data) override;

    // Computes the matrix once per load of pairs (nothing to do when not valid
    // or already finalized). Corners with three on one line or two equal give
    // no mapping: the answer is false and the mapper is no longer valid.
    bool FinalizeMapping() override;
    // The inverse projective mapping of the corners.
    std::unique_ptr<CProjectorMapperBase> Reverse() const override;

    using CProjectorMapperBase::ConvertToScreenCoords;
    void ConvertToScreenCoords(double& x, double& y) const override;

    ProjectiveMapping::Matrix mMatrix = {};
};
