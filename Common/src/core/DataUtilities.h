// Byte-order conversion of packed structures from a short layout text, and
// hexadecimal and escaped views of bytes.
//
// Layout: items of an optional decimal count (default 1) and a letter:
// c 1 byte (skipped), s 16-bit, i 32-bit, f float, d double; e.g. "4s2c2s".
// A count of 0 skips its item; an unknown letter moves over no bytes.
#pragma once

#include <cstddef>
#include <string>

#include "ToolboxTypes.h"

void SwapHostStructToBig(char* data, const char* layout);
void SwapBigStructToHost(char* data, const char* layout);

// '0'-'9', 'A'-'F', 'a'-'f' give their value; anything else gives 0.
int ValueOfHexDigit(char c);
// Byte i from the characters 2i and 2i + 1. The text may be shorter than
// 2n characters: past its end, digits count as 0. A nil output is a failed
// assertion (logged) and writes nothing.
void HexStringToData(const char* hex, void* bytes, size_t n);
// Two upper-case digits per byte.
std::string HexStringFromData(const void* data, size_t n);
// Printable bytes as they are; \n, \r, \t; anything else as \xHH.
std::string EscapeStringFromData(const void* data, size_t n);
// Nothing for n <= 0.
void ZeroMem(void* p, SInt64 n);
