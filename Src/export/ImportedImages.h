// Pictures read from outside for a page's backdrop: camera photos and scans
// are often larger than any page shows, so they are brought down to the
// largest picture a page holds while they are read, in bounded memory.
#pragma once

#include <QImage>
#include <string>

class QIODevice;

namespace ImportedImages {

// The largest side of a page's picture: a picture's pixel row holds at most 0x3FFF bytes of four-byte pixels.
constexpr int kMaxSide = 4095;
// What one decode may take; a codec that cannot decode at a reduced size needs the whole image in it.
constexpr int kDecodeLimitMegabytes = 512;

// The image in the device, scaled down to fit kMaxSide by kMaxSide keeping its aspect; a null image, with
// the reason in words in outError, when it cannot be read.
QImage ReadFitted(QIODevice& device, std::string* outError);

}  // namespace ImportedImages
