// Picture files whose headers promise far more pixels than they carry, whose
// few bytes decode to a huge picture, or whose few bytes hold far more parts
// than a picture needs (made by tools/make-image-bombs), are imported in a
// process of their own whose resident peak is measured, under an address-space
// limit where no sanitizer reserves its own: each is refused, naming its size
// or what it holds too much of, or read within the import's bound. SVG
// pictures that name a FIFO are imported so too, under a deadline.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

#include <QBuffer>
#include <QImageReader>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ColourPng.h"
#include "ImportedImages.h"
#include "RunCommand.h"
#include "TempFolder.h"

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

// The file imported in a fresh process (import_in_fresh_process), working in folder, its address space
// let grow by growth bytes; its outcome and peak growth come back on its output. A fork of this process
// would inherit Qt's thread pool without its threads. An import that waits on something is ended at a
// deadline far beyond any import's time.
SImport ImportInFreshProcess(const std::string& path, const std::string& folder = ".",
                             long growth = kAddressSpaceGrowth) {
    // The address sanitizer keeps what is freed aside, resident, for a while: the peak would count what the
    // import has given back.
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    const std::string options =
        "ASAN_OPTIONS=" + std::string(sanitizer != nullptr ? sanitizer + std::string(":") : "") +
        "quarantine_size_mb=0";
    const TestSupport::CommandResult run =
        TestSupport::Run({"env", "-C", folder, options, "timeout", "-s", "KILL", "60", IMPORT_IN_FRESH_PROCESS_PATH,
                          path, std::to_string(kAddressSpaceIsOurs ? growth : 0)});
    std::string report = run.output;
    while (!report.empty() && report.back() == '\n') report.pop_back();
    // The report is the last line: the codecs' own warnings on the error stream come before it.
    report = report.substr(report.find_last_of('\n') + 1);
    if (run.status < 0 || report.empty())
        return {"the import's process ended with status " + std::to_string(run.status), 0};
    const size_t space = report.find(' ');
    return {report.substr(space + 1), std::stol(report.substr(0, space))};
}

