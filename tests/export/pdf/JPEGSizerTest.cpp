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
    for (int v : values) bytes += char(v);
    return bytes;
}

TEST(JPEGSizer, RejectsDataWithoutAReadableFrameHeader) {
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
        unsigned long width = 7;
        unsigned long height = 9;
        EXPECT_EQ(JPEGSizer(c.data.data(), c.data.size(), &width, &height), c.expected) << c.name;
        EXPECT_EQ(width, 7u) << c.name;
        EXPECT_EQ(height, 9u) << c.name;
    }
}

TEST(JPEGSizer, ReadsSizeAndComponentsOfRealImages) {
    struct {
        const char* name;
        std::string data;
        unsigned long width, height;
        unsigned components;
    } const cases[] = {
        {"baseline", JPEGFixture::MakeFlat(800, 600, {200, 0, 0}), 800, 600, 3},
        {"progressive", JPEGFixture::MakeFlat(33, 17, {0, 0, 200}, 3, true), 33, 17, 3},
        {"gray", JPEGFixture::MakeFlat(40, 30, {90, 90, 90}, 1), 40, 30, 1},
    };
    for (const auto& c : cases) {
        unsigned long width = 0;
        unsigned long height = 0;
        unsigned components = 0;
        ASSERT_EQ(JPEGSizer(c.data.data(), c.data.size(), &width, &height, &components), 0) << c.name;
        EXPECT_EQ(width, c.width) << c.name;
        EXPECT_EQ(height, c.height) << c.name;
        EXPECT_EQ(components, c.components) << c.name;
    }
}

TEST(JPEGSizer, AcceptsAFrameHeaderEndingAtTheLastByte) {
    // Nine bytes from the marker hold the size; the component count is missing.
    const std::string data = Bytes({0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11, 0x08, 0x02, 0x58, 0x03, 0x20});
    unsigned long width = 0;
    unsigned long height = 0;
    unsigned components = 9;
    ASSERT_EQ(JPEGSizer(data.data(), data.size(), &width, &height, &components), 0);
    EXPECT_EQ(width, 800u);
    EXPECT_EQ(height, 600u);
    EXPECT_EQ(components, 0u);
}

}  // namespace
