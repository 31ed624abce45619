// A pen digitizer of the panel's second report format, as tests and the
// benchmark play it: one report of five bytes (in-range, padding, buttons 1
// to 3, then x and y, 0 to 19000 each). Its elements take cookies 1 and 2
// (collections), 3 (in range), 4 (padding), 5 to 7 (buttons), 8 and 9 (x, y).
#pragma once

#include <cstdint>
#include <vector>

namespace TestDigitizer {

inline const std::vector<std::uint8_t> kDescriptor = {
    0x05, 0x0D, 0x09, 0x02, 0xA1, 0x01,                                      // digitizer pen, application collection
    0x09, 0x20, 0xA1, 0x00,                                                  // stylus, physical collection
    0x09, 0x32, 0x15, 0x00, 0x25, 0x01, 0x75, 0x01, 0x95, 0x01, 0x81, 0x02,  // in range
    0x75, 0x04, 0x95, 0x01, 0x81, 0x03,                                      // padding
    0x05, 0x09, 0x19, 0x01, 0x29, 0x03, 0x95, 0x03, 0x75, 0x01, 0x81, 0x02,  // buttons 1 to 3
    0x05, 0x01, 0x09, 0x30, 0x09, 0x31, 0x15, 0x00, 0x26, 0x38, 0x4A,        // x, y: 0 to 19000
    0x75, 0x10, 0x95, 0x02, 0x81, 0x02, 0xC0, 0xC0,
};

inline std::vector<std::uint8_t> Report(std::uint16_t x, std::uint16_t y, bool button1 = false, bool button2 = false,
                                        bool button3 = false) {
    const std::uint8_t flags = 0x01 | (button1 ? 0x20 : 0) | (button2 ? 0x40 : 0) | (button3 ? 0x80 : 0);
    return {flags, std::uint8_t(x), std::uint8_t(x >> 8), std::uint8_t(y), std::uint8_t(y >> 8)};
}

}  // namespace TestDigitizer
