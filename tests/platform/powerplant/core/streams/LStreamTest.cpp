/*
 * Checks the stream's byte format, its marker and its handling of short data, using a stream that
 * keeps its bytes in a Handle. Writing and reading share one marker, so a test that writes must
 * seek back before it reads. The marker is held between zero and the length, while a write that
 * runs past the end makes the data longer.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "LHandleStream.h"

namespace {

// Copies the raw block, so the byte order and length can be compared without going through the
// stream's own readers. The handle still belongs to the stream.
std::vector<UInt8> Bytes(const LHandleStream& stream) {
    Handle h = stream.GetDataHandle();
    return std::vector<UInt8>(reinterpret_cast<UInt8*>(*h), reinterpret_cast<UInt8*>(*h) + GetHandleSize(h));
}

}  // namespace

TEST(HandleStream, WritesNumbersBigEndianInTheirDeclaredWidth) {
    LHandleStream stream;
    stream << true << SInt8(-2) << UInt8(0xAB) << SInt16(-2) << UInt16(0x1234) << SInt32(-2) << UInt32(0x01020304)
           << SInt64(0x0102030405060708) << 1.0f << -2.0;
    // A bool takes one byte, so the widths add up to 1+1+1+2+2+4+4+8+4+8 = 35 bytes with no
    // padding. The floats are in IEEE form: 1.0f is 3F 80 00 00 and -2.0 is C0 followed by seven
    // zero bytes.
    EXPECT_EQ(Bytes(stream), (std::vector<UInt8>{0x01, 0xFE, 0xAB, 0xFF, 0xFE, 0x12, 0x34, 0xFF, 0xFF, 0xFF, 0xFE, 0x01,
                                                 0x02, 0x03, 0x04, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x3F,
                                                 0x80, 0x00, 0x00, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}));
    stream.SetMarker(0, streamFrom_Start);
    bool b = false;
    SInt8 s8 = 0;
    UInt8 u8 = 0;
    SInt16 s16 = 0;
    UInt16 u16 = 0;
    SInt32 s32 = 0;
    UInt32 u32 = 0;
    SInt64 s64 = 0;
    float f = 0;
    double d = 0;
    // The bytes carry no type information, so the values have to be read in the order and types in
    // which they were written.
    stream >> b >> s8 >> u8 >> s16 >> u16 >> s32 >> u32 >> s64 >> f >> d;
    EXPECT_TRUE(b);
    EXPECT_EQ(s8, -2);
    EXPECT_EQ(u8, 0xAB);
    EXPECT_EQ(s16, -2);
    EXPECT_EQ(u16, 0x1234);
    EXPECT_EQ(s32, -2);
    EXPECT_EQ(u32, 0x01020304u);
    EXPECT_EQ(s64, 0x0102030405060708);
    EXPECT_EQ(f, 1.0f);
    EXPECT_EQ(d, -2.0);
    EXPECT_TRUE(stream.AtEnd());
}

TEST(HandleStream, ReadsAnyNonZeroByteAsTrue) {
    LHandleStream stream;
    stream << UInt8(0x7F) << UInt8(0);
    stream.SetMarker(0, streamFrom_Start);
    // Each variable starts at the opposite of what is expected, so a read that stores nothing
    // would fail the test.
    bool first = false, second = true;
    stream >> first >> second;
    EXPECT_TRUE(first);
    EXPECT_FALSE(second);
}

TEST(HandleStream, ExtendsPastTheEndAndOverwritesAtASoughtPosition) {
    LHandleStream stream;
    stream << UInt32(0x11111111) << UInt32(0x22222222);
    stream.SetMarker(2, streamFrom_Start);
    stream << UInt16(0xABCD);
    EXPECT_EQ(stream.GetLength(), 8);
    // Two bytes written at 2 leave the marker at 4 and replace old data without changing the
    // length of 8.
    EXPECT_EQ(stream.GetMarker(), 4);
    // An offset from the end counts backwards, so this is position 8 - 2 = 6. Four bytes written
    // there replace two and add two, for ten in total.
    stream.SetMarker(2, streamFrom_End);
    stream << UInt32(0x33333333);
    EXPECT_EQ(Bytes(stream), (std::vector<UInt8>{0x11, 0x11, 0xAB, 0xCD, 0x22, 0x22, 0x33, 0x33, 0x33, 0x33}));
}

TEST(HandleStream, KeepsTheMarkerInsideTheData) {
    LHandleStream stream;
    stream << UInt32(0);
    struct Case {
        SInt32 offset;
        EStreamFrom from;
        SInt32 expected;
    };
    for (Case c : {Case{-5, streamFrom_Start, 0}, Case{9, streamFrom_Start, 4}, Case{1, streamFrom_End, 3},
                   Case{9, streamFrom_End, 0}, Case{-1, streamFrom_Marker, 2}, Case{5, streamFrom_Marker, 4}}) {
        // Puts the marker at 3 before each case, which the cases relative to the marker rely on: 3
        // - 1 = 2, and 3 + 5 = 8 is cut to the length, 4. From the end, 4 - 1 = 3, and 4 - 9 is
        // raised to 0.
        stream.SetMarker(3, streamFrom_Start);
        stream.SetMarker(c.offset, c.from);
        EXPECT_EQ(stream.GetMarker(), c.expected) << c.offset << " from " << c.from;
    }
}

TEST(HandleStream, BlockReadThrowsEofWhenShortWhileByteReadsReportTheCountMoved) {
    LHandleStream stream;
    stream << UInt16(0x0102) << UInt8(3);
    stream.SetMarker(0, streamFrom_Start);
    char buffer[8] = {};
    try {
        // Three bytes are there and four are asked for; a block read is all or an exception.
        stream.ReadBlock(buffer, 4);
        FAIL() << "no exception";
    } catch (const LException& e) {
        EXPECT_EQ(e.GetErrorCode(), eofErr);
    }
    stream.SetMarker(1, streamFrom_Start);
    EXPECT_EQ(stream.ReadData(buffer, 8), 2);
    EXPECT_EQ(buffer[0], 2);
    EXPECT_EQ(buffer[1], 3);
    SInt32 count = 8;
    stream.SetMarker(2, streamFrom_Start);
    // The count goes in as the number wanted and comes out as the number moved. From position 2 of
    // 3 a single byte is left, so the call reports end of file and still delivers that byte.
    EXPECT_EQ(stream.GetBytes(buffer, count), eofErr);
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(stream.AtEnd());
}

TEST(HandleStream, PascalStringsCarryTheirLengthByte) {
    LHandleStream stream;
    const unsigned char text[] = {3, 'a', 'b', 'c'};
    EXPECT_EQ(stream.WritePString(text), 4);
    stream.SetMarker(0, streamFrom_Start);
    Str255 back = {};
    EXPECT_EQ(stream.ReadPString(back), 4);
    EXPECT_EQ(std::memcmp(back, text, 4), 0);
    stream.SetMarker(0, streamFrom_Start);
    // The length byte still promises three characters but only two remain, so the read has to fail
    // rather than return a shorter string.
    stream.SetLength(3);
    EXPECT_THROW(stream.ReadPString(back), LException);
}

TEST(HandleStream, HandsItsBlockOverAndAdoptsAnother) {
    LHandleStream stream;
    stream << UInt16(0xBEEF);
    Handle detached = stream.DetachDataHandle();
    ASSERT_NE(detached, nullptr);
    EXPECT_EQ(GetHandleSize(detached), 2);
    // Giving up the block leaves the stream empty but usable: the next write starts a new block
    // and does not touch the detached one.
    EXPECT_EQ(stream.GetLength(), 0);
    stream << UInt8(1);
    EXPECT_EQ(stream.GetLength(), 1);

    stream.SetDataHandle(detached);
    // Adopting a block sets the marker to its start, so the value can be read without seeking. The
    // byte written in between is gone with the old block.
    EXPECT_EQ(stream.GetMarker(), 0);
    EXPECT_EQ(stream.GetLength(), 2);
    UInt16 value = 0;
    stream >> value;
    EXPECT_EQ(value, 0xBEEF);
}
