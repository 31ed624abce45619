/*
 * Converts between protocol data and program values: touch-pad bytes on the way in, sound and
 * strip LED digits on the way out.
 */
#include "TouchBoardWire.h"

#include <cctype>

#include "DataUtilities.h"

namespace {

// Bit 7 is ignored, since it carries a button: 0x40 gives -64 and 0x7F gives -1.
int SignExtend7(UInt8 bits) { return (bits & 0x40) ? int(bits & 0x7F) - 128 : int(bits & 0x7F); }

}  // namespace

namespace TouchWire {

UInt8 ByteWithReversedBits(UInt8 b) {
    UInt8 r = 0;
    for (int i = 0; i < 8; ++i)
        if (b & (1u << i)) r |= UInt8(0x80u >> i);
    return r;
}

STouchPadMotion DecodeTouchPad(UInt8 first, UInt8 second) {
    // The reversal must come first, as it moves the button from bit 0 to bit 7. A byte sent as
    // 0x03 becomes 0xC0: motion -64, button down.
    UInt8 r1 = ByteWithReversedBits(first);
    UInt8 r2 = ByteWithReversedBits(second);
    // The buttons are crossed: the first one travels in the second byte.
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
    const char c = soundData[0];
    if (!std::isxdigit(static_cast<unsigned char>(c))) return soundData;
    std::string variant = soundData;
    // Digits that have the bit already stay the same; "810000" becomes "C10000".
    variant[0] = "0123456789ABCDEF"[ValueOfHexDigit(c) | 4];
    return variant;
}

std::string StripLEDData(UInt16 word) {
    const UInt8 lowFirst[2] = {UInt8(word & 0xFF), UInt8(word >> 8)};
    return HexStringFromData(lowFirst, sizeof lowFirst);
}

std::string ShortStripLEDData(UInt16 word) {
    const UInt8 low = UInt8(word & 0xFF);
    return "00" + HexStringFromData(&low, 1);
}
