// The digest in a backup's mark must stay the xz format's CRC-64: a mark
// written by one build is read by the next.
#include <gtest/gtest.h>

#include <string_view>

#include "Crc64.h"

TEST(Crc64, GivesTheXzCheckValueWhetherFedAtOnceOrByteByByte) {
    constexpr std::string_view kCheck = "123456789";
    Crc64 whole, pieces;
    whole.Add(kCheck.data(), kCheck.size());
    for (char c : kCheck) pieces.Add(&c, 1);
    EXPECT_EQ(whole.Value(), 0x995DC9BBDF1939FAull);
    EXPECT_EQ(pieces.Value(), whole.Value());
    EXPECT_EQ(Crc64().Value(), 0u) << "nothing added";
}
