/*
 * Pins the saved form of the mappers byte by byte, in both directions. ByteBuilder spells out the
 * expected bytes by hand, Written streams a mapper out and ReadInto streams bytes back in,
 * returning how far the reader got. Version numbers and counts are big-endian, while the point
 * arrays inside them are little-endian. A combined mapper writes its own version and a kind byte
 * and then the body of the chosen kind alone; older body versions must still be readable.
 */
#include <gtest/gtest.h>

#include <vector>

#include "CException.h"
#include "CPolynomialOrQuadraticMapper.h"
#include "CProjectorMapperLinear.h"
#include "LHandleStream.h"
#include "MapperFixtures.h"

namespace {

using Bytes = std::vector<UInt8>;

// Expected stream contents, spelled out field by field.
struct ByteBuilder {
    // The methods append to this and return the builder, so a chain of calls reads in the order of
    // the fields in the stream.
    Bytes bytes;
    ByteBuilder& Byte(UInt8 b) {
        bytes.push_back(b);
        return *this;
    }
    ByteBuilder& Big32(UInt32 v) {
        for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(UInt8(v >> shift));
        return *this;
    }
    ByteBuilder& Little32(UInt32 v) {
        for (int shift = 0; shift <= 24; shift += 8) bytes.push_back(UInt8(v >> shift));
        return *this;
    }
    // 22 points, h then v, each little-endian.
    ByteBuilder& Points(const SPoint32 (&points)[22], int totalPoints = 22) {
        // Entries past the 22 real points are written as zeros, which builds the longer blocks of
        // version 1 without reading beyond the array.
        for (int i = 0; i < totalPoints; ++i) {
            Little32(UInt32(i < 22 ? points[i].h : 0));
            Little32(UInt32(i < 22 ? points[i].v : 0));
        }
        return *this;
    }
};

Bytes Contents(LHandleStream& stream) {
    // A handle points to the pointer to the data, hence the double step. The bytes are copied, so
    // the result outlives the stream.
    Handle h = stream.GetDataHandle();
    const auto* p = reinterpret_cast<const UInt8*>(*h);
    return Bytes(p, p + stream.GetLength());
}

Bytes Written(CStreamable& object) {
    LHandleStream stream;
    object.StreamOut(stream, false);
    return Contents(stream);
}

// Reads the bytes into the object; the stream's position afterwards.
SInt32 ReadInto(CStreamable& object, const Bytes& bytes) {
    LHandleStream stream;
    SInt32 count = SInt32(bytes.size());
    stream.PutBytes(bytes.data(), count);
    // Writing leaves the marker at the end, so without going back to the start the read would find
    // nothing.
    stream.SetMarker(0, streamFrom_Start);
    object.StreamIn(stream, false);
    return stream.GetMarker();
}

// Fills all 22 entries whatever the count, because the stream carries the whole arrays. Negative
// values and 0x01020304, with its four different bytes, make a wrong byte order or a lost sign
// visible. The finalized flag is set so that a read can be seen to clear it.
void LoadSample(CProjectorMapperBase& mapper, int count) {
    for (int i = 0; i < 22; ++i) {
        mapper.mBoardPoints[i] = {1000 * i + 1, -(1000 * i + 2)};
        mapper.mScreenPoints[i] = {0x01020304 + i, 7 * i};
    }
    mapper.mNumPoints = count;
    mapper.mValid = true;
    mapper.mFinalized = true;
}

}  // namespace

TEST(MapperStream, WritesTheQuadraticKindWithLittleEndianPoints) {
    CPolynomialOrQuadraticMapper mapper;
    LoadSample(mapper.mQuadratic, 16);
    // The other kind holds data too, and none of it may appear in the stream.
    LoadSample(mapper.mPolynomial, 9);
    const Bytes expected = ByteBuilder()
                               .Big32(1)
                               .Byte(0)
                               .Big32(3)
                               .Byte(0)
                               .Points(mapper.mQuadratic.mBoardPoints)
                               .Points(mapper.mQuadratic.mScreenPoints)
                               .Byte(1)
                               .Big32(16)
                               .bytes;
    // The quadratic body after its version is 1 reset byte, two arrays of 22 * 8 = 176, 1 valid
    // byte and 4 for the count, 358 in all.
    EXPECT_EQ(expected.size(), 4u + 1 + 4 + 358);
    EXPECT_EQ(Written(mapper), expected);
    // The first board point {1, -2}: little-endian inside the big-endian frame.
    EXPECT_EQ(Bytes(expected.begin() + 10, expected.begin() + 18), (Bytes{1, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF}));
}

