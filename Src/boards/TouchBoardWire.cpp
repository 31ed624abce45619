/*
 * Converts between plain values and the touch board's wire forms: reversed motion bytes become
 * signed steps and flags, and sounds and LED words become hex text. No function keeps state, so
 * calls may come in any order.
 */
#include "TouchBoardWire.h"

namespace {

const char kHexDigits[] = "0123456789ABCDEF";

void AppendHexByte(std::string& out, UInt8 b) {
    out += kHexDigits[b >> 4];
    out += kHexDigits[b & 0x0F];
}

// Seven-bit two's complement: 0x3F is 63, 0x40 is -64, 0x7F is -1. Bit 7 is ignored, as
// DecodeTouchPad reads it as a flag.
int SignExtend7(UInt8 bits) { return (bits & 0x40) ? int(bits & 0x7F) - 128 : int(bits & 0x7F); }

}  // namespace

namespace TouchWire {

UInt8 ByteWithReversedBits(UInt8 b) {
    UInt8 r = 0;
    // Bit i moves to bit 7 - i, so 0x06 becomes 0x60.
    for (int i = 0; i < 8; ++i)
        if (b & (1u << i)) r |= UInt8(0x80u >> i);
    return r;
}

STouchPadMotion DecodeTouchPad(UInt8 first, UInt8 second) {
    UInt8 r1 = ByteWithReversedBits(first);
    UInt8 r2 = ByteWithReversedBits(second);
    // The flags are crossed: the second byte's comes first.
    return {SignExtend7(r1), SignExtend7(r2), (r2 & 0x80) != 0, (r1 & 0x80) != 0};
}

}  // namespace TouchWire

std::string GetSoundString(int n) {
    static const char* const kSounds[16] = {
        "810000", "012010", "03209020504010", "03201020504090", "012030", "0320B020704030", "032030207040B0", "C10100",
        "81FFD0", "8101F0", "81FFF0",         "010100",         "0140D0", "0101F0",         "0120F0",         "C10100",
    };
    if (n < 0 || n > 15) n = kSoundDoNothing;
    return kSounds[n];
}

std::string EraserSoundVariant(const std::string& soundData) {
    if (soundData.empty()) return soundData;
    char c = soundData[0];
    int digit = (c >= '0' && c <= '9')   ? c - '0'
                : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                                         : -1;
    if (digit < 0) return soundData;
    std::string variant = soundData;
    // Setting bit 2 keeps the digit within 15: "810000" becomes "C10000".
    variant[0] = kHexDigits[digit | 4];
    return variant;
}

// Low byte first: 0x1234 gives "3412".
std::string StripLEDData(UInt16 word) {
    std::string out;
    AppendHexByte(out, UInt8(word & 0xFF));
    AppendHexByte(out, UInt8(word >> 8));
    return out;
}

// The high byte is dropped: 0x1234 gives "0034".
std::string ShortStripLEDData(UInt16 word) {
    std::string out = "00";
    AppendHexByte(out, UInt8(word & 0xFF));
    return out;
}
