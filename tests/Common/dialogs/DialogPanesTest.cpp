// The number field of the dialogs: its two-decimal text and what it reads back.
#include <gtest/gtest.h>

#include "CFloatEditText.h"
#include "DocumentTestSupport.h"

// Checks both directions of CFloatEditText: number to text with two decimals, and text to number
// from the digits at its start.
TEST(FloatEditText, ShowsTwoDecimalsAndReadsTheLeadingNumber) {
    // The sign survives rounding to zero, and 0.125, an exact tie in binary, goes to the even
    // digit: 0.12.
    const std::vector<std::pair<double, std::string>> shown = {
        {2.5, "2.50"}, {-0.004, "-0.00"}, {1.0 / 3.0, "0.33"}, {0.125, "0.12"}, {1234.567, "1234.57"}};
    for (const auto& [value, text] : shown) {
        LStr255 out;
        CFloatEditText::SetFloatValue(value, out);
        EXPECT_EQ(out.ToString(), text) << value;
    }

    TestQtApp();
    SPaneInfo info;
    info.width = 80;
    info.height = 20;
    CFloatEditText field(info, reinterpret_cast<const unsigned char*>("\x00"), 31, 0);
    // Leading spaces and a trailing unit are passed over; text without a number reads as 0.
    const std::vector<std::pair<std::string, double>> read = {{" 12.5 cm", 12.5}, {"3", 3.0},  {"+1.5", 1.5},
                                                              {"-2.25", -2.25},   {"cm", 0.0}, {"", 0.0}};
    for (const auto& [text, value] : read) {
        field.SetDescriptor(LStr255(text));
        EXPECT_DOUBLE_EQ(field.GetFloatValue(), value) << text;
    }
    field.SetFloatValue(0.16);
    EXPECT_DOUBLE_EQ(field.GetFloatValue(), 0.16);
}
