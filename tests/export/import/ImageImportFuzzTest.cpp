/*
 * Runs the libFuzzer target inside an ordinary test, on a fixed set of seeds and on damaged copies
 * of them. Each seed is fed whole first, then, unless it is empty, in 40 mangled forms. The
 * target's results are not compared with anything: the test passes when every call returns, so a
 * failure shows as a crash or a sanitizer's report.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "PictImages.h"
#include "Pictures.h"

// C linkage gives these the plain names libFuzzer itself uses; without it the declarations would
// not link to the target.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

std::vector<std::uint8_t> Bytes(const QByteArray& b) { return {b.begin(), b.end()}; }

std::vector<std::uint8_t> Encoded(const char* format) {
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return Bytes(out);
}

std::vector<std::uint8_t> FileBytes(const char* name) {
    std::ifstream in(std::string(CORVANE_TEST_DATA "/") + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The target is started as libFuzzer starts it, once, before its first input: SVG text, among the seeds,
// is laid out in the fonts of the application it makes.
TEST(ImageImportFuzz, TakesRealAndMangledPicturesAndImages) {
    LLVMFuzzerInitialize(nullptr, nullptr);
    QImage small(20, 10, QImage::Format_RGB32);
    small.fill(Qt::red);
    // The same picture is tried bare and behind a zero-filled file header.
    std::vector<std::uint8_t> pictFile(PictCodec::kFileHeaderSize, 0);
    const auto pict = Bytes(PictImages::FromImage(small));
    pictFile.insert(pictFile.end(), pict.begin(), pict.end());
    std::vector<std::vector<std::uint8_t>> seeds = {pict,
                                                    pictFile,
                                                    Encoded("PNG"),
                                                    Encoded("JPEG"),
                                                    Encoded("BMP"),
                                                    {},
                                                    std::vector<std::uint8_t>(600, 0xFF),
                                                    FileBytes("svg/text.svg")};
    // FileBytes gives an empty vector for a file it cannot open, so this catches missing test
    // data; it relies on the SVG staying last in the list.
    ASSERT_FALSE(seeds.back().empty());
    // The fixed seed makes each run draw the same numbers, so a failure can be repeated.
    std::mt19937 random(23);
    for (const auto& seed : seeds) {
        LLVMFuzzerTestOneInput(seed.data(), seed.size());
        // An empty seed is left out here because the modulo by its size below would divide by
        // zero.
        for (int round = 0; round < 40 && !seed.empty(); ++round) {
            std::vector<std::uint8_t> mangled = seed;
            for (int flips = 0; flips < 4; ++flips) mangled[random() % mangled.size()] = std::uint8_t(random());
            // Cuts the copy to a random length; the + 1 lets it also stay whole: 600 bytes give a
            // length from 0 to 600.
            mangled.resize(random() % (mangled.size() + 1));
            LLVMFuzzerTestOneInput(mangled.data(), mangled.size());
        }
    }
    SUCCEED();
}

}  // namespace
