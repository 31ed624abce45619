// What the fuzz entry points for streams share: a stream over the input's
// bytes, and reading an object from it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "LException.h"
#include "LHandleStream.h"

namespace Fuzz {

// A stream over a copy of the bytes, positioned at their start.
class InputStream : public LHandleStream {
public:
    InputStream(const std::uint8_t* data, std::size_t size) : LHandleStream(Copy(data, size)) {}

private:
    static Handle Copy(const std::uint8_t* data, std::size_t size) {
        Handle h = NewHandle(SInt32(size));
        if (size > 0) std::memcpy(*h, data, size);
        return h;
    }
};

// Reads a fresh object from the bytes; what reads is written out again. A
// refused stream is a clear error (an LException); anything else is a finding.
template <class Streamable>
void ReadAndWriteBack(const std::uint8_t* data, std::size_t size) {
    InputStream stream(data, size);
    Streamable object;
    try {
        object.StreamIn(stream, false);
    } catch (const LException&) {
        return;
    }
    LHandleStream out;
    object.StreamOut(out, false);
}

}  // namespace Fuzz
