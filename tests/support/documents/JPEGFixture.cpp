/*
 * Builds JPEG files in memory by pulling pixels one row at a time through libjpeg, and reads one
 * pixel back out of such a file. The functions that make images differ only in the row callback
 * and settings they hand to Compress, which owns the whole libjpeg call sequence. DecodeCentre
 * runs the opposite way and stops as soon as it has the row it needs. A libjpeg error surfaces as
 * a std::runtime_error from either direction.
 */
#include "JPEGFixture.h"

#include <jpeglib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace JPEGFixture {
namespace {

using RowFiller = std::function<void(unsigned y, unsigned char* row)>;

// Calls fill once per row, top to bottom, with one buffer that is reused, so fill must write all
// width * components bytes or the previous row shows through.
std::string Compress(unsigned width, unsigned height, unsigned components, bool progressive, int quality,
                     const RowFiller& fill) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    // libjpeg's standard error_exit ends the process; throwing lets the calling test report the
    // failure instead.
    errors.error_exit = [](j_common_ptr) { throw std::runtime_error("libjpeg failed"); };
    jpeg_create_compress(&info);
    // Releases libjpeg's working memory on return and on a throw, but not the output buffer, which
    // belongs to the caller of jpeg_mem_dest.
    const std::unique_ptr<jpeg_compress_struct, void (*)(jpeg_compress_struct*)> guard(&info, jpeg_destroy_compress);

    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = int(components);
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 4 ? JCS_CMYK : JCS_RGB;
    // The defaults are derived from in_color_space, so that must be set first; quality and
    // progression come after because this call would reset them.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    if (progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(std::size_t(width) * components);
    while (info.next_scanline < info.image_height) {
        fill(info.next_scanline, row.data());
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    // buffer and size are final only once jpeg_finish_compress has flushed the output, so the copy
    // waits until here.
    std::string bytes(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return bytes;
}

}  // namespace

std::string MakeFlat(unsigned width, unsigned height, Colour colour, unsigned components, bool progressive) {
    return Compress(width, height, components, progressive, 50, [&](unsigned, unsigned char* row) {
        for (unsigned x = 0; x < width; ++x) {
            if (components == 1) {
                row[x] = colour.red;
            } else {
                row[3 * x] = colour.red;
                row[3 * x + 1] = colour.green;
                row[3 * x + 2] = colour.blue;
            }
        }
    });
}

std::string MakeFlatCMYK(unsigned width, unsigned height, const unsigned char (&storedCMYK)[4]) {
    return Compress(width, height, 4, false, 90, [&](unsigned, unsigned char* row) {
        for (unsigned x = 0; x < width; ++x) std::copy(storedCMYK, storedCMYK + 4, row + 4 * x);
    });
}

Colour DecodeCentre(const std::string& jpeg) {
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    errors.error_exit = [](j_common_ptr) { throw std::runtime_error("libjpeg failed"); };
    jpeg_create_decompress(&info);
    const std::unique_ptr<jpeg_decompress_struct, void (*)(jpeg_decompress_struct*)> guard(&info,
                                                                                           jpeg_destroy_decompress);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(jpeg.data()), jpeg.size());
    jpeg_read_header(&info, TRUE);
    jpeg_start_decompress(&info);
    const unsigned components = unsigned(info.output_components);
    std::vector<unsigned char> row(std::size_t(info.output_width) * components);
    // Rows come out in order, so this reads up to and including the middle one, which is what row
    // holds at the end: with height 5 it reads rows 0, 1 and 2.
    while (info.output_scanline <= info.output_height / 2) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&info, rows, 1);
    }
    const unsigned char* pixel = &row[std::size_t(info.output_width / 2) * components];
    Colour colour;
    if (components == 1) {
        colour = {pixel[0], pixel[0], pixel[0]};
    } else if (components == 4) {
        // Samples are inverted, so multiplying by black darkens: 200 with black 128 gives 200 *
        // 128 / 255 = 100.
        auto ink = [&](int channel) { return (unsigned char)(pixel[channel] * pixel[3] / 255); };
        colour = {ink(0), ink(1), ink(2)};
    } else {
        colour = {pixel[0], pixel[1], pixel[2]};
    }
    // jpeg_finish_decompress would raise an error with rows still unread; abort drops them.
    jpeg_abort_decompress(&info);
    return colour;
}

std::string MakeBoard(unsigned width, unsigned height, unsigned seed) {
    // A few long strokes of pen width 4, placed by the seed.
    struct Stroke {
        int x0, y0, x1, y1;
    };
    std::vector<Stroke> strokes;
    unsigned state = seed * 2654435761u + 1;
    auto next = [&state](int range) {
        // Unsigned arithmetic wraps, so a seed gives the same strokes on each run. The low bits of
        // such a generator repeat quickly, hence the shift. The range must not be zero, so neither
        // may width or height.
        state = state * 1103515245u + 12345u;
        return int((state >> 8) % unsigned(range));
    };
    for (int i = 0; i < 40; ++i) {
        strokes.push_back({next(int(width)), next(int(height)), next(int(width)), next(int(height))});
    }
    return Compress(width, height, 3, false, 75, [&](unsigned y, unsigned char* row) {
        std::fill(row, row + 3 * width, 255);
        for (const Stroke& s : strokes) {
            const int top = std::min(s.y0, s.y1);
            const int bottom = std::max(s.y0, s.y1);
            if (int(y) < top || int(y) > bottom) continue;
            // Works whichever end is higher, since both differences change sign together: from
            // (10, 0) to (30, 10), row 5 gives 10 + 20 * 5 / 10 = 20. A level stroke would divide
            // by zero, so it takes x0.
            const int x = bottom == top ? s.x0 : s.x0 + (s.x1 - s.x0) * (int(y) - s.y0) / (s.y1 - s.y0);
            for (int dx = -2; dx <= 2; ++dx) {
                const int px = x + dx;
                if (px < 0 || px >= int(width)) continue;
                row[3 * px] = 20;
                row[3 * px + 1] = 30;
                row[3 * px + 2] = 140;
            }
        }
    });
}

}  // namespace JPEGFixture
