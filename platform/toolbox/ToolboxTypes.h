// Basic types of the Toolbox, as the system's code uses them: four-character
// codes, 16-bit rectangles and points, 32-bit image coordinates, 16-bit
// colours, length-prefixed strings and the error codes callers test.
#pragma once

#include <cstdint>

using UInt8 = std::uint8_t;
using SInt8 = std::int8_t;
using UInt16 = std::uint16_t;
using SInt16 = std::int16_t;
using UInt32 = std::uint32_t;
using SInt32 = std::int32_t;
using UInt64 = std::uint64_t;
using SInt64 = std::int64_t;
using Boolean = bool;

using OSType = std::uint32_t;
using FourCharCode = OSType;
using ResType = OSType;
using FlavorType = OSType;
using ClassIDT = OSType;
using PaneIDT = SInt32;
using MessageT = SInt32;
using CommandT = SInt32;
using ResIDT = SInt16;
using OSErr = SInt16;
using OSStatus = SInt32;
using ExceptionCode = SInt32;
using Fixed = SInt32;

// A four-character code with the first character in the most significant byte:
// FourCC("Prog") == 1349676903.
constexpr OSType FourCC(const char (&code)[5]) {
    return (OSType(UInt8(code[0])) << 24) | (OSType(UInt8(code[1])) << 16) | (OSType(UInt8(code[2])) << 8) |
           OSType(UInt8(code[3]));
}

// 16.16 fixed-point numbers.
constexpr Fixed Long2Fix(SInt32 value) { return Fixed(UInt32(value) << 16); }

// Rect is {top, left, bottom, right}; right and bottom are exclusive.
struct Rect {
    SInt16 top = 0;
    SInt16 left = 0;
    SInt16 bottom = 0;
    SInt16 right = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

// Point is {v, h}: vertical first.
struct Point {
    SInt16 v = 0;
    SInt16 h = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// 32-bit image coordinates; SRect32 is {left, top, right, bottom}.
struct SPoint32 {
    SInt32 h = 0;
    SInt32 v = 0;
    friend bool operator==(const SPoint32&, const SPoint32&) = default;
};

struct SRect32 {
    SInt32 left = 0;
    SInt32 top = 0;
    SInt32 right = 0;
    SInt32 bottom = 0;
    friend bool operator==(const SRect32&, const SRect32&) = default;
};

struct SDimension16 {
    SInt16 width = 0;
    SInt16 height = 0;
    friend bool operator==(const SDimension16&, const SDimension16&) = default;
};

struct SDimension32 {
    SInt32 width = 0;
    SInt32 height = 0;
    friend bool operator==(const SDimension32&, const SDimension32&) = default;
};

struct RGBColor {
    UInt16 red = 0;
    UInt16 green = 0;
    UInt16 blue = 0;
    friend bool operator==(const RGBColor&, const RGBColor&) = default;
};

// Length byte first, then up to 255 bytes of Mac OS Roman text.
using Str255 = unsigned char[256];
using Str63 = unsigned char[64];
using Str31 = unsigned char[32];
using StringPtr = unsigned char*;
using ConstStringPtr = const unsigned char*;

// Result codes that callers test by value. Plain constants, not an enum, so
// "ok ? noErr : err" stays one type.
constexpr OSErr noErr = 0;
constexpr OSErr unimpErr = -4;
constexpr OSErr dskFulErr = -34;
constexpr OSErr ioErr = -36;
constexpr OSErr fnOpnErr = -38;
constexpr OSErr eofErr = -39;
constexpr OSErr fnfErr = -43;
constexpr OSErr vLckdErr = -46;
constexpr OSErr fBsyErr = -47;
constexpr OSErr dupFNErr = -48;
constexpr OSErr opWrErr = -49;
constexpr OSErr paramErr = -50;
constexpr OSErr permErr = -54;
constexpr OSErr wrPermErr = -61;
constexpr OSErr memFullErr = -108;
constexpr OSErr nilHandleErr = -109;
constexpr OSErr dirNFErr = -120;
constexpr OSErr userCanceledErr = -128;
constexpr OSErr resNotFound = -192;
constexpr OSErr procNotFound = -600;
constexpr OSErr errOSAScriptError = -1753;
constexpr OSErr badDragFlavorErr = -1852;
constexpr OSErr cantGetFlavorErr = -1854;

constexpr OSStatus kGenericFailure = -1;
constexpr OSStatus kPropertyListMissingErr = -10;
constexpr OSStatus kSymbolNotFoundErr = -2802;
constexpr OSStatus coreFoundationUnknownErr = -4960;
constexpr OSStatus kScrapPromiseNotKeptErr = -4992;
constexpr OSStatus eventNotHandledErr = -9874;
constexpr OSStatus kPMNotImplemented = -30873;
constexpr OSStatus kIOReturnError = -536870212;

constexpr ExceptionCode err_NilPointer = ExceptionCode(FourCC("nilP"));
constexpr ExceptionCode err_AssertFailed = ExceptionCode(FourCC("asrt"));
constexpr ExceptionCode err_AlreadyReported = ExceptionCode(0xF0000000u);
