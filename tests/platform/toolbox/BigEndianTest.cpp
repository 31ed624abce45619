/*
 * Checks that numbers are laid out in memory in a stated byte order, whatever the machine's own.
 * Values are written into byte arrays and compared byte by byte, then read back in the same or the
 * opposite order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "BigEndian.h"

TEST(ByteOrder, ReadsAndWritesEachWidthInBothOrders) {
    UInt8 big[8] = {};
    UInt8 little[8] = {};
    BigEndian::Write16(big, 0x0102);
    LittleEndian::Write16(little, 0x0102);
    EXPECT_EQ(std::vector<UInt8>(big, big + 2), (std::vector<UInt8>{1, 2}));
    EXPECT_EQ(std::vector<UInt8>(little, little + 2), (std::vector<UInt8>{2, 1}));

    BigEndian::Write32(big, 0x01020304);
    LittleEndian::Write32(little, 0x01020304);
    EXPECT_EQ(std::vector<UInt8>(big, big + 4), (std::vector<UInt8>{1, 2, 3, 4}));
    EXPECT_EQ(std::vector<UInt8>(little, little + 4), (std::vector<UInt8>{4, 3, 2, 1}));
    EXPECT_EQ(BigEndian::Read32(big), 0x01020304u);
    // Reading the big-endian bytes 1, 2, 3, 4 in the other order makes the last byte the highest.
    EXPECT_EQ(LittleEndian::Read32(big), 0x04030201u);

    BigEndian::Write64(big, 0x0102030405060708);
    EXPECT_EQ(std::vector<UInt8>(big, big + 8), (std::vector<UInt8>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(LittleEndian::Read64(big), 0x0807060504030201u);

    BigEndian::WriteFloat(big, -1.5f);
    // -1.5f has the IEEE 754 bits 0xBFC00000.
    EXPECT_EQ(std::vector<UInt8>(big, big + 4), (std::vector<UInt8>{0xBF, 0xC0, 0, 0}));
    EXPECT_EQ(BigEndian::ReadFloat(big), -1.5f);
    LittleEndian::WriteDouble(little, 2.0);
    EXPECT_EQ(std::vector<UInt8>(little, little + 8), (std::vector<UInt8>{0, 0, 0, 0, 0, 0, 0, 0x40}));
    EXPECT_EQ(LittleEndian::ReadDouble(little), 2.0);
}

TEST(ByteOrder, ReadsAtUnalignedAddresses) {
    const UInt8 bytes[] = {0xFF, 0x12, 0x34, 0x56, 0x78};
    // A read that rounded the address down would take in the 0xFF.
    EXPECT_EQ(BigEndian::Read32(bytes + 1), 0x12345678u);
    EXPECT_EQ(BigEndian::Read16(bytes + 1), 0x1234u);
}