TEST(MapperStream, WritesThePolynomialKind) {
    CPolynomialOrQuadraticMapper mapper;
    mapper.mUsePolynomial = true;
    LoadSample(mapper.mPolynomial, 11);
    mapper.mPolynomial.mValid = false;
    const Bytes expected = ByteBuilder()
                               .Big32(1)
                               .Byte(1)
                               .Big32(3)
                               .Points(mapper.mPolynomial.mBoardPoints)
                               .Points(mapper.mPolynomial.mScreenPoints)
                               .Byte(0)
                               .Big32(11)
                               .bytes;
    // One byte less than the quadratic kind, since a polynomial body has no reset byte.
    EXPECT_EQ(expected.size(), 4u + 1 + 4 + 357);
    EXPECT_EQ(Written(mapper), expected);
}

TEST(MapperStream, WritesAProjectiveMapperWithoutACount) {
    CProjectorMapperLinear mapper;
    LoadSample(mapper, 4);
    const Bytes expected =
        ByteBuilder().Big32(3).Points(mapper.mBoardPoints).Points(mapper.mScreenPoints).Byte(1).bytes;
    EXPECT_EQ(Written(mapper), expected);

    CProjectorMapperLinear read;
    // The stream holds no count for this kind, so the 9 must be replaced by the fixed number of 4
    // on reading.
    read.mNumPoints = 9;
    EXPECT_EQ(ReadInto(read, expected), SInt32(expected.size()));
    EXPECT_EQ(read.mNumPoints, 4);
    EXPECT_EQ(read.mScreenPoints[21], mapper.mScreenPoints[21]);
}

TEST(MapperStream, WritesAnUnloadedQuadraticMapperAsZeros) {
    CQuadraticMapper mapper;
    Bytes expected = ByteBuilder().Big32(3).bytes;
    // All that follows the version is zero: no reset, empty points, not valid, count 0.
    expected.resize(4 + 358, 0);
    EXPECT_EQ(Written(mapper), expected);
}

TEST(MapperStream, RoundTripsBothKindsUnfinalized) {
    for (bool polynomial : {false, true}) {
        CPolynomialOrQuadraticMapper mapper;
        mapper.mUsePolynomial = polynomial;
        LoadSample(mapper.mQuadratic, 8);
        LoadSample(mapper.mPolynomial, 13);
        const Bytes first = Written(mapper);

        CPolynomialOrQuadraticMapper read;
        // Starting from the opposite kind proves that the kind is taken from the stream.
        read.mUsePolynomial = !polynomial;
        EXPECT_EQ(ReadInto(read, first), SInt32(first.size()));
        EXPECT_EQ(read.mUsePolynomial, polynomial);
        const CProjectorMapperBase& in =
            polynomial ? static_cast<CProjectorMapperBase&>(read.mPolynomial) : read.mQuadratic;
        const CProjectorMapperBase& out =
            polynomial ? static_cast<CProjectorMapperBase&>(mapper.mPolynomial) : mapper.mQuadratic;
        EXPECT_EQ(in.mNumPoints, out.mNumPoints);
        EXPECT_TRUE(in.mValid);
        // The written mapper was finalized, but the computed state is not part of the stream; a
        // mapper just read needs FinalizeMapping before it converts.
        EXPECT_FALSE(in.mFinalized);
        for (int i = 0; i < 22; ++i) {
            EXPECT_EQ(in.mBoardPoints[i], out.mBoardPoints[i]);
            EXPECT_EQ(in.mScreenPoints[i], out.mScreenPoints[i]);
        }
        EXPECT_EQ(Written(read), first);
    }
}

TEST(MapperStream, ReadsAnyNonZeroKindByteAsPolynomial) {
    CPolynomialMapper sample;
    LoadSample(sample, 12);
    CPolynomialOrQuadraticMapper source;
    source.mUsePolynomial = true;
    source.mPolynomial = sample;
    Bytes bytes = Written(source);
    // Byte 4 is the kind, right after the four bytes of the outer version.
    bytes[4] = 7;
    CPolynomialOrQuadraticMapper read;
    EXPECT_EQ(ReadInto(read, bytes), SInt32(bytes.size()));
    EXPECT_TRUE(read.mUsePolynomial);
    EXPECT_EQ(read.mPolynomial.mNumPoints, 12);
    EXPECT_EQ(read.mQuadratic.mNumPoints, 0);
}

