/*
 * Checks how a HID report descriptor becomes a list of elements and how report bytes become
 * values. ParseReportDescriptor numbers the collections and fields and gives each field its place;
 * ReadField uses that place to take one value from a report, and HidElementReader compares
 * successive reports and answers the changes. A descriptor that cannot be parsed gives a reason
 * and no elements.
 */
#include <gtest/gtest.h>

#include "HidElements.h"
#include "TestDigitizer.h"

namespace {

HidDescriptorParse Parse(const std::vector<std::uint8_t>& bytes) {
    return HidElements::ParseReportDescriptor(bytes.data(), bytes.size());
}

TEST(HidElements, NumbersCollectionsAndFieldsInDescriptorOrder) {
    const HidDescriptorParse parse = Parse(TestDigitizer::kDescriptor);
    ASSERT_EQ(parse.error, "");
    EXPECT_FALSE(parse.usesReportIDs);
    struct Expected {
        std::uint32_t cookie;
        HidElementKind kind;
        std::uint16_t page, usage;
        std::uint32_t bitOffset;
        std::uint8_t bitSize;
    };
    // Cookies count collections and fields together from 1. Bit offsets add up the sizes before
    // them: the one-bit field at 0, four bits of padding at 1, the buttons at 5, 6 and 7, then 16
    // bits of x at 8 and of y at 24. Collections take up no bits.
    const Expected expected[] = {
        {1, HidElementKind::Collection, 13, 0x02, 0, 0}, {2, HidElementKind::Collection, 13, 0x20, 0, 0},
        {3, HidElementKind::Input, 13, 0x32, 0, 1},      {4, HidElementKind::Input, 0, 0, 1, 4},
        {5, HidElementKind::Input, 9, 1, 5, 1},          {6, HidElementKind::Input, 9, 2, 6, 1},
        {7, HidElementKind::Input, 9, 3, 7, 1},          {8, HidElementKind::Input, 1, 0x30, 8, 16},
        {9, HidElementKind::Input, 1, 0x31, 24, 16},
    };
    ASSERT_EQ(parse.elements.size(), std::size(expected));
    for (const Expected& e : expected) {
        // Cookies start at 1 and the vector at 0, so cookie n is found at index n - 1.
        const HidElement& element = parse.elements[e.cookie - 1];
        SCOPED_TRACE(e.cookie);
        EXPECT_EQ(element.cookie, e.cookie);
        EXPECT_EQ(element.kind, e.kind);
        EXPECT_EQ(element.usagePage, e.page);
        EXPECT_EQ(element.usage, e.usage);
        EXPECT_EQ(element.bitOffset, e.bitOffset);
        EXPECT_EQ(element.bitSize, e.bitSize);
    }
    // The padding, cookie 4, still gets an element and a cookie; without them the cookies after it
    // would shift.
    EXPECT_TRUE(parse.elements[3].isConstant);
}

TEST(HidElements, ReadsFieldsAcrossBytesSignedAndBehindReportIds) {
    // Report id 2: a signed 12-bit field at bit 4, then an unsigned 32-bit one.
    const std::vector<std::uint8_t> descriptor = {
        0x05, 0x01, 0x09, 0x01, 0xA1, 0x01, 0x85, 0x02, 0x75, 0x04, 0x95, 0x01, 0x81, 0x03,  // padding
        0x09, 0x30, 0x16, 0x00, 0xF8, 0x26, 0xFF, 0x07, 0x75, 0x0C, 0x81, 0x02,              // -2048..2047
        0x09, 0x31, 0x15, 0x00, 0x27, 0xFF, 0xFF, 0xFF, 0xFF, 0x75, 0x20, 0x81, 0x02, 0xC0,
    };
    const HidDescriptorParse parse = Parse(descriptor);
    ASSERT_EQ(parse.error, "");
    ASSERT_TRUE(parse.usesReportIDs);
    // Index 0 is the collection and 1 the padding, so the two real fields are at 2 and 3.
    const HidElement& x = parse.elements[2];
    const HidElement& y = parse.elements[3];
    // The sign comes from the logical minimum, -2048 for this field.
    EXPECT_TRUE(x.isSigned);
    // After the id byte, the low half of 0x10 is padding and its high half, 1, is the low four
    // bits of x. 0x80 supplies the upper eight, giving 0x801 = 2049, and 2049 - 4096 = -2047. The
    // last four bytes are y, lowest byte first.
    const std::uint8_t report[] = {0x02, 0x10, 0x80, 0xEF, 0xBE, 0xAD, 0xDE};  // x = 0x801 (-2047)
    std::int32_t value = 0;
    ASSERT_TRUE(HidElements::ReadField(x, true, report, sizeof report, value));
    EXPECT_EQ(value, -2047);
    ASSERT_TRUE(HidElements::ReadField(y, true, report, sizeof report, value));
    // The value comes back in a signed 32-bit integer, so a field using all 32 bits has to be cast
    // back to unsigned.
    EXPECT_EQ(std::uint32_t(value), 0xDEADBEEFu);

    const std::uint8_t otherReport[] = {0x03, 0x10, 0x80, 0xEF, 0xBE, 0xAD, 0xDE};
    // The bytes are the same except for the id, 3, so the field belongs to another report.
    EXPECT_FALSE(HidElements::ReadField(x, true, otherReport, sizeof otherReport, value));
    // Four bytes hold the id, the padding with x, and just the first of y's four bytes.
    EXPECT_FALSE(HidElements::ReadField(y, true, report, 4, value)) << "a short report has no such field";
}

TEST(HidElements, ReaderAnswersOnlyChangedFieldsInCookieOrder) {
    const HidDescriptorParse parse = Parse(TestDigitizer::kDescriptor);
    std::vector<HidElement> fields(parse.elements.begin() + 4, parse.elements.end());  // cookies 5 to 9
    HidElementReader reader(fields, false);
    using Events = std::vector<std::pair<std::uint32_t, std::int32_t>>;
    const auto changes = [&reader](const std::vector<std::uint8_t>& report) {
        Events events;
        for (const HidElementEvent& e : reader.Changes(report.data(), report.size()))
            events.emplace_back(e.cookie, e.value);
        return events;
    };
    // The reader starts from zero for each field: y and the buttons are zero in this first report
    // and so are not listed as changes.
    EXPECT_EQ(changes(TestDigitizer::Report(100, 0)), (Events{{8, 100}}));
    EXPECT_EQ(changes(TestDigitizer::Report(100, 0)), Events{});
    EXPECT_EQ(changes(TestDigitizer::Report(200, 300, true, false, true)),
              (Events{{5, 1}, {7, 1}, {8, 200}, {9, 300}}));
    EXPECT_EQ(changes(TestDigitizer::Report(200, 300)), (Events{{5, 0}, {7, 0}}));
}

TEST(HidElements, RefusesMalformedDescriptorsWithAReason) {
    // The limits are tested one step past their edge: 0x21 is 33 bits, 0x0401 is 1025 fields, and
    // the last case is one byte over the maximum size. The long item announces five data bytes and
    // brings one.
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* error;
    } cases[] = {
        {"item cut short", {0x05}, "an item is cut short"},
        {"long item cut short", {0xFE, 0x05, 0x00, 0x01}, "a long item is cut short"},
        {"open collection", {0xA1, 0x01}, "a collection is not closed"},
        {"stray end", {0xC0}, "a collection ends that never began"},
        {"pop without push", {0xB4}, "a pop without a push"},
        {"wide field", {0x75, 0x21, 0x95, 0x01, 0x81, 0x02}, "a field is wider than 32 bits"},
        {"many fields", {0x75, 0x01, 0x96, 0x01, 0x04, 0x81, 0x02}, "an item has too many fields"},
        {"report id 0", {0x85, 0x00}, "a report id is out of range"},
        {"too long", std::vector<std::uint8_t>(HidElements::kMaxDescriptorSize + 1, 0),
         "the report descriptor is too long"},
    };
    for (const auto& c : cases) {
        const HidDescriptorParse parse = Parse(c.bytes);
        EXPECT_EQ(parse.error, c.error) << c.what;
        // Elements found before the error are not handed out, so a caller cannot work with half a
        // descriptor.
        EXPECT_TRUE(parse.elements.empty()) << c.what;
    }
}

TEST(HidElements, BoundsTheElementsOfHostileDescriptors) {
    // Report count 1024 of one-bit fields, repeated: the element limit stops it.
    std::vector<std::uint8_t> bytes = {0x75, 0x01, 0x96, 0x00, 0x04};
    // Size and count stay in force for each Input item that follows, so eight of them ask for 8 *
    // 1024 = 8192 elements, although 1024 in one item is still allowed.
    for (int i = 0; i < 8; ++i) bytes.insert(bytes.end(), {0x81, 0x02});
    EXPECT_EQ(Parse(bytes).error, "the descriptor has too many elements");
}

}  // namespace
