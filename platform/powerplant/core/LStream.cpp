/*
 * Turns typed values into big-endian bytes and back, on top of the PutBytes and GetBytes that a
 * derived stream supplies. The operators go through PutBig and GetBig, and those through
 * WriteBlock and ReadBlock, so a failed or short transfer throws from any of them. The shared
 * state is the marker and the length. Nothing here advances the marker after a transfer: that is
 * left to PutBytes and GetBytes.
 */
#include "LStream.h"

#include <algorithm>

#include "BigEndian.h"

LStream::~LStream() = default;

void LStream::SetMarker(SInt32 offset, EStreamFrom from) {
    SInt64 marker = offset;
    if (from == streamFrom_End) {
        // With a length of 100, an offset of 10 gives 90, and one of 120 gives -20, which the
        // clamp below turns into 0. The sums are 64-bit so that they cannot overflow before it.
        marker = SInt64(GetLength()) - offset;
    } else if (from == streamFrom_Marker) {
        marker = SInt64(GetMarker()) + offset;
    }
    mMarker = SInt32(std::clamp<SInt64>(marker, 0, GetLength()));
}

void LStream::SetLength(SInt32 length) {
    mLength = std::max<SInt32>(length, 0);
    // Shrinking pulls the marker back to the new end; growing leaves it where it is.
    if (mMarker > mLength) mMarker = mLength;
}

void LStream::WriteBlock(const void* buffer, SInt32 count) {
    SInt32 moved = count;
    ExceptionCode err = PutBytes(buffer, moved);
    // A transfer that reports success but moved fewer bytes counts as the end of the file.
    if (err == noErr && moved != count) err = ExceptionCode(eofErr);
    if (err != noErr) Throw_(err);
}

void LStream::ReadBlock(void* buffer, SInt32 count) {
    SInt32 moved = count;
    ExceptionCode err = GetBytes(buffer, moved);
    if (err == noErr && moved != count) err = ExceptionCode(eofErr);
    if (err != noErr) Throw_(err);
}

SInt32 LStream::WriteData(const void* buffer, SInt32 count) {
    // The error code is dropped; the count, rewritten by reference, is the caller's only sign of a
    // short transfer.
    PutBytes(buffer, count);
    return count;
}

SInt32 LStream::ReadData(void* buffer, SInt32 count) {
    GetBytes(buffer, count);
    return count;
}

SInt32 LStream::WritePString(ConstStringPtr string) {
    // The length byte counts too: a string of 3 characters takes 4 bytes, an empty one 1.
    SInt32 count = SInt32(string[0]) + 1;
    WriteBlock(string, count);
    return count;
}

SInt32 LStream::ReadPString(Str255 outString) {
    UInt8 length = 0;
    ReadBlock(&length, 1);
    ReadBlock(outString + 1, length);
    // Set only once the text has arrived, so a throw above leaves the old length byte in place.
    outString[0] = length;
    return SInt32(length) + 1;
}

namespace {

// Signed values come in cast to the unsigned type of the same width, and floating-point ones as
// their bit pattern, so one byte-order routine serves them all without rounding.
template <typename U>
void PutBig(LStream& stream, U value) {
    UInt8 bytes[sizeof(U)];
    BigEndian::Store(bytes, value);
    stream.WriteBlock(bytes, sizeof(U));
}

template <typename U>
U GetBig(LStream& stream) {
    UInt8 bytes[sizeof(U)];
    stream.ReadBlock(bytes, sizeof(U));
    return BigEndian::Load<U>(bytes);
}

}  // namespace

LStream& LStream::operator<<(bool value) {
    PutBig<UInt8>(*this, value ? 1 : 0);
    return *this;
}
LStream& LStream::operator<<(SInt8 value) {
    PutBig<UInt8>(*this, UInt8(value));
    return *this;
}
LStream& LStream::operator<<(UInt8 value) {
    PutBig<UInt8>(*this, value);
    return *this;
}
LStream& LStream::operator<<(SInt16 value) {
    PutBig<UInt16>(*this, UInt16(value));
    return *this;
}
LStream& LStream::operator<<(UInt16 value) {
    PutBig<UInt16>(*this, value);
    return *this;
}
LStream& LStream::operator<<(SInt32 value) {
    PutBig<UInt32>(*this, UInt32(value));
    return *this;
}
LStream& LStream::operator<<(UInt32 value) {
    PutBig<UInt32>(*this, value);
    return *this;
}
LStream& LStream::operator<<(SInt64 value) {
    PutBig<UInt64>(*this, UInt64(value));
    return *this;
}
LStream& LStream::operator<<(UInt64 value) {
    PutBig<UInt64>(*this, value);
    return *this;
}
LStream& LStream::operator<<(float value) {
    PutBig<UInt32>(*this, std::bit_cast<UInt32>(value));
    return *this;
}
LStream& LStream::operator<<(double value) {
    PutBig<UInt64>(*this, std::bit_cast<UInt64>(value));
    return *this;
}
LStream& LStream::operator<<(const Rect& value) {
    // Top before left, and v before h in a Point: the reading operators must keep the same order.
    return *this << value.top << value.left << value.bottom << value.right;
}
LStream& LStream::operator<<(const Point& value) { return *this << value.v << value.h; }

LStream& LStream::operator>>(bool& value) {
    value = GetBig<UInt8>(*this) != 0;
    return *this;
}
LStream& LStream::operator>>(SInt8& value) {
    value = SInt8(GetBig<UInt8>(*this));
    return *this;
}
LStream& LStream::operator>>(UInt8& value) {
    value = GetBig<UInt8>(*this);
    return *this;
}
LStream& LStream::operator>>(SInt16& value) {
    // The cast back restores the sign: bytes FF FE load as 0xFFFE and become -2.
    value = SInt16(GetBig<UInt16>(*this));
    return *this;
}
LStream& LStream::operator>>(UInt16& value) {
    value = GetBig<UInt16>(*this);
    return *this;
}
LStream& LStream::operator>>(SInt32& value) {
    value = SInt32(GetBig<UInt32>(*this));
    return *this;
}
LStream& LStream::operator>>(UInt32& value) {
    value = GetBig<UInt32>(*this);
    return *this;
}
LStream& LStream::operator>>(SInt64& value) {
    value = SInt64(GetBig<UInt64>(*this));
    return *this;
}
LStream& LStream::operator>>(UInt64& value) {
    value = GetBig<UInt64>(*this);
    return *this;
}
LStream& LStream::operator>>(float& value) {
    value = std::bit_cast<float>(GetBig<UInt32>(*this));
    return *this;
}
LStream& LStream::operator>>(double& value) {
    value = std::bit_cast<double>(GetBig<UInt64>(*this));
    return *this;
}
// If the stream ends midway this throws with the earlier edges already overwritten.
LStream& LStream::operator>>(Rect& value) { return *this >> value.top >> value.left >> value.bottom >> value.right; }
LStream& LStream::operator>>(Point& value) { return *this >> value.v >> value.h; }