TEST(MapperStream, ReadsOlderQuadraticBodies) {
    CQuadraticMapper sample;
    LoadSample(sample, 16);

    CQuadraticMapper fromVersion2;
    // Version 2 differs from version 3 in lacking the reset byte; the count is there already.
    const Bytes version2 =
        ByteBuilder().Big32(2).Points(sample.mBoardPoints).Points(sample.mScreenPoints).Byte(1).Big32(8).bytes;
    EXPECT_EQ(ReadInto(fromVersion2, version2), SInt32(version2.size()));
    EXPECT_EQ(fromVersion2.mNumPoints, 8);
    EXPECT_TRUE(fromVersion2.mValid);
    EXPECT_EQ(fromVersion2.mScreenPoints[21], sample.mScreenPoints[21]);

    // Version 1 kept blocks of 88 points; only the first 22 count.
    ByteBuilder version1;
    version1.Big32(1).Points(sample.mBoardPoints, 88);
    // The first byte after the 22 points that count, 22 * 8 = 176 past the version. The reader has
    // to skip the rest of the block, and this byte must not end up in a point.
    version1.bytes[4 + 176] = 0xAA;
    // The valid byte is 2, and any value but zero counts as true. No count follows in version 1,
    // so the reader settles on 4.
    version1.Points(sample.mScreenPoints, 88).Byte(2);
    CQuadraticMapper fromVersion1;
    EXPECT_EQ(ReadInto(fromVersion1, version1.bytes), SInt32(version1.bytes.size()));
    EXPECT_EQ(fromVersion1.mNumPoints, 4);
    EXPECT_TRUE(fromVersion1.mValid);
    EXPECT_EQ(fromVersion1.mBoardPoints[21], sample.mBoardPoints[21]);
    EXPECT_EQ(fromVersion1.mScreenPoints[0], sample.mScreenPoints[0]);
}

TEST(MapperStream, AResetByteResetsTheMapperAndEndsTheBody) {
    CQuadraticMapper mapper;
    LoadSample(mapper, 16);
    Bytes bytes = ByteBuilder().Big32(3).Byte(1).Big32(0xDEADBEEF).bytes;
    // The read stops after 4 bytes of version and the reset byte, leaving the four bytes behind
    // them unread. The reset clears the two flags but keeps the count, and presumably a caller
    // goes by the flags.
    EXPECT_EQ(ReadInto(mapper, bytes), 5);
    EXPECT_FALSE(mapper.mValid);
    EXPECT_FALSE(mapper.mFinalized);
    EXPECT_EQ(mapper.mNumPoints, 16);
}

TEST(MapperStream, RefusesVersionsZeroAndAboveThree) {
    for (UInt32 version : {0u, 4u}) {
        CQuadraticMapper mapper;
        Bytes bytes = ByteBuilder().Big32(version).bytes;
        // The body has its full length, so the exception comes from the version and not from
        // running out of data.
        bytes.resize(4 + 358, 0);
        EXPECT_THROW(ReadInto(mapper, bytes), CException) << version;
    }
}

TEST(MapperStream, AShortBodyTakesThePointsThereAndFailsOnTheValidByte) {
    CPolynomialMapper sample;
    LoadSample(sample, 12);
    // The board array whole, then three points of the screen array.
    Bytes bytes = ByteBuilder().Big32(3).Points(sample.mBoardPoints).bytes;
    const Bytes screen = ByteBuilder().Points(sample.mScreenPoints).bytes;
    // 29 bytes are three whole points and 5 bytes of the fourth, whose h is complete but whose v
    // is cut off.
    bytes.insert(bytes.end(), screen.begin(), screen.begin() + 3 * 8 + 5);

    CPolynomialMapper mapper;
    try {
        ReadInto(mapper, bytes);
        FAIL() << "a missing valid byte must fail the read";
    } catch (const LException& e) {
        EXPECT_EQ(e.GetErrorCode(), eofErr);
    }
    EXPECT_EQ(mapper.mBoardPoints[21], sample.mBoardPoints[21]);
    EXPECT_EQ(mapper.mScreenPoints[2], sample.mScreenPoints[2]);
    // A point that is cut off is dropped as a whole, so the complete h of this one is not taken
    // over.
    EXPECT_EQ(mapper.mScreenPoints[3], SPoint32{});
}

TEST(MapperStream, ACountOutsideTheArraysMakesTheMapperNotValid) {
    const struct {
        SInt32 count;
        SInt32 kept;
    } cases[] = {{22, 22}, {23, 22}, {100000, 22}, {-1, 0}};
    CPolynomialMapper sample;
    LoadSample(sample, 0);
    for (const auto& c : cases) {
        // The valid byte is 1 each time, so a mapper that ends up not valid owes it to the count.
        // The cast writes -1 as 0xFFFFFFFF, which the reader takes as negative and raises to 0.
        const Bytes bytes = ByteBuilder()
                                .Big32(3)
                                .Points(sample.mBoardPoints)
                                .Points(sample.mScreenPoints)
                                .Byte(1)
                                .Big32(UInt32(c.count))
                                .bytes;
        CPolynomialMapper mapper;
        ReadInto(mapper, bytes);
        EXPECT_EQ(mapper.mNumPoints, c.kept) << c.count;
        // Valid survives only where the count needed no clamping: 22 is the last good value, and
        // 23 is cut to 22 and marks the mapper not valid.
        EXPECT_EQ(mapper.mValid, c.count == c.kept) << c.count;
    }
}
