#include "ascii85s.h"

#include <cstring>
#include <istream>
#include <memory>
#include <ostream>

#include "ToolboxTypes.h"

namespace {

constexpr std::streamsize kChunk = 64 * 1024;  // a multiple of four

// The two-character text of every number below 85 * 85.
struct DigitPairs {
    char pairs[85 * 85][2];
    DigitPairs() {
        for (unsigned n = 0; n < 85 * 85; ++n) {
            pairs[n][0] = char(n / 85 + '!');
            pairs[n][1] = char(n % 85 + '!');
        }
    }
};

void WriteDigits(UInt32 value, char* digits) {
    static const DigitPairs sDigitPairs;
    // Two halves and a table of pairs: three divisions in place of five, and
    // they do not all wait on each other.
    const UInt32 high = value / (85u * 85 * 85);
    const UInt32 low = value % (85u * 85 * 85);
    std::memcpy(digits, sDigitPairs.pairs[high], 2);
    digits[2] = char(low / (85u * 85) + '!');
    std::memcpy(digits + 3, sDigitPairs.pairs[low % (85u * 85)], 2);
}

}  // namespace

void ascii85s(std::istream& in, std::ostream& out) {
    static_assert(kChunk % 4 == 0);
    const std::unique_ptr<char[]> inputBuffer(new char[kChunk]);
    // Worst case per group of four: five characters and a line end.
    const std::unique_ptr<char[]> outputBuffer(new char[kChunk / 4 * 6]);
    char* const input = inputBuffer.get();
    char* const output = outputBuffer.get();
    unsigned lineCount = 0;

    std::streamsize leftOver = 0;
    while (in) {
        in.read(input, kChunk);
        const std::streamsize got = in.gcount();
        const std::streamsize whole = got - got % 4;
        char* put = output;
        for (std::streamsize at = 0; at < whole; at += 4) {
            const auto* bytes = reinterpret_cast<const unsigned char*>(input + at);
            const UInt32 value = UInt32(bytes[0]) << 24 | UInt32(bytes[1]) << 16 | UInt32(bytes[2]) << 8 | bytes[3];
            if (value == 0) {
                // A "z" counts one and never breaks the line itself.
                *put++ = 'z';
                lineCount += 1;
                continue;
            }
            WriteDigits(value, put);
            put += 5;
            lineCount += 4;
            if (lineCount >= 80) {
                *put++ = '\r';
                lineCount = 0;
            }
        }
        out.write(output, put - output);
        leftOver = got - whole;
        if (leftOver != 0) {
            // Only the last read comes up short, so this is the final group.
            const auto* bytes = reinterpret_cast<const unsigned char*>(input + whole);
            UInt32 value = 0;
            for (std::streamsize i = 0; i < 4; ++i) value = value << 8 | (i < leftOver ? bytes[i] : 0u);
            char digits[5];
            WriteDigits(value, digits);
            out.write(digits, leftOver + 1);
        }
    }
    out << "~>";
}
