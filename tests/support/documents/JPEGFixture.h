// JPEG images made on the spot with libjpeg, for the PDF writer's tests and
// benchmark: flat colours whose place on a rendered page is easy to check,
// and board-like pages of dark strokes on white.
#pragma once

#include <string>

namespace JPEGFixture {

struct Colour {
    unsigned char red = 0;
    unsigned char green = 0;
    unsigned char blue = 0;
};

// components is 1 (gray, from the red value) or 3.
std::string MakeFlat(unsigned width, unsigned height, Colour colour, unsigned components = 3, bool progressive = false);

// A flat CMYK image as Adobe's writers store it: inverted samples (255 is no
// ink) behind an Adobe segment, which libjpeg writes for CMYK by itself.
std::string MakeFlatCMYK(unsigned width, unsigned height, const unsigned char (&storedCMYK)[4]);

// The colour of the image's centre pixel as libjpeg decodes it; Adobe CMYK is
// turned to RGB by the plain product of each inverted ink with black.
Colour DecodeCentre(const std::string& jpeg);

// Dark strokes on white, different for each seed, as a whiteboard page looks.
std::string MakeBoard(unsigned width, unsigned height, unsigned seed);

}  // namespace JPEGFixture
