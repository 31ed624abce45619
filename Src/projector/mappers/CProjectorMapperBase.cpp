/*
 * Gives the mappers their whole-pixel conversions and the pieces of their stream format. The
 * integer conversions pass through the derived class's conversion on doubles and round once, at
 * the end. Point arrays travel at full size whatever the pair count, so the fields after them
 * stand at fixed distances.
 */
#include "CProjectorMapperBase.h"

#include <algorithm>
#include <utility>

#include "BigEndian.h"
#include "LStream.h"
#include "MapperRounding.h"

void CProjectorMapperBase::InitializeSelf() {
    mFinalized = false;
    mValid = false;
}

void CProjectorMapperBase::ConvertToScreenCoords(SInt32& x, SInt32& y) const {
    double sx = x, sy = y;
    ConvertToScreenCoords(sx, sy);
    x = MapperRounding::ToPixel(sx);
    y = MapperRounding::ToPixel(sy);
}

void CProjectorMapperBase::ConvertToScreenCoords(long& x, long& y) const {
    double sx = double(x), sy = double(y);
    ConvertToScreenCoords(sx, sy);
    x = MapperRounding::ToPixel(sx);
    y = MapperRounding::ToPixel(sy);
}

// ToPixel has already brought both results into the 32-bit range, so narrowing them from long
// loses nothing.
void CProjectorMapperBase::ConvertToScreenCoords(SPoint32& p) const {
    long h = p.h, v = p.v;
    ConvertToScreenCoords(h, v);
    p.h = SInt32(h);
    p.v = SInt32(v);
}

int CProjectorMapperBase::PairCount() const { return std::clamp<int>(mNumPoints, 0, kMaxPoints); }

void CProjectorMapperBase::WritePoints(LStream& stream, const SPoint32 (&points)[kMaxPoints]) {
    UInt8 bytes[kPointArrayBytes];
    for (int i = 0; i < kMaxPoints; ++i) {
        LittleEndian::Write32(bytes + 8 * i, UInt32(points[i].h));
        LittleEndian::Write32(bytes + 8 * i + 4, UInt32(points[i].v));
    }
    SInt32 count = kPointArrayBytes;
    stream.PutBytes(bytes, count);
}

void CProjectorMapperBase::ReadPoints(LStream& stream, SPoint32 (&points)[kMaxPoints]) {
    UInt8 bytes[kPointArrayBytes];
    const SInt32 count = stream.ReadData(bytes, kPointArrayBytes);
    // Only whole points are taken: if 20 bytes arrive, points 0 and 1 are replaced and the others
    // keep their former values.
    for (int i = 0; i < kMaxPoints && 8 * (i + 1) <= count; ++i) {
        points[i].h = SInt32(LittleEndian::Read32(bytes + 8 * i));
        points[i].v = SInt32(LittleEndian::Read32(bytes + 8 * i + 4));
    }
}

void CProjectorMapperBase::WriteFlag(LStream& stream, bool flag) {
    const UInt8 byte = flag ? 1 : 0;
    stream.WriteBlock(&byte, 1);
}

bool CProjectorMapperBase::ReadFlag(LStream& stream) {
    UInt8 byte = 0;
    stream.ReadBlock(&byte, 1);
    return byte != 0;
}

void CProjectorMapperBase::WritePointCount(LStream& stream) const {
    UInt8 bytes[4];
    BigEndian::Write32(bytes, UInt32(mNumPoints));
    stream.WriteBlock(bytes, 4);
}

void CProjectorMapperBase::ReadPointCount(LStream& stream) {
    UInt8 bytes[4];
    stream.ReadBlock(bytes, 4);
    mNumPoints = SInt32(BigEndian::Read32(bytes));
    // A stored 30 becomes 22 and a stored -1 becomes 0. Since this clears mValid, the valid flag
    // must be read before the count; read afterwards, it would overwrite the verdict.
    if (mNumPoints != PairCount()) {
        mNumPoints = PairCount();
        mValid = false;
    }
}
