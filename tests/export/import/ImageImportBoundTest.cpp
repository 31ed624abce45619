// Picture files whose headers promise far more pixels than they carry, or
// whose few bytes decode to a huge picture (made by tools/make-image-bombs),
// are imported in a process of their own whose resident peak is measured,
// under an address-space limit where no sanitizer reserves its own: each is
// refused as too large, naming its size, or read within the import's bound.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageReader>
#include <string>

#include "ImportedImages.h"
#include "RunCommand.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSpaceIsOurs = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSpaceIsOurs = false;
#else
constexpr bool kAddressSpaceIsOurs = true;
#endif
#else
constexpr bool kAddressSpaceIsOurs = true;
#endif

constexpr long kMegabyte = 1024 * 1024;
constexpr long kBoundBytes = long(ImportedImages::kDecodeLimitMegabytes) * kMegabyte;
// What the process may grow by beyond the bound: the libraries' own tables, Qt's plugins loaded on first use.
constexpr long kSlackBytes = 64 * kMegabyte;
// The address space the import's process may add: the bound, and the arenas and stacks of the threads Qt's scaling
// starts, which reserve far more than they touch. A codec that ran away fails here rather than take the
// machine's memory.
constexpr long kAddressSpaceGrowth = 3L * 1024 * kMegabyte;

struct SImport {
    std::string outcome;  // "WxH" of the picture made, else the reason given
    long peakGrowth = 0;  // bytes the process's resident peak grew by while it imported
};

// The file imported in a fresh process (import_in_fresh_process); its outcome and peak growth come back on
// its output. A fork of this process would inherit Qt's thread pool without its threads.
SImport ImportInFreshProcess(const std::string& path) {
    const TestSupport::CommandResult run = TestSupport::Run(
        {IMPORT_IN_FRESH_PROCESS_PATH, path, std::to_string(kAddressSpaceIsOurs ? kAddressSpaceGrowth : 0)});
    std::string report = run.output;
    while (!report.empty() && report.back() == '\n') report.pop_back();
    // The report is the last line: the codecs' own warnings on the error stream come before it.
    report = report.substr(report.find_last_of('\n') + 1);
    if (run.status < 0 || report.empty())
        return {"the import's process ended with status " + std::to_string(run.status), 0};
    const size_t space = report.find(' ');
    return {report.substr(space + 1), std::stol(report.substr(0, space))};
}

}  // namespace

TEST(ImageImportBound, BombsAreRefusedAsTooLargeOrReadWithinTheBound) {
    struct Case {
        const char* file;
        const char* outcome;  // the picture's size, or words the refusal must hold
    };
    const Case cases[] = {
        {"progressive-30000.jpg", "30000 by 30000"},
        {"progressive-gray-16000.jpg", "16000 by 16000"},
        {"multiscan-20000.jpg", "20000 by 20000"},
        {"baseline-30000.jpg", "4095x4095"},
        {"screen-12000.gif", "12000 by 12000"},
        {"screen-11500.gif", "11500 by 11500"},
        {"frame-12000.gif", "1x1"},
        {"no-screen-12000.gif", "12000 by 12000"},
        {"rgb-11000.png", "damaged or incomplete"},
        {"gray8-11000.png", "11000 by 11000"},
        {"rgba16-8000.png", "8000 by 8000"},
        {"gray1-11000.png", "11000 by 11000"},
        {"palette-12000.png", "12000 by 12000"},
        {"palette-7000.png", "4095x4095"},
    };
    for (const Case& c : cases) {
        const SImport import = ImportInFreshProcess(std::string(CORVANE_TEST_DATA "/import/") + c.file);
        EXPECT_LE(import.peakGrowth, kBoundBytes + kSlackBytes)
            << c.file << " took " << import.peakGrowth / kMegabyte << " MB: " << import.outcome;
        EXPECT_NE(import.outcome.find(c.outcome), std::string::npos) << c.file << ": " << import.outcome;
        if (std::string(c.outcome).find(" by ") != std::string::npos) {
            EXPECT_NE(import.outcome.find("too large"), std::string::npos) << c.file << ": " << import.outcome;
        }
    }
}

// Within the bound an import reads as Qt's readers read, scaled as QImage scales: the formats that decode
// whole, the JPEG that decodes reduced, and the pixel formats that scaling converts first.
TEST(ImageImportBound, PicturesWithinTheBoundReadAsQtReadsThem) {
    struct Case {
        const char* format;
        int width, height;
        QImage::Format pixels;
    };
    const Case cases[] = {
        {"png", 300, 200, QImage::Format_ARGB32},  {"jpeg", 320, 240, QImage::Format_RGB32},
        {"png", 200, 100, QImage::Format_RGBA64},  {"png", 6000, 300, QImage::Format_ARGB32},
        {"png", 5000, 400, QImage::Format_Mono},   {"png", 4500, 4200, QImage::Format_Grayscale16},
        {"jpeg", 9000, 500, QImage::Format_RGB32}, {"png", 5000, 300, QImage::Format_Indexed8},
    };
    for (const Case& c : cases) {
        QImage drawn(c.width, c.height, QImage::Format_ARGB32);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                drawn.setPixel(x, y, qRgba(x * 7, y * 5, (x ^ y) & 0xFF, 64 + (x + y) % 192));
        QByteArray bytes;
        QBuffer out(&bytes);
        out.open(QIODevice::WriteOnly);
        ASSERT_TRUE(drawn.convertToFormat(c.pixels).save(&out, c.format)) << c.format << " " << c.width;
        QBuffer in(&bytes);
        in.open(QIODevice::ReadOnly);
        QImageReader reader(&in);
        const QSize fitted = c.width > ImportedImages::kMaxSide || c.height > ImportedImages::kMaxSide
                                 ? QSize(c.width, c.height)
                                       .scaled(ImportedImages::kMaxSide, ImportedImages::kMaxSide, Qt::KeepAspectRatio)
                                 : QSize(c.width, c.height);
        reader.setScaledSize(fitted);
        const QImage expected = reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        std::string error;
        const QImage read = ImportedImages::ReadFitted(bytes, &error);
        ASSERT_FALSE(read.isNull()) << c.format << " " << c.width << ": " << error;
        EXPECT_EQ(read.convertToFormat(QImage::Format_ARGB32_Premultiplied), expected) << c.format << " " << c.width;
    }
}
