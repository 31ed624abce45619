// Reading the firmware images' hexadecimal text records, and the busy wait
// that paces the boot blocks.
#pragma once

#include "ToolboxTypes.h"

namespace DSPText {

// Busy-waits that many ticks.
void Dwell(SInt32 ticks);
// Hexadecimal digits read from text at *position, which they advance; a
// character that is no digit reads by the upper-case rule (its code less 55).
UInt8 NextDigit(const char* text, SInt32* position);
UInt8 NextByte(const char* text, SInt32* position);
UInt16 NextWord(const char* text, SInt32* position);
// True at a line that starts with ':'; otherwise skips to the next such line,
// false when the text ends first.
bool GoToLineStart(const char* text, SInt32* position, SInt32 size);
// A load address as the board's memory map places it.
UInt16 MapAddress(UInt16 address);
// The record at position is whole and hexadecimal, and its bytes with its
// checksum byte add up to zero.
bool RecordIsSound(const char* text, SInt32 position, SInt32 size);

}  // namespace DSPText
