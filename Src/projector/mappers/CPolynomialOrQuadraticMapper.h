// The board-to-screen mapping in use: a quadratic and a polynomial mapper
// with a flag for the one in use. Only the selected one is stored; the other
// keeps its contents.
#pragma once

#include "CPolynomialMapper.h"
#include "CQuadraticMapper.h"

class CPolynomialOrQuadraticMapper : public CStreamable {
public:
    CPolynomialOrQuadraticMapper() = default;
    CPolynomialOrQuadraticMapper(const CPolynomialOrQuadraticMapper&) = default;
    CPolynomialOrQuadraticMapper& operator=(const CPolynomialOrQuadraticMapper&) = default;
    ~CPolynomialOrQuadraticMapper() override = default;

    // The kind byte, then the selected mapper as a nested object without length.
    void StreamSelf(const CStreamData& data) override;

    // The mapper the flag selects.
    CProjectorMapperBase& Chosen() {
        return mUsePolynomial ? static_cast<CProjectorMapperBase&>(mPolynomial) : mQuadratic;
    }
    const CProjectorMapperBase& Chosen() const {
        return mUsePolynomial ? static_cast<const CProjectorMapperBase&>(mPolynomial) : mQuadratic;
    }

    bool mUsePolynomial = false;
    CQuadraticMapper mQuadratic;
    CPolynomialMapper mPolynomial;
};
