/*
 * Exercises helpers that work on raw memory, and the lookup of a process by its signature.
 * Structure swapping is driven by a layout text of counts and type letters, and the hexadecimal
 * functions convert between digits and bytes. The byte functions trust the count they are given,
 * so the tests put extra bytes behind the range to see that these stay unchanged.
 */
#include <gtest/gtest.h>

#include <vector>

#include "DataUtilities.h"
#include "Diagnostics.h"
#include "ProcessUtilities.h"

namespace {

using Bytes = std::vector<UInt8>;

Bytes Swapped(Bytes bytes, const char* layout) {
    SwapBigStructToHost(reinterpret_cast<char*>(bytes.data()), layout);
    return bytes;
}

}  // namespace

TEST(StructSwap, ReversesEachFieldAsTheLayoutDescribes) {
    struct Case {
        const char* layout;
        Bytes in;
        Bytes out;
    };
    // A number repeats the letter after it: s swaps 2 bytes, i and f 4, d 8, while c passes over
    // single bytes. In the first layout that makes 8 + 2 + 4 = 14 bytes. A count of zero advances
    // by nothing, an unknown letter is ignored, and a count without a letter has no effect.
    const Case cases[] = {
        {"4s2c2s", {0, 1, 0, 2, 0, 3, 0, 4, 0xAA, 0xBB, 0, 5, 0, 6}, {1, 0, 2, 0, 3, 0, 4, 0, 0xAA, 0xBB, 5, 0, 6, 0}},
        {"d", {1, 2, 3, 4, 5, 6, 7, 8}, {8, 7, 6, 5, 4, 3, 2, 1}},
        {"2i", {1, 2, 3, 4, 5, 6, 7, 8}, {4, 3, 2, 1, 8, 7, 6, 5}},
        {"f", {1, 2, 3, 4}, {4, 3, 2, 1}},
        {"0s2s", {1, 2, 3, 4, 5, 6}, {2, 1, 4, 3, 5, 6}},
        {"x2s", {1, 2, 3, 4}, {2, 1, 4, 3}},
        {"", {1, 2}, {1, 2}},
        {"c3", {1, 2}, {1, 2}},
        {"12c", {1, 2}, {1, 2}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Swapped(c.in, c.layout), c.out) << c.layout;
        Bytes back = c.out;
        SwapHostStructToBig(reinterpret_cast<char*>(back.data()), c.layout);
        EXPECT_EQ(back, c.in) << c.layout;
    }
}

TEST(Hexadecimal, ConvertsDigitsOfEitherCaseAndCountsOthersAsZero) {
    struct Case {
        char c;
        int value;
    };
    for (Case c : {Case{'0', 0}, Case{'9', 9}, Case{'A', 10}, Case{'f', 15}, Case{'g', 0}, Case{' ', 0}}) {
        EXPECT_EQ(ValueOfHexDigit(c.c), c.value) << c.c;
    }
    UInt8 bytes[3] = {0x55, 0x55, 0x55};
    // The count is in bytes, two digits each, so four digits fill two bytes and the third keeps
    // 0x55.
    HexStringToData("0aFf", bytes, 2);
    EXPECT_EQ(Bytes(bytes, bytes + 3), (Bytes{0x0A, 0xFF, 0x55}));
    HexStringToData("g1", bytes, 1);
    EXPECT_EQ(bytes[0], 0x01);
    HexStringToData("", bytes, 0);
    EXPECT_EQ(bytes[0], 0x01);
}

TEST(Hexadecimal, StopsReadingAtTheEndOfAShortText) {
    UInt8 bytes[3] = {0x55, 0x55, 0x55};
    HexStringToData("ABC", bytes, 3);
    // Missing digits count as zero: C becomes 0xC0, and the third byte is written as 0x00 rather
    // than left at 0x55.
    EXPECT_EQ(Bytes(bytes, bytes + 3), (Bytes{0xAB, 0xC0, 0x00}));
}

TEST(Hexadecimal, ANilOutputIsAFailedAssertion) {
    std::vector<std::string> log;
    DiagnosticSink previous = SetDiagnosticSink([&](const std::string& line) { log.push_back(line); });
    HexStringToData("00", nullptr, 1);
    // The sink is put back before the checks, so a check that ends the test early cannot leave it
    // pointing at the local log.
    SetDiagnosticSink(previous);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("Assertion failed: bytePtr != nullptr"), std::string::npos) << log[0];
}

TEST(Hexadecimal, WritesBytesAsDigitsAndEscapes) {
    const UInt8 bytes[] = {0x41, 0x0A, 0x00, 0xC9, 0x0D, 0x09, 0x7E, 0x7F};
    EXPECT_EQ(HexStringFromData(bytes, 4), "410A00C9");
    EXPECT_EQ(HexStringFromData(bytes, 0), "");
    EXPECT_EQ(EscapeStringFromData(bytes, 4), "A\\n\\x00\\xC9");
    EXPECT_EQ(EscapeStringFromData(bytes + 4, 4), "\\r\\t~\\x7F");
    UInt8 block[4] = {1, 2, 3, 4};
    // A negative count must do nothing; taken as an unsigned size it would be enormous.
    ZeroMem(block, -1);
    ZeroMem(block, 2);
    EXPECT_EQ(Bytes(block, block + 4), (Bytes{0, 0, 3, 4}));
}

TEST(Processes, FindsARunningCopyOfThisProgramByItsSignature) {
    ProcessSerialNumber untouched{7, 7};
    EXPECT_FALSE(FindProcessByCreator(&untouched, FourCC("zzzz")));
    // A failed search leaves the caller's serial number as it was.
    EXPECT_EQ(untouched, (ProcessSerialNumber{7, 7}));

    SetOwnProcessSignature(FourCC("Tvox"));
    ProcessSerialNumber found;
    ASSERT_TRUE(FindProcessByCreator(&found, FourCC("Tvox")));
    Str255 name;
    ProcessInfoRec info;
    // The caller supplies the buffer for the name, and the call fills it; name[0] is its length
    // byte.
    info.processName = name;
    ASSERT_EQ(GetProcessInformation(&found, &info), noErr);
    EXPECT_EQ(info.processType, FourCC("APPL"));
    EXPECT_EQ(info.processSignature, FourCC("Tvox"));
    EXPECT_GT(name[0], 0);
    // The signature belongs to the whole process, so it is reset for the tests that follow.
    SetOwnProcessSignature(0);

    // kCurrentProcess is a symbolic way to name the caller. SameProcess has to match it with the
    // real serial number, which comparing the fields would not do.
    ProcessSerialNumber self, current{0, kCurrentProcess};
    GetCurrentProcess(&self);
    bool same = false;
    SameProcess(&self, &current, &same);
    EXPECT_TRUE(same);
}
