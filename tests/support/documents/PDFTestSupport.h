// Files, folders, outside programs and rendered pages for the PDF tests.
#pragma once

#include <string>
#include <vector>

#include "RunCommand.h"
#include "TempFolder.h"

namespace PDFTest {

// A fresh folder below the system's temporary folder, removed with its files.
class TempDir : public TempFolder {
public:
    TempDir() : TempFolder("corvane-pdf") {}

    std::string File(const std::string& name) const { return *this / name; }
    // The names of the files in it, sorted.
    std::vector<std::string> Names() const;
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);
bool Exists(const std::string& path);
std::string DataFile(const std::string& name);  // in tests/data/pdf

using TestSupport::CommandResult;
using TestSupport::Run;

// A page rendered by pdftoppm at 72 dpi: one pixel per point.
struct Raster {
    unsigned width = 0;
    unsigned height = 0;
    std::vector<unsigned char> rgb;
    // x, y in PDF points from the lower left corner.
    const unsigned char* At(unsigned x, unsigned y) const { return &rgb[3 * ((height - 1 - y) * width + x)]; }
};
// Renders the 1-based page of the PDF; fails the test when pdftoppm fails.
Raster RenderPage(const std::string& pdfPath, int page);

}  // namespace PDFTest
