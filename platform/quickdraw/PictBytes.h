// Big-endian byte buffers for picture data: a writer that appends and a reader
// that checks every read against what remains (pictures come from files, the
// clipboard and drags, so their counts are untrusted).
#pragma once

#include <cstddef>
#include <stdexcept>
#include <vector>

#include "ToolboxTypes.h"

// Appends values high byte first. Rectangles go out as top, left, bottom, right and points as
// vertical before horizontal, the order in which PictReader takes them back.
class PictWriter {
public:
    void Put8(UInt8 v) { mBytes.push_back(v); }
    void Put16(UInt16 v) {
        Put8(UInt8(v >> 8));
        Put8(UInt8(v));
    }
    void Put32(UInt32 v) {
        Put16(UInt16(v >> 16));
        Put16(UInt16(v));
    }
    void PutRect(const Rect& r) {
        Put16(UInt16(r.top));
        Put16(UInt16(r.left));
        Put16(UInt16(r.bottom));
        Put16(UInt16(r.right));
    }
    void PutPoint(Point p) {
        Put16(UInt16(p.v));
        Put16(UInt16(p.h));
    }
    void PutColor(const RGBColor& c) {
        Put16(c.red);
        Put16(c.green);
        Put16(c.blue);
    }
    void PutBytes(const UInt8* p, size_t n) { mBytes.insert(mBytes.end(), p, p + n); }
    void PadToEven() {
        if (mBytes.size() % 2 != 0) Put8(0);
    }
    // Overwrites two bytes already written, for a value known only later, so at + 1 must be below
    // Size().
    void Patch16(size_t at, UInt16 v) {
        mBytes[at] = UInt8(v >> 8);
        mBytes[at + 1] = UInt8(v);
    }
    size_t Size() const { return mBytes.size(); }
    std::vector<UInt8>& Bytes() { return mBytes; }

private:
    std::vector<UInt8> mBytes;
};

// Thrown when picture data ends early or holds an impossible count.
class PictFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the caller's bytes in place, so they must outlive the reader and the pointers GetBytes
// hands out. The position moves only after Need has passed, which keeps it from going beyond the
// size.
class PictReader {
public:
    PictReader(const UInt8* data, size_t size) : mData(data), mSize(size) {}

    size_t Position() const { return mPos; }
    size_t Remaining() const { return mSize - mPos; }
    void Need(size_t n) const {
        // Comparing with what remains, not adding to the position, keeps a huge count from
        // wrapping round.
        if (n > Remaining()) throw PictFormatError("picture data ends early");
    }
    UInt8 Get8() {
        Need(1);
        return mData[mPos++];
    }
    UInt16 Get16() {
        Need(2);
        const UInt16 v = UInt16((mData[mPos] << 8) | mData[mPos + 1]);
        mPos += 2;
        return v;
    }
    SInt16 GetS16() { return SInt16(Get16()); }
    UInt32 Get32() {
        // Read in a statement of its own, since the order of two reads within one expression is
        // not fixed.
        const UInt32 hi = Get16();
        return (hi << 16) | Get16();
    }
    Rect GetRect() {
        Rect r;
        r.top = GetS16();
        r.left = GetS16();
        r.bottom = GetS16();
        r.right = GetS16();
        return r;
    }
    Point GetPoint() {
        Point p;
        p.v = GetS16();
        p.h = GetS16();
        return p;
    }
    const UInt8* GetBytes(size_t n) {
        Need(n);
        const UInt8* p = mData + mPos;
        mPos += n;
        return p;
    }
    void Skip(size_t n) { GetBytes(n); }
    void AlignEven() {
        // Evenness counts from the start of the reader's data. At the very end nothing is skipped,
        // and the next read throws.
        if (mPos % 2 != 0 && Remaining() > 0) ++mPos;
    }

private:
    const UInt8* mData;
    size_t mSize;
    size_t mPos = 0;
};
