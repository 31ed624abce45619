/*
 * Covers the string class and the free text functions beside it: the streamed form, conversion
 * from numbers and Pascal strings, and the trimming rules. A string is stored as version, byte
 * count and bytes without a terminator. Reading is lenient about the bytes but strict about the
 * count, and the two sides treat a NUL differently.
 */
#include <gtest/gtest.h>

#include "CString.h"
#include "StreamTestSupport.h"

namespace {

using Bytes = std::vector<UInt8>;

Bytes StreamOut(CString& text) {
    LHandleStream stream;
    text.StreamOut(stream, false);
    return StreamBytes(stream);
}

}  // namespace

TEST(CString, StreamsAsVersionCountAndBytes) {
    CString abc("abc");
    CString empty;
    EXPECT_EQ(StreamOut(abc), (Bytes{0, 0, 0, 1, 0, 0, 0, 3, 'a', 'b', 'c'}));
    EXPECT_EQ(StreamOut(empty), (Bytes{0, 0, 0, 1, 0, 0, 0, 0}));

    CString back("old");
    LHandleStream stream;
    LoadStream(stream, {0, 0, 0, 1, 0, 0, 0, 3, 'a', 'b', 'c'});
    back.StreamIn(stream, false);
    EXPECT_EQ(back.GetString(), "abc");
    EXPECT_EQ(StreamOut(back), StreamOut(abc));
}

TEST(CString, ReadsStoredTextsAsThePersistentFormSays) {
    struct Case {
        const char* name;
        Bytes body;  // after the version word
        std::string expected;
        SInt32 endsAt;
    };
    // endsAt counts the version and count words, 8 bytes, plus the bytes consumed. With the
    // embedded NUL all four are consumed (8 + 4 = 12) though the text stops after two, so whatever
    // follows in the stream stays aligned.
    const Case cases[] = {
        {"cut at an embedded NUL", {0, 0, 0, 4, 'a', 'b', 0, 'c'}, "ab", 12},
        {"body cut short by the end", {0, 0, 0, 5, 'x', 'y'}, "xy", 10},
        {"a count far beyond the data", {0xFF, 0xFF, 0xFF, 0xFF, 'q'}, "q", 9},
        {"no bytes after a count", {0x80, 0, 0, 0}, "", 8},
    };
    for (const Case& c : cases) {
        Bytes frame = {0, 0, 0, 1};
        frame.insert(frame.end(), c.body.begin(), c.body.end());
        LHandleStream stream;
        LoadStream(stream, frame);
        CString text("previous");
        EXPECT_NO_THROW(text.StreamIn(stream, false)) << c.name;
        EXPECT_EQ(text.GetString(), c.expected) << c.name;
        EXPECT_EQ(stream.GetMarker(), c.endsAt) << c.name;
    }
}

TEST(CString, AShortCountWordThrowsTheStreamsReadError) {
    LHandleStream stream;
    // Two of the four count bytes are there. Missing text bytes are tolerated, but a missing count
    // is not.
    LoadStream(stream, {0, 0, 0, 1, 0, 0});
    CString text;
    try {
        text.StreamIn(stream, false);
        FAIL();
    } catch (const LException& e) {
        EXPECT_EQ(e.GetErrorCode(), eofErr);
    }
}

TEST(CString, WritesEmbeddedNulsAndGivesThePascalFormUpToTheFirst) {
    CString text(std::string("ab\0cd", 5));
    // All five bytes are written, yet reading cuts at a NUL, so such a text does not survive a
    // round trip whole.
    EXPECT_EQ(StreamOut(text), (Bytes{0, 0, 0, 1, 0, 0, 0, 5, 'a', 'b', 0, 'c', 'd'}));
    EXPECT_EQ(text.GetPString().ToString(), "ab");

    CString longText(std::string(300, 'z'));
    EXPECT_EQ(longText.GetPString().Length(), 255);
}

TEST(CString, BuildsFromNumbersFormatsAndPascalStrings) {
    EXPECT_EQ(CString(SInt32(-42)).GetString(), "-42");
    EXPECT_EQ(CString(1.5f, "%.2f").GetString(), "1.50");
    // The format asks for 150 characters, and the result is cut to 99.
    EXPECT_EQ(CString(1.0f, "%0150.1f").GetString().size(), 99u);
    const unsigned char pascal[] = {2, 'h', 'i'};
    EXPECT_EQ(CString(pascal).GetString(), "hi");
    CString copy(pascal);
    CString assigned;
    assigned = copy;
    EXPECT_EQ(assigned.GetString(), "hi");
}

TEST(TextFunctions, StripAndTruncateAsTheRulesSay) {
    std::string s = "path///";
    EXPECT_EQ(StripTrailing(s, '/'), "path");
    std::string none = "abc";
    EXPECT_EQ(StripTrailing(none, '/'), "abc");
    CString member("a  ");
    member.StripTrailing(' ');
    EXPECT_EQ(member.GetString(), "a");

    const std::string ten = "0123456789";
    struct Case {
        int maxLen;
        std::string expected;
    };
    // The 0xC9 byte counts towards the limit, and an odd character goes to the front: 6 keeps
    // three, the mark and two. A limit of 2 leaves the text whole. The pieces are joined at run
    // time because the digits after \xC9 would otherwise be read as part of the escape.
    for (const Case& c : {Case{5, std::string("01\xC9") + "89"}, Case{2, ten}, Case{10, ten}, Case{11, ten},
                          Case{3, std::string("0\xC9") + "9"}, Case{6, std::string("012\xC9") + "89"}}) {
        EXPECT_EQ(TruncMiddle(ten, c.maxLen), c.expected) << c.maxLen;
    }
}

TEST(TextFunctions, MakeUpperFoldsAccentedLettersAndCutsAtNul) {
    std::string text = std::string("\x8E") + "t\x8E" + std::string("x\0y", 3);  // "étéx", NUL, "y" in Mac OS Roman
    EXPECT_EQ(MakeUpper(text), "\x83T\x83X");
    // The result is held to 255 bytes, the most a Pascal string's length byte can express.
    EXPECT_EQ(MakeUpper(std::string(300, 'a')).size(), 255u);
}
