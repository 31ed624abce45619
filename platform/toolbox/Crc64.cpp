/*
 * Computes a 64-bit CRC bytewise with a table built at compile time. Add carries mState on, so
 * data may come in pieces.
 */
#include "Crc64.h"

#include <array>

namespace {

constexpr std::uint64_t kPolynomial = 0xC96C5795D7870F42ull;

constexpr std::array<std::uint64_t, 256> MakeTable() {
    std::array<std::uint64_t, 256> table{};
    for (std::uint64_t byte = 0; byte < 256; ++byte) {
        std::uint64_t crc = byte;
        // The mask is all ones when the low bit is set and zero otherwise, which applies
        // kPolynomial without a branch.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (kPolynomial & (0 - (crc & 1)));
        table[byte] = crc;
    }
    return table;
}

constexpr std::array<std::uint64_t, 256> kTable = MakeTable();

}  // namespace

void Crc64::Add(const void* inData, std::size_t inSize) {
    const auto* bytes = static_cast<const unsigned char*>(inData);
    for (std::size_t i = 0; i < inSize; ++i) mState = kTable[(mState ^ bytes[i]) & 0xFF] ^ (mState >> 8);
}