// bytes compressed as gzip does, in one member.
std::string Gzipped(const std::string& bytes, int strategy = Z_DEFAULT_STRATEGY) {
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 9, strategy);
    std::string out(deflateBound(&stream, uLong(bytes.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

void Write(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

std::string Base64(const std::string& bytes) { return QByteArray::fromStdString(bytes).toBase64().toStdString(); }

// An SVG picture of 10 by 10 pixels that shows an image linked as link (an attribute's value as written).
std::string SvgShowing(const std::string& link, const std::string& prologue = "") {
    return prologue +
           "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
           "width=\"10\" height=\"10\"><rect width=\"10\" height=\"4\" fill=\"red\"/>"
           "<image width=\"5\" height=\"5\" xlink:href=\"" +
           link + "\"/></svg>";
}

void AppendBigEndian32(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(char(value >> shift & 0xFF));
}

std::string PngChunk(const char* kind, const std::string& data) {
    std::string chunk;
    AppendBigEndian32(chunk, uint32_t(data.size()));
    const std::string body = kind + data;
    AppendBigEndian32(chunk.append(body),
                      uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
    return chunk;
}

// An icon file whose one entry is a whole eight-bit RGBA PNG of side by side transparent pixels; its
// directory entry tells the largest icon size there is.
std::string IconHoldingPng(uint32_t side) {
    std::string header;
    AppendBigEndian32(header, side);
    AppendBigEndian32(header, side);
    header += std::string("\x08\x06\x00\x00\x00", 5);
    std::string row(1 + size_t(side) * 4, '\0');
    std::string rows;
    for (uint32_t y = 0; y < side; ++y) rows += row;
    std::string zlibRows(compressBound(uLong(rows.size())), '\0');
    uLongf length = zlibRows.size();
    compress2(reinterpret_cast<Bytef*>(zlibRows.data()), &length, reinterpret_cast<const Bytef*>(rows.data()),
              uLong(rows.size()), Z_BEST_COMPRESSION);
    zlibRows.resize(length);
    const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", header) +
                            PngChunk("IDAT", zlibRows) + PngChunk("IEND", "");
    std::string icon(
        "\0\0\1\0\1\0"
        "\0\0\0\0\1\0\x20\0",
        14);
    for (const uint32_t field : {uint32_t(png.size()), uint32_t(22)})
        for (int shift = 0; shift < 32; shift += 8) icon.push_back(char(field >> shift & 0xFF));
    return icon + png;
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
        {"no-screen-width-11500.gif", "11500 by 11500"},
        {"no-screen-height-11500.gif", "11500 by 11500"},
        {"restored-9000.gif", "9000 by 9000"},
        {"nested-100000.svgz", "nested too deeply"},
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
        const std::string outcome = c.outcome;
        const bool tooLarge = outcome.find(" by ") != std::string::npos;
        if (tooLarge) {
            EXPECT_NE(import.outcome.find("too large"), std::string::npos) << c.file << ": " << import.outcome;
        }
        if (tooLarge || outcome.find("nested") != std::string::npos) {
            EXPECT_LE(import.peakGrowth, kSlackBytes) << c.file << " is refused from its headers, unread";
        }
    }
}

// Pictures too large to fit in a file of the fuzzer's length: an icon whose entry is a huge PNG, refused
// from the PNG's header, a compressed SVG whose text inflates far past what an SVG may hold, and
// compressed SVGs of some kilobytes whose text, within that bound, nests two million groups or holds
// a million.
TEST(ImageImportBound, LargePicturesInsideOthersAreRefusedBeforeTheyAreRead) {
    const TempFolder folder("corvane-import-bombs");
    Write(folder.Path() / "png-11000.ico", IconHoldingPng(11000));
    const std::string svg = SvgShowing("data:,");
    const size_t tail = svg.size() - 6;
    const auto holding = [&](const std::string& inner) { return svg.substr(0, tail) + inner + svg.substr(tail); };
    Write(folder.Path() / "text-400mb.svgz",
          Gzipped(holding("<desc>" + std::string(400 * kMegabyte, ' ') + "</desc>"), Z_RLE));
    std::string nested;
    for (const char* tag : {"<g>", "</g>"})
        for (int level = 0; level < 2'000'000; ++level) nested += tag;
    Write(folder.Path() / "nested-2m.svgz", Gzipped(holding(nested)));
    std::string many;
    for (int part = 0; part < 1'000'000; ++part) many += "<g/>";
    Write(folder.Path() / "parts-1m.svgz", Gzipped(holding(many)));
    for (const auto& [file, words] :
         {std::pair{"png-11000.ico", "11000 by 11000 pixels it is too large"},
          std::pair{"text-400mb.svgz", "too large: a compressed SVG picture may hold"},
          std::pair{"nested-2m.svgz", "nested too deeply"}, std::pair{"parts-1m.svgz", "too many parts"}}) {
        const SImport import = ImportInFreshProcess(folder / file);
        EXPECT_NE(import.outcome.find(words), std::string::npos) << file << ": " << import.outcome;
        EXPECT_LE(import.peakGrowth, kSlackBytes) << file << " took " << import.peakGrowth / kMegabyte << " MB";
    }
}

// Within the bound, an import may still find less memory than it needs: it is refused as too large, and
// the program goes on.
TEST(ImageImportBound, AnImportThatRunsOutOfMemoryIsRefusedAsTooLarge) {
    if (!kAddressSpaceIsOurs) GTEST_SKIP() << "the sanitizer reserves the address space for its own";
    const TempFolder folder("corvane-import-memory");
    const std::string svg = SvgShowing("data:,");
    const size_t tail = svg.size() - 6;
    Write(folder.Path() / "text-15mb.svg",
          svg.substr(0, tail) + "<desc>" + std::string(15 * kMegabyte, 'a') + "</desc>" + svg.substr(tail));
    const SImport import = ImportInFreshProcess(folder / "text-15mb.svg", ".", 64 * kMegabyte);
    EXPECT_NE(import.outcome.find("too large"), std::string::npos) << import.outcome;
    EXPECT_EQ(ImportInFreshProcess(folder / "text-15mb.svg").outcome, "10x10") << "with the memory it needs";
}

// Every way an SVG picture can name a file that Qt's SVG reader would open, each naming a FIFO that no one
// writes: the import opens none, and shows the rest of the picture.
TEST(ImageImportBound, AnSvgPictureOpensNoFileItNames) {
    const TempFolder folder("corvane-svg-links");
    const std::filesystem::path fifo = folder.Path() / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((folder.Path() / "#pipe").c_str(), 0600), 0);
    const std::string named = SvgShowing(fifo.string());
    // Qt takes a data URI whose scheme is not in lower case for a file's name, in the working folder.
    std::vector<std::string> dataInAnyCase;
    for (const char* scheme : {"DATA:", "Data:"}) {
        const std::string link = scheme + std::string("image/png;base64,") + Base64(PngOf(Qt::green).toStdString());
        std::filesystem::create_directories((folder.Path() / link).parent_path());
        ASSERT_EQ(::mkfifo((folder.Path() / link).c_str(), 0600), 0);
        dataInAnyCase.push_back(SvgShowing(link));
    }
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"absolute.svg", named},
        {"relative.svg", SvgShowing("pipe")},
        {"fragment.svg", SvgShowing("#pipe")},
        {"entity.svg", SvgShowing("&f;", "<!DOCTYPE svg [<!ENTITY f \"" + fifo.string() + "\">]>")},
        {"style-sheet.svg",
         SvgShowing("data:,", "<?xml-stylesheet type=\"text/css\" href=\"" + fifo.string() + "\"?>\n")},
        {"svg-in-data.svg", SvgShowing("data:image/png;base64," + Base64(named))},
        {"svgz-in-data.svg", SvgShowing("data:;base64," + Base64(Gzipped(named)))},
        {"compressed.svgz", Gzipped(named)},
        {"upper-case-data.svg", dataInAnyCase[0]},
        {"mixed-case-data.svg", dataInAnyCase[1]},
    };
    for (const auto& [file, bytes] : cases) {
        Write(folder.Path() / file, bytes);
        EXPECT_EQ(ImportInFreshProcess(file, folder.Path().string()).outcome, "10x10") << file;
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
