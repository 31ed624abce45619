// The print record's bytes, this program's own format, big-endian:
//   'CvPR' | version 16 (1) | paper width, height (hundredths of a point, 32 each)
//   | landscape 8 | margins left, top, right, bottom (hundredths of a point, 32 each)
//   | resolution 32 (dots an inch, 0 for the printer's own)
//   | printer name, output file (16-bit byte count, then UTF-8 bytes, each)
// A record that is not in this form, or whose numbers are out of range, reads
// as no record at all, so the defaults apply.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ToolboxTypes.h"

struct SPrintRecord {
    SInt32 paperWidth = 61200;  // US Letter
    SInt32 paperHeight = 79200;
    bool landscape = false;
    SInt32 marginLeft = 1800;
    SInt32 marginTop = 1800;
    SInt32 marginRight = 1800;
    SInt32 marginBottom = 1800;
    SInt32 resolution = 0;
    std::string printer;
    std::string outputFile;

    friend bool operator==(const SPrintRecord&, const SPrintRecord&) = default;
};

namespace PrintRecord {

constexpr SInt32 kMaxPaperSide = 1440000;  // 200 inches
constexpr SInt32 kMaxResolution = 9600;
constexpr std::size_t kMaxTextBytes = 4096;

std::vector<UInt8> Write(const SPrintRecord& inRecord);
std::optional<SPrintRecord> Read(std::span<const UInt8> inBytes);

}  // namespace PrintRecord
