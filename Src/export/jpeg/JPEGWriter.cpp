/*
 * Encodes a QImage as JPEG in memory and maps the writers' quality codes to libjpeg's scale.
 * Encode settles the pixel format and holds the output buffer, while EncodeRows drives libjpeg and
 * turns its fatal errors into false.
 */
#include "JPEGWriter.h"

#include <jpeglib.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include "JPEGErrorJump.h"

namespace JPEGWriter {
namespace {

// Everything libjpeg allocates lives in this frame, so the long jump out of
// an error leaves nothing with a destructor behind.
bool EncodeRows(const QImage& pixels, int quality, bool progressive, unsigned char** buffer, unsigned long* size) {
    jpeg_compress_struct info;
    JPEGErrorJump::SErrorJump error;
    JPEGErrorJump::Install(&info.err, error);
    // The first pass yields 0 and goes on; a fatal error in a later libjpeg call comes back here
    // with 1. It must be set before the codec is created.
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, buffer, size);
    info.image_width = JDIMENSION(pixels.width());
    info.image_height = JDIMENSION(pixels.height());
    if (pixels.format() == QImage::Format_Grayscale8) {
        info.input_components = 1;
        info.in_color_space = JCS_GRAYSCALE;
    } else {
        info.input_components = 4;
        // QImage::Format_RGB32 is 0xffRRGGBB in native order: B, G, R, X in memory.
        info.in_color_space = JCS_EXT_BGRX;
    }
    // The defaults depend on in_color_space, so they follow it; quality and progression then
    // adjust them and would be lost if set earlier.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    if (progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    // jpeg_write_scanlines advances next_scanline itself.
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(pixels.constScanLine(int(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

}  // namespace

// Codes between two steps fall to the lower one: 0x2FF gives 75, 0x300 gives 90.
int LibJPEGQuality(UInt32 qualityCode) {
    if (qualityCode >= kLosslessQuality) return 100;
    if (qualityCode >= kHighQuality) return 90;
    if (qualityCode >= kNormalQuality) return 75;
    if (qualityCode >= 0x100) return 50;
    return 25;
}

bool Encode(const QImage& image, int quality, std::string& out, bool progressive) {
    if (image.isNull()) return false;
    const bool kept = image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_Grayscale8;
    const QImage pixels = kept ? image : image.convertToFormat(QImage::Format_RGB32);
    // Null and zero make jpeg_mem_dest allocate with malloc, hence std::free below.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const bool done = EncodeRows(pixels, quality, progressive, &buffer, &size);
    if (done) out.append(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return done;
}

}  // namespace JPEGWriter
