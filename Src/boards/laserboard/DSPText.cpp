/*
 * Decodes colon-led hexadecimal records in place. The readers share one caller-owned position and
 * each moves it past what it consumed: words are built from bytes, bytes from digits. They test
 * neither bounds nor digits, so a record should pass RecordIsSound before its fields are read.
 * Dwell is separate and only spins on the tick counter.
 */
#include "DSPText.h"

#include <cctype>

#include "Ticks.h"

namespace {

// The signed difference survives the counter's wrap: at 0xFFFFFFFE with tick 5 it is -7, so not
// yet due.
bool Due(UInt32 tick) { return SInt32(TickCount() - tick) >= 0; }

}  // namespace

namespace DSPText {

void Dwell(SInt32 ticks) {
    const UInt32 until = TickCount() + UInt32(ticks);
    while (!Due(until)) {
    }
}

UInt8 NextDigit(const char* text, SInt32* position) {
    const unsigned char c = static_cast<unsigned char>(text[(*position)++]);
    if (c >= '0' && c <= '9') return UInt8(c - '0');
    if (c >= 'a' && c <= 'f') return UInt8(c - 'a' + 10);
    return UInt8(c - 55);
}

UInt8 NextByte(const char* text, SInt32* position) {
    // Read in its own statement, because operand order within one expression is unspecified.
    const UInt8 high = NextDigit(text, position);
    return UInt8((high << 4) | NextDigit(text, position));
}

UInt16 NextWord(const char* text, SInt32* position) {
    const UInt8 high = NextByte(text, position);
    return UInt16((high << 8) | NextByte(text, position));
}

bool GoToLineStart(const char* text, SInt32* position, SInt32 size) {
    while (*position < size) {
        if (text[*position] == ':') return true;
        while (*position < size && text[*position] != '\r' && text[*position] != '\n') ++*position;
        while (*position < size && (text[*position] == '\r' || text[*position] == '\n')) ++*position;
    }
    return false;
}

// 0x0100 becomes 0x8100 and 0xF100 becomes 0xF900; 0x8000 to 0xF0FF stay.
UInt16 MapAddress(UInt16 address) {
    if (address < 0x8000) return UInt16(address + 0x8000);
    if (address >= 0xF100) return UInt16(address + 0x800);
    return address;
}

bool RecordIsSound(const char* text, SInt32 position, SInt32 size) {
    auto hex = [&](SInt32 at, SInt32 digits) {
        if (at + digits > size) return false;
        for (SInt32 i = 0; i < digits; ++i)
            if (!std::isxdigit(static_cast<unsigned char>(text[at + i]))) return false;
        return true;
    };
    SInt32 at = position + 1;
    if (!hex(at, 2)) return false;
    const UInt8 count = NextByte(text, &at);
    // Address, type, data and checksum.
    if (!hex(at, 2 * (SInt32(count) + 4))) return false;
    UInt8 sum = count;
    for (int i = 0; i < 3 + count + 1; ++i) sum = UInt8(sum + NextByte(text, &at));
    return sum == 0;
}

}  // namespace DSPText
