/*
 * Moves whole files between disk and strings and turns a PDF page into pixels by running pdftoppm.
 * RenderPage leaves its image beside the PDF just long enough to read it back through ReadFile.
 */
#include "PDFTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace PDFTest {

std::vector<std::string> TempDir::Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Path())) names.push_back(entry.path().filename());
    // Directory iteration has no fixed order, so sorting makes the list comparable.
    std::sort(names.begin(), names.end());
    return names;
}

// A file that cannot be opened reads as an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

bool Exists(const std::string& path) { return std::filesystem::exists(path); }

std::string DataFile(const std::string& name) { return std::string(CORVANE_TEST_DATA) + "/pdf/" + name; }

Raster RenderPage(const std::string& pdfPath, int page) {
    const std::string prefix = pdfPath + ".render";
    // With -singlefile the output is named prefix.ppm, without a page number.
    const auto result = Run({"pdftoppm", "-r", "72", "-f", std::to_string(page), "-l", std::to_string(page),
                             "-singlefile", pdfPath, prefix});
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(result.output, "") << "pdftoppm complained";
    const std::string ppm = ReadFile(prefix + ".ppm");
    std::filesystem::remove(prefix + ".ppm");
    Raster raster;
    std::istringstream in(ppm);
    std::string magic;
    unsigned maxValue = 0;
    in >> magic >> raster.width >> raster.height >> maxValue;
    // Exactly one whitespace byte ends the header; skipping more could swallow pixel bytes that
    // look like spaces.
    in.get();
    EXPECT_EQ(magic, "P6");
    raster.rgb.resize(std::size_t(raster.width) * raster.height * 3);
    in.read(reinterpret_cast<char*>(raster.rgb.data()), std::streamsize(raster.rgb.size()));
    return raster;
}

}  // namespace PDFTest
