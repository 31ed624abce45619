/*
 * Reads or writes the kind byte first, because on reading it replaces mUsePolynomial and so
 * decides which mapper takes the bytes that follow; picking the mapper earlier would use the old
 * flag.
 */
#include "CPolynomialOrQuadraticMapper.h"

#include "CStreamData.h"
#include "LStream.h"

void CPolynomialOrQuadraticMapper::StreamSelf(const CStreamData& data) {
    LStream& stream = *data.mStream;
    if (data.mIsReading) {
        UInt8 kind = 0;
        stream.ReadBlock(&kind, 1);
        mUsePolynomial = kind != 0;
    } else {
        const UInt8 kind = mUsePolynomial ? 1 : 0;
        stream.WriteBlock(&kind, 1);
    }
    CStreamable& selected = mUsePolynomial ? static_cast<CStreamable&>(mPolynomial) : mQuadratic;
    if (data.mIsReading) {
        selected.StreamIn(stream, false);
    } else {
        selected.StreamOut(stream, false);
    }
}
