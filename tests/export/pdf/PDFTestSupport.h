// Files, folders, outside programs and rendered pages for the PDF tests.
#pragma once

#include <string>
#include <vector>

namespace PDFTest {

// A fresh folder below the system's temporary folder, removed with its files.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return mPath; }
    std::string File(const std::string& name) const { return mPath + "/" + name; }
    std::vector<std::string> Names() const;

private:
    std::string mPath;
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);
bool Exists(const std::string& path);
std::string DataFile(const std::string& name);  // in tests/data/pdf

struct CommandResult {
    int status = -1;     // exit status, -1 when it did not exit normally
    std::string output;  // standard output and error together
};
// Runs argv without a shell.
CommandResult Run(const std::vector<std::string>& argv);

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
