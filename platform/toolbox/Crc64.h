// The CRC-64 of the xz format (ECMA-182 polynomial, reflected): a digest of
// file contents for telling whether a file holds the bytes a write meant to
// leave there. It guards against accidents, not against forgers.
#pragma once

#include <cstddef>
#include <cstdint>

class Crc64 {
public:
    void Add(const void* inData, std::size_t inSize);
    std::uint64_t Value() const { return ~mState; }

private:
    std::uint64_t mState = ~std::uint64_t(0);
};
