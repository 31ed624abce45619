/*
 * Codes a row as control bytes, each followed by literal bytes or by one byte to repeat. Pack and
 * Unpack agree on the same limits of 128 bytes to a code, and Unpack checks both buffers before
 * each copy.
 */
#include "PackBits.h"

#include <algorithm>
#include <cstring>

namespace PackBits {

void Pack(const UInt8* data, size_t count, std::vector<UInt8>& out) {
    size_t i = 0;
    while (i < count) {
        // A run of at least 3 equal bytes is worth a repeat code.
        size_t run = 1;
        while (i + run < count && run < 128 && data[i + run] == data[i]) ++run;
        if (run >= 3) {
            // A run of 3 is stored as 254, which is -2 as a signed byte, and a run of 128 as 129,
            // or -127. The value -128 is not produced.
            out.push_back(UInt8(257 - run));
            out.push_back(data[i]);
            i += run;
            continue;
        }
        // Literal bytes up to the next run of 3 or the 128-byte limit.
        size_t start = i;
        size_t len = 0;
        while (i < count && len < 128) {
            if (i + 2 < count && data[i] == data[i + 1] && data[i] == data[i + 2]) break;
            ++i;
            ++len;
        }
        // At least one byte was taken, because a run of 3 at the start went to the branch above.
        out.push_back(UInt8(len - 1));
        out.insert(out.end(), data + start, data + start + len);
    }
}

void Unpack(const UInt8* packed, size_t packedSize, UInt8* out, size_t count) {
    size_t in = 0;
    size_t done = 0;
    while (done < count) {
        if (in >= packedSize) throw PictFormatError("packed row ends early");
        const SInt8 code = SInt8(packed[in++]);
        if (code >= 0) {
            const size_t n = size_t(code) + 1;
            if (in + n > packedSize || done + n > count) throw PictFormatError("packed row overruns");
            std::memcpy(out + done, packed + in, n);
            in += n;
            done += n;
        } else if (code != -128) {
            // Code -2 repeats the next byte 3 times. Code -128 carries no data and is passed over.
            const size_t n = size_t(1 - code);
            if (in >= packedSize || done + n > count) throw PictFormatError("packed row overruns");
            std::fill(out + done, out + done + n, packed[in++]);
            done += n;
        }
    }
}

}  // namespace PackBits
