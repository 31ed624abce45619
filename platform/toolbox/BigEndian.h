// Reading and writing numbers at unaligned byte addresses in a fixed byte
// order. Stored data is big-endian; a few records inside it (the mapper's
// point arrays, soft-key tables) are little-endian, so both orders are named
// explicitly and nothing swaps "whatever the host is".
#pragma once

#include <bit>
#include <cstring>
#include <type_traits>

#include "ToolboxTypes.h"

namespace ByteOrderDetail {

// The compiler's byte swap is one instruction; a loop of shifts is not always seen as one, and the
// samples of a document (tens of millions of fields) pass through here.
template <typename T>
constexpr T Reverse(T value) {
    static_assert(std::is_unsigned_v<T>);
    if constexpr (sizeof(T) == 1) {
        return value;
    } else if constexpr (sizeof(T) == 2) {
        return __builtin_bswap16(value);
    } else if constexpr (sizeof(T) == 4) {
        return __builtin_bswap32(value);
    } else {
        static_assert(sizeof(T) == 8);
        return __builtin_bswap64(value);
    }
}

// The calls of one byte order; BigEndian and LittleEndian name the two.
template <std::endian Order>
struct Codec {
    template <typename T>
    static constexpr T Convert(T value) {
        return std::endian::native == Order ? value : Reverse(value);
    }
    template <typename T>
    static T Load(const UInt8* p) {
        T value;
        std::memcpy(&value, p, sizeof(T));
        return Convert(value);
    }
    template <typename T>
    static void Store(UInt8* p, T value) {
        value = Convert(value);
        std::memcpy(p, &value, sizeof(T));
    }

    static UInt16 Read16(const UInt8* p) { return Load<UInt16>(p); }
    static UInt32 Read32(const UInt8* p) { return Load<UInt32>(p); }
    static UInt64 Read64(const UInt8* p) { return Load<UInt64>(p); }
    static float ReadFloat(const UInt8* p) { return std::bit_cast<float>(Read32(p)); }
    static double ReadDouble(const UInt8* p) { return std::bit_cast<double>(Read64(p)); }
    static void Write16(UInt8* p, UInt16 v) { Store(p, v); }
    static void Write32(UInt8* p, UInt32 v) { Store(p, v); }
    static void Write64(UInt8* p, UInt64 v) { Store(p, v); }
    static void WriteFloat(UInt8* p, float v) { Write32(p, std::bit_cast<UInt32>(v)); }
    static void WriteDouble(UInt8* p, double v) { Write64(p, std::bit_cast<UInt64>(v)); }
    // Between host order and this order (the same operation both ways).
    static constexpr UInt16 Swap16(UInt16 v) { return Convert(v); }
    static constexpr UInt32 Swap32(UInt32 v) { return Convert(v); }
    static constexpr UInt64 Swap64(UInt64 v) { return Convert(v); }
};

}  // namespace ByteOrderDetail

// BigEndian::Read32(p), LittleEndian::WriteDouble(p, v), ...
using BigEndian = ByteOrderDetail::Codec<std::endian::big>;
using LittleEndian = ByteOrderDetail::Codec<std::endian::little>;
