// Byte helpers for the settings tests: streaming an object out, reading one
// from bytes, and writing hand-made record streams.
#pragma once

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "CStreamable.h"
#include "LHandleStream.h"

using Bytes = std::vector<UInt8>;

inline Bytes StreamBytes(CStreamable& object) {
    LHandleStream stream;
    object.StreamOut(stream, false);
    Handle h = stream.GetDataHandle();
    const SInt32 size = h == nullptr ? 0 : GetHandleSize(h);
    return size == 0 ? Bytes() : Bytes(reinterpret_cast<UInt8*>(*h), reinterpret_cast<UInt8*>(*h) + size);
}

inline void ReadBytes(CStreamable& object, const Bytes& bytes) {
    LHandleStream stream;
    stream.WriteBlock(bytes.data(), SInt32(bytes.size()));
    stream.SetMarker(0, streamFrom_Start);
    object.StreamIn(stream, false);
}

// Builds a stream field by field, big-endian.
class ByteWriter {
public:
    ByteWriter& U8(UInt8 v) {
        mBytes.push_back(v);
        return *this;
    }
    ByteWriter& Bool(bool v) { return U8(v ? 1 : 0); }
    ByteWriter& I16(SInt16 v) { return U8(UInt8(UInt16(v) >> 8)).U8(UInt8(v)); }
    ByteWriter& I32(SInt32 v) { return I16(SInt16(UInt32(v) >> 16)).I16(SInt16(v)); }
    ByteWriter& Double(double v) {
        UInt64 bits = 0;
        std::memcpy(&bits, &v, 8);
        return I32(SInt32(bits >> 32)).I32(SInt32(bits));
    }
    ByteWriter& Color(UInt16 r, UInt16 g, UInt16 b) { return I16(SInt16(r)).I16(SInt16(g)).I16(SInt16(b)); }
    // A CString object: version 1, count and bytes.
    ByteWriter& Text(const std::string& text) {
        I32(1).I32(SInt32(text.size()));
        for (char c : text) U8(UInt8(c));
        return *this;
    }
    // An empty file reference: version 1 and alias size 0.
    ByteWriter& NoFile() { return I32(1).I32(0); }
    ByteWriter& Append(const Bytes& more) {
        mBytes.insert(mBytes.end(), more.begin(), more.end());
        return *this;
    }
    const Bytes& Get() const { return mBytes; }

private:
    Bytes mBytes;
};

inline Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
