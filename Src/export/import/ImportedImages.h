// Pictures read from outside for a page's backdrop: camera photos and scans
// are often larger than any page shows, so they are brought down to the
// largest picture a page holds while they are read, in bounded memory.
#pragma once

#include <QByteArray>
#include <QImage>
#include <string>

namespace ImportedImages {

// The largest side of a page's picture: a picture's pixel row holds at most 0x3FFF bytes of four-byte pixels.
constexpr int kMaxSide = 4095;
// What one import may hold at once while it reads and scales: the file's bytes, the codec's own buffers,
// the decoded image and the scaled one.
constexpr int kDecodeLimitMegabytes = 512;

// The image in bytes, scaled down to fit kMaxSide by kMaxSide keeping its aspect; a null image, with the
// reason in words in outError, when it cannot be read. What would take more than the bound is refused as
// too large, from its headers, before anything is decoded. An SVG picture is read standing alone: no file
// it names is opened.
QImage ReadFitted(const QByteArray& bytes, std::string* outError);

}  // namespace ImportedImages
