/*
 * Checks that the size, component count and Adobe mark are read from a JPEG's headers, and that
 * unusable data is refused with the right code. Hand-made byte strings cover truncated and foreign
 * data, and generated images cover the successful reads. JPEGSizer is tried on the failures and
 * JPEGReadFrameInfo on the successes.
 */
#include <gtest/gtest.h>

#include <string>

#include "JPEGFixture.h"
#include "JPEGSizer.h"

namespace {

struct SizerCase {
    const char* name;
    std::string data;
    int expected;
};

std::string Bytes(std::initializer_list<int> values) {
    std::string bytes;
    // Appending one char at a time keeps zero bytes, at which a string built from a plain literal
    // would end.
    for (int v : values) bytes += char(v);
    return bytes;
}

TEST(JPEGSizer, RejectsDataWithoutAReadableFrameHeader) {
    // The result is -1 when the data does not open with FF D8, and -2 when it does but gives no
    // size. The segment length 0x1000 claims 4096 bytes where the whole input has eight.
    const SizerCase cases[] = {
        {"start of image only", Bytes({0xFF, 0xD8}), -2},
        {"not a start of image", Bytes({0xFF, 0xD9, 0xFF, 0xC0}), -1},
        {"one byte", Bytes({0xFF}), -1},
        {"segment length jumps past the end", Bytes({0xFF, 0xD8, 0xFF, 0xE0, 0x10, 0x00, 0x00, 0x00}), -2},
        {"frame header cut before its width", Bytes({0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11, 0x08, 0x02, 0x58, 0x03}), -2},
        {"extended frame is passed over",
         Bytes({0xFF, 0xD8, 0xFF, 0xC1, 0x00, 0x0B, 8, 2, 0x58, 3, 0x20, 3, 1, 0x11, 0}), -2},
    };
    for (const auto& c : cases) {
        // Odd starting values show that a refused input leaves both outputs as they were.
        unsigned long width = 7;
        unsigned long height = 9;
        EXPECT_EQ(JPEGSizer(c.data.data(), c.data.size(), &width, &height), c.expected) << c.name;
        EXPECT_EQ(width, 7u) << c.name;
        EXPECT_EQ(height, 9u) << c.name;
    }
}

TEST(JPEGSizer, ReadsSizeComponentsAndAdobeSegmentOfRealImages) {
    const unsigned char ink[4] = {0, 0, 0, 0};
    struct {
        const char* name;
        std::string data;
        unsigned long width, height;
        unsigned components;
        bool adobe;
    } const cases[] = {
        {"baseline", JPEGFixture::MakeFlat(800, 600, {200, 0, 0}), 800, 600, 3, false},
        {"progressive", JPEGFixture::MakeFlat(33, 17, {0, 0, 200}, 3, true), 33, 17, 3, false},
        {"gray", JPEGFixture::MakeFlat(40, 30, {90, 90, 90}, 1), 40, 30, 1, false},
        {"cmyk", JPEGFixture::MakeFlatCMYK(21, 12, ink), 21, 12, 4, true},
    };
    for (const auto& c : cases) {
        JPEGFrameInfo info;
        ASSERT_EQ(JPEGReadFrameInfo(c.data.data(), c.data.size(), info), 0) << c.name;
        EXPECT_EQ(info.width, c.width) << c.name;
        EXPECT_EQ(info.height, c.height) << c.name;
        EXPECT_EQ(info.components, c.components) << c.name;
        EXPECT_EQ(info.adobeMarked, c.adobe) << c.name;
    }
}

TEST(JPEGSizer, AcceptsAFrameHeaderEndingAtTheLastByte) {
    // Nine bytes from the marker hold the size; the component count is missing.
    const std::string data = Bytes({0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11, 0x08, 0x02, 0x58, 0x03, 0x20});
    JPEGFrameInfo info;
    // The count starts at 9, so the 0 expected below must have been set by the call. The size
    // bytes are 0x0258 = 600 high and 0x0320 = 800 wide.
    info.components = 9;
    ASSERT_EQ(JPEGReadFrameInfo(data.data(), data.size(), info), 0);
    EXPECT_EQ(info.width, 800u);
    EXPECT_EQ(info.height, 600u);
    EXPECT_EQ(info.components, 0u);
}

}  // namespace
