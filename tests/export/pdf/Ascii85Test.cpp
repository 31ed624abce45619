/*
 * Checks the ASCII85 encoder against worked outputs and against a decoder written here. Encode
 * wraps the encoder's stream interface in strings, and Decode turns its text back into bytes
 * without using the encoder. The table pins the exact text, line breaks and end marker included,
 * while the long input only has to come back unchanged.
 */
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>

#include "ascii85s.h"

namespace {

std::string Encode(const std::string& bytes) {
    std::istringstream in(bytes);
    std::ostringstream out;
    ascii85s(in, out);
    return out.str();
}

// An independent decoder, so long inputs can be checked whole.
std::string Decode(const std::string& text) {
    std::string bytes;
    unsigned long value = 0;
    int count = 0;
    auto flush = [&](int digits) {
        // A short group is filled up with the highest digit, 84, and gives one byte fewer than it
        // has digits: "9jn" becomes 1298209674, whose top two bytes are "Ma".
        for (int i = digits; i < 5; ++i) value = value * 85 + 84;
        for (int i = 0; i < digits - 1; ++i) bytes += char((value >> (24 - 8 * i)) & 0xFF);
        value = 0;
        count = 0;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '~') break;
        if (c == '\r') continue;
        // A z stands for four zero bytes only between groups, so it must not be taken for a digit
        // there.
        if (c == 'z' && count == 0) {
            bytes.append(4, '\0');
            continue;
        }
        value = value * 85 + unsigned(c - '!');
        if (++count == 5) flush(5);
    }
    if (count > 0) flush(count);
    return bytes;
}

struct Ascii85Case {
    const char* name;
    std::string input;
    std::string expected;
};

TEST(Ascii85, EncodesTheWorkedCases) {
    const std::string eighty(80, 'x');
    // Cutting after five digits drops the end marker "~>".
    const std::string lineOfGroups = Encode(std::string(4, 'x')).substr(0, 5);
    std::string hundred;
    for (int i = 0; i < 20; ++i) hundred += lineOfGroups;
    const Ascii85Case cases[] = {
        {"four bytes", "Man ", "9jqo^~>"},
        {"zero group", std::string(4, '\0'), "z~>"},
        {"one zero byte", std::string(1, '\0'), "!!~>"},
        {"three zero bytes stay short", std::string(3, '\0'), "!!!!~>"},
        {"no input", "", "~>"},
        {"tail of two", "Ma", "9jn~>"},
        {"eighty bytes make one line", eighty, hundred + "\r~>"},
        // 19 groups and a "z" reach 80 only with the z, which never breaks the line.
        {"z does not break", std::string(76, 'x') + std::string(4, '\0') + "xxxx",
         hundred.substr(0, 95) + "z" + lineOfGroups + "\r~>"},
    };
    for (const auto& c : cases) EXPECT_EQ(Encode(c.input), c.expected) << c.name;
}

TEST(Ascii85, RoundTripsDataLongerThanOneRead) {
    std::mt19937 random(7);
    std::string bytes(200003, '\0');
    // Every ninth group of four is zero, so z turns up throughout, and the length 200003 leaves a
    // tail of three bytes.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = (i / 4) % 9 == 0 ? '\0' : char(random());
    const std::string text = Encode(bytes);
    EXPECT_EQ(Decode(text), bytes);
    EXPECT_EQ(text.substr(text.size() - 2), "~>");
}

}  // namespace
