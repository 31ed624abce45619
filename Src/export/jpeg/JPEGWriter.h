// Pixels to JPEG bytes through libjpeg, and the writers' quality codes
// (codecNormalQuality and its neighbours) as libjpeg's 1 to 100.
#pragma once

#include <QImage>
#include <string>

#include "ToolboxTypes.h"

namespace JPEGWriter {

constexpr UInt32 kNormalQuality = 0x200;
constexpr UInt32 kHighQuality = 0x300;
constexpr UInt32 kLosslessQuality = 0x400;

// 0x400 and above 100, from 0x300 90, from 0x200 75, from 0x100 50, else 25.
int LibJPEGQuality(UInt32 qualityCode);

// JPEG of the image at that libjpeg quality, appended to out: one grey
// component for a greyscale image, else colour; a progressive scan when asked,
// else baseline. False (out as before) for a null image or when libjpeg fails.
bool Encode(const QImage& image, int quality, std::string& out, bool progressive = false);

}  // namespace JPEGWriter
