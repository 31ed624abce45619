// The elements of a HID device, read from its report descriptor, and the
// reader that turns raw input reports into element value changes.
//
// Elements are numbered with cookies as the HID element tree numbers them:
// from 1 upwards in descriptor order, one cookie for each collection and one
// for each field of an input, output or feature item (a constant padding field
// included). The reader reports only the fields whose value changed since the
// previous report, in cookie order, as an HID event queue delivers them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum class HidElementKind : std::uint8_t { Collection, Input, Output, Feature };

struct HidElement {
    std::uint32_t cookie = 0;
    HidElementKind kind = HidElementKind::Collection;
    std::uint16_t usagePage = 0;
    std::uint16_t usage = 0;
    std::uint8_t reportID = 0;    // 0 when the device uses no report ids
    std::uint32_t bitOffset = 0;  // within the report, after the id byte
    std::uint8_t bitSize = 0;     // 1 to 32
    bool isSigned = false;        // the logical minimum is negative
    bool isConstant = false;

    bool IsLeaf() const { return kind != HidElementKind::Collection; }
};

struct HidElementEvent {
    std::uint32_t cookie = 0;
    std::int32_t value = 0;
};

// The outcome of reading a report descriptor: the elements, or a text that
// says what was wrong with the descriptor (elements then empty).
struct HidDescriptorParse {
    std::vector<HidElement> elements;
    bool usesReportIDs = false;
    std::string error;
};

namespace HidElements {
// Descriptors longer than the kernel's limit are refused.
constexpr std::size_t kMaxDescriptorSize = 4096;

HidDescriptorParse ParseReportDescriptor(const std::uint8_t* data, std::size_t length);

// The value of one field in a report (id byte included when the device uses
// ids); false when the report is for another id or too short for the field.
bool ReadField(const HidElement& element, bool usesReportIDs, const std::uint8_t* report, std::size_t length,
               std::int32_t& value);
}  // namespace HidElements

// Remembers the last value of the chosen input fields and answers the
// changes one report brings. Every field starts at 0.
class HidElementReader {
public:
    HidElementReader(std::vector<HidElement> fields, bool usesReportIDs);

    std::vector<HidElementEvent> Changes(const std::uint8_t* report, std::size_t length);

private:
    std::vector<HidElement> mFields;
    std::vector<std::int32_t> mLast;
    bool mUsesReportIDs;
};
