/*
 * Exports PDF files from folders of JPEG files and checks the result from outside: against stored
 * golden files, with qpdf and pdfimages, and by rendering pages and sampling pixels. kGoldenCases
 * and MakeGoldenCase feed both the byte comparison and the rendering test, so a change to a case
 * affects both. Later tests cover input that is left out, which still succeeds, and errors that
 * fail the whole export. A failed export must leave the earlier file and its folder as they were.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "JPEGFixture.h"
#include "MakePDFFromJPEGFiles.h"
#include "PDFTestSupport.h"

namespace {

using PDFTest::DataFile;
using PDFTest::ReadFile;
using PDFTest::TempDir;

// The golden name serves twice, as the stored file in the data folder and as the output in the
// temporary one. Page headers match the image names by position.
struct GoldenCase {
    const char* golden;
    std::vector<std::string> names;
    bool landscape;
    int frameWidth;
    std::string label, common;
    std::vector<std::string> pageHeaders;
};

const GoldenCase kGoldenCases[] = {
    {"empty.pdf", {}, true, 2, "", "", {}},
    {"landscape.pdf", {"800x600.jpg"}, true, 2, "", "", {}},
    {"portrait.pdf", {"800x600.jpg"}, false, 2, "", "", {}},
    {"two-pages.pdf", {"640x480.jpg", "800x600.jpg"}, true, 2, "", "", {}},
    {"header.pdf", {"640x480.jpg", "800x600.jpg"}, true, 2, "Page", "Title", {"Text", "a(b)c\\d"}},
    {"frame0.pdf", {"752x572.jpg"}, true, 0, "", "", {}},
};

// The rendering test passes null for leftOut, the golden test a real counter.
int MakeGoldenCase(const GoldenCase& c, const std::string& pdfPath, unsigned long* leftOut) {
    return MakePDFFromJPEGFilesX(pdfPath, std::string(CORVANE_TEST_DATA) + "/pdf", c.names, c.label, c.common, "",
                                 c.pageHeaders, c.landscape, true, true, c.frameWidth, leftOut);
}

// Set CORVANE_UPDATE_GOLDEN=1 to write the golden files anew after a
// deliberate change of the output, then read the differences before committing.
TEST(MakePDF, WritesTheGoldenFilesByteForByteAndTheyPassTheChecker) {
    // Only the presence of the variable counts, so setting it to 0 also rewrites the golden files.
    const bool update = std::getenv("CORVANE_UPDATE_GOLDEN") != nullptr;
    TempDir dir;
    for (const auto& c : kGoldenCases) {
        const std::string pdf = dir.File(c.golden);
        // Starting at 9 shows that the export itself sets the count to 0.
        unsigned long leftOut = 9;
        ASSERT_EQ(MakeGoldenCase(c, pdf, &leftOut), 0) << c.golden;
        EXPECT_EQ(leftOut, 0u) << c.golden;
        // In an update run the comparison below reads back what was just written, so only the qpdf
        // and pdfimages checks still test the output. Comparing inside EXPECT_TRUE keeps binary
        // data out of the failure message.
        if (update) PDFTest::WriteFile(DataFile(c.golden), ReadFile(pdf));
        EXPECT_TRUE(ReadFile(pdf) == ReadFile(DataFile(c.golden))) << c.golden << " differs from its golden file";

        const auto check = PDFTest::Run({"qpdf", "--check", pdf});
        EXPECT_EQ(check.status, 0) << c.golden << "\n" << check.output;

        // Each image comes back out as the very JPEG file it was made from.
        if (c.names.empty()) continue;  // the extractor refuses a file without pages
        // With -j pdfimages writes JPEG data out as it is, numbered from out-000.jpg. A later case
        // overwrites the files of an earlier one in the same folder, so the exit status is checked
        // before they are compared.
        const auto extract = PDFTest::Run({"pdfimages", "-j", pdf, dir.File("out")});
        EXPECT_EQ(extract.status, 0) << extract.output;
        for (std::size_t i = 0; i < c.names.size(); ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "out-%03zu.jpg", i);
            EXPECT_TRUE(ReadFile(dir.File(name)) == ReadFile(DataFile(c.names[i]))) << c.golden << " image " << i;
        }
        const auto list = PDFTest::Run({"pdfimages", "-list", pdf});
        // The list opens with two heading lines and then has one per image, so two images give
        // four newlines. This also catches an image that should not be there.
        EXPECT_EQ(std::count(list.output.begin(), list.output.end(), '\n'), long(c.names.size()) + 2) << list.output;
    }
}

// Position and size count from the lower left corner of the page, and the line width is the one
// drawn, which differs from the one asked for when that is 0.
struct RenderCase {
    const char* golden;
    unsigned pageWidth, pageHeight;
    unsigned x, y, width, height;  // the image in points
    JPEGFixture::Colour colour;
    unsigned lineWidth;
};

// Each channel may be off by up to 39, which absorbs JPEG loss and colour conversion in the
// renderer but still keeps the test colours apart.
bool Near(const unsigned char* pixel, JPEGFixture::Colour colour) {
    return std::abs(pixel[0] - colour.red) < 40 && std::abs(pixel[1] - colour.green) < 40 &&
           std::abs(pixel[2] - colour.blue) < 40;
}

TEST(MakePDF, RendersEachPageAtItsSizeWithTheImageAndFrameInPlace) {
    const JPEGFixture::Colour red{200, 30, 30}, green{30, 160, 30}, white{255, 255, 255}, black{0, 0, 0};
    // The first two rows are the same 800 x 600 image, at 93 percent on the landscape page and at
    // 70 percent on the portrait one. The third image fills the space inside the border exactly.
    const RenderCase cases[] = {
        {"landscape.pdf", 792, 612, 24, 27, 744, 558, red, 2},
        {"portrait.pdf", 612, 792, 26, 186, 560, 420, red, 2},
        {"frame0.pdf", 792, 612, 20, 20, 752, 572, green, 1},
    };
    TempDir dir;
    for (const auto& c : cases) {
        const GoldenCase* golden = nullptr;
        // The golden name must also occur in kGoldenCases, because the pointer found here is
        // dereferenced below.
        for (const auto& g : kGoldenCases) {
            if (std::string(g.golden) == c.golden) golden = &g;
        }
        const std::string pdf = dir.File(c.golden);
        ASSERT_EQ(MakeGoldenCase(*golden, pdf, nullptr), 0);
        const auto page = PDFTest::RenderPage(pdf, 1);
        ASSERT_EQ(page.width, c.pageWidth) << c.golden;
        ASSERT_EQ(page.height, c.pageHeight) << c.golden;
        // For the landscape page right is 24 + 744 = 768, so the image covers columns 24 to 767.
        // The samples at 27 and 764 are then both the fourth column in from their edge.
        const unsigned right = c.x + c.width;
        const unsigned top = c.y + c.height;
        const unsigned middleY = c.y + c.height / 2;
        // Inside each corner of the image, the frame just outside it, white beyond.
        for (const auto& [px, py] :
             {std::pair{c.x + 3, c.y + 3}, {right - 4, c.y + 3}, {c.x + 3, top - 4}, {right - 4, top - 4}}) {
            EXPECT_TRUE(Near(page.At(px, py), c.colour)) << c.golden << " image at " << px << "," << py;
        }
        const unsigned frameOffset = c.lineWidth + 2;
        // A thin line may fall between two pixel columns.
        auto frameAt = [&](unsigned x) {
            return Near(page.At(x - 1, middleY), black) || Near(page.At(x, middleY), black);
        };
        EXPECT_TRUE(frameAt(c.x - frameOffset)) << c.golden << " left frame";
        EXPECT_TRUE(frameAt(right + frameOffset)) << c.golden << " right frame";
        // Three points further out is clear of the line: column 17 in the landscape case, where
        // the frame begins at 19.
        EXPECT_TRUE(Near(page.At(c.x - frameOffset - 3, middleY), white)) << c.golden << " left margin";
        EXPECT_TRUE(Near(page.At(c.x + c.width / 2, top + frameOffset + 3), white)) << c.golden << " top margin";
    }
}

TEST(MakePDF, RendersGrayRGBAndAdobeCMYKPagesInTheColoursTheJPEGDecodesTo) {
    // The CMYK samples are inverted, so 255 is no ink and 0 is full ink. Full magenta and yellow
    // together give red.
    const unsigned char noInk[4] = {255, 255, 255, 255};
    const unsigned char magentaAndYellow[4] = {255, 0, 0, 255};
    const struct {
        const char* name;
        std::string jpeg;
    } cases[] = {
        {"gray", JPEGFixture::MakeFlat(300, 200, {90, 90, 90}, 1)},
        {"rgb", JPEGFixture::MakeFlat(300, 200, {30, 60, 200})},
        {"cmyk red", JPEGFixture::MakeFlatCMYK(300, 200, magentaAndYellow)},
        {"cmyk white", JPEGFixture::MakeFlatCMYK(300, 200, noInk)},
    };
    for (const auto& c : cases) {
        TempDir dir;
        PDFTest::WriteFile(dir.File("page.jpg"), c.jpeg);
        const std::string pdf = dir.File("page.pdf");
        ASSERT_EQ(MakePDFFromJPEGFiles(pdf, dir.Path(), {"page.jpg"}, true, true, false, 2), 0) << c.name;
        EXPECT_EQ(PDFTest::Run({"qpdf", "--check", pdf}).status, 0) << c.name;
        // The expected colour comes from decoding the JPEG itself, so its compression loss does
        // not count against the PDF.
        const auto page = PDFTest::RenderPage(pdf, 1);
        // 300 x 200 is centred at 246, 206.
        const JPEGFixture::Colour decoded = JPEGFixture::DecodeCentre(c.jpeg);
        // The centre is 246 + 150 = 396 across and 206 + 100 = 306 up.
        const unsigned char* rendered = page.At(396, 306);
        EXPECT_TRUE(Near(rendered, decoded))
            << c.name << ": rendered " << int(rendered[0]) << "," << int(rendered[1]) << "," << int(rendered[2])
            << " decoded " << int(decoded.red) << "," << int(decoded.green) << "," << int(decoded.blue);
        // Column 240 lies six points left of the image, so it must show bare paper.
        EXPECT_TRUE(Near(page.At(240, 306), {255, 255, 255})) << c.name;
    }
}

TEST(MakePDF, LeavesOutAJPEGWhoseColoursAreNeitherGrayRGBNorCMYK) {
    TempDir dir;
    std::string twoComponents = JPEGFixture::MakeFlat(30, 20, {90, 90, 90}, 1);
    const std::size_t frame = twoComponents.find("\xFF\xC0");
    ASSERT_NE(frame, std::string::npos);
    // Byte 9 from the marker is the component count, after two bytes of marker, two of length, one
    // of precision and four of size. The fixture then claims two components, which matches no
    // supported colour space.
    twoComponents[frame + 9] = 2;
    PDFTest::WriteFile(dir.File("two.jpg"), twoComponents);
    PDFTest::WriteFile(dir.File("gray.jpg"), JPEGFixture::MakeFlat(30, 20, {90, 90, 90}, 1));
    const std::string pdf = dir.File("pages.pdf");
    unsigned long leftOut = 0;
    ASSERT_EQ(MakePDFFromJPEGFiles(pdf, dir.Path(), {"two.jpg", "gray.jpg"}, true, true, false, 2, &leftOut), 0);
    // The file left out is counted, yet the export still returns 0 and the gray image gets its
    // page.
    EXPECT_EQ(leftOut, 1u);
    const auto info = PDFTest::Run({"qpdf", "--show-npages", pdf});
    EXPECT_EQ(info.output, "1\n");
}

TEST(MakePDF, LeavesOutEmptyAndUnreadableFilesCountsThemAndPairsPageTextsByPosition) {
    TempDir dir;
    PDFTest::WriteFile(dir.File("empty.jpg"), "");
    PDFTest::WriteFile(dir.File("text.jpg"), "not a JPEG at all");
    PDFTest::WriteFile(dir.File("good.jpg"), ReadFile(DataFile("640x480.jpg")));
    const std::string pdf = dir.File("out.pdf");
    unsigned long leftOut = 0;
    // The good image is third, so it must be drawn with the third text, B. Numbering texts by
    // accepted pages would give it A.
    ASSERT_EQ(MakePDFFromJPEGFilesX(pdf, dir.Path(), {"empty.jpg", "text.jpg", "good.jpg"}, "", "", "", {"A", "N", "B"},
                                    true, true, true, 2, &leftOut),
              0);
    EXPECT_EQ(leftOut, 2u);
    const std::string bytes = ReadFile(pdf);
    // The font was made for the refused file's text, so the one page is object 4.
    EXPECT_NE(bytes.find("/Kids [4 0 R ]\r/Count 1\r"), std::string::npos);
    // The text starts at the border, 20, and its baseline is 5 points above the border's upper
    // edge: 612 - 20 + 5 = 597.
    EXPECT_NE(bytes.find("\rBT\r/F1 12 Tf\r20 597 Td\r(B) Tj\rET\r"), std::string::npos);
    EXPECT_EQ(bytes.find("(A)"), std::string::npos);
    EXPECT_EQ(PDFTest::Run({"qpdf", "--check", pdf}).status, 0);

    // Only refused files still give a finished document without pages.
    ASSERT_EQ(
        MakePDFFromJPEGFiles(pdf, dir.Path(), {"text.jpg", "empty.jpg", "text.jpg"}, false, true, true, 2, &leftOut),
        0);
    // The count starts afresh with each call, or it would be 5 here, and a name given twice counts
    // twice.
    EXPECT_EQ(leftOut, 3u);
    EXPECT_NE(ReadFile(pdf).find("/Kids []\r/Count 0\r"), std::string::npos);
    EXPECT_EQ(PDFTest::Run({"qpdf", "--check", pdf}).status, 0);
}

TEST(MakePDF, ReplacesAnEarlierFileAndKeepsItsPermissions) {
    TempDir dir;
    const std::string pdf = dir.File("out.pdf");
    // The mode is set explicitly after writing, so the umask has no say in what the export has to
    // preserve.
    PDFTest::WriteFile(pdf, "the previous export");
    ::chmod(pdf.c_str(), 0640);
    ASSERT_EQ(MakePDFFromJPEGFiles(pdf, std::string(CORVANE_TEST_DATA) + "/pdf", {"640x480.jpg"}, true, true, true, 2),
              0);
    EXPECT_EQ(ReadFile(pdf).substr(0, 8), "%PDF-1.4");
    struct stat info {};
    ASSERT_EQ(::stat(pdf.c_str(), &info), 0);
    // The mask removes the file type bits, which st_mode holds beside the permissions.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    // A single name in the folder shows that no temporary file stayed behind.
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"out.pdf"});
}

TEST(MakePDF, FailsWithoutTouchingThePathWhenAFileIsMissingOrTheSettingsAreWrong) {
    TempDir dir;
    PDFTest::WriteFile(dir.File("good.jpg"), ReadFile(DataFile("640x480.jpg")));
    const std::string pdf = dir.File("out.pdf");
    PDFTest::WriteFile(pdf, "the previous export");
    // Unlike an empty or unreadable image, a missing file fails the whole export. The bad name
    // comes second, so the failure falls after a usable image. The name "." leads to the folder
    // itself.
    struct {
        const char* name;
        std::string pdfPath;
        std::vector<std::string> names;
        int frameWidth;
    } const cases[] = {
        {"missing file after a good one", pdf, {"good.jpg", "missing.jpg"}, 2},
        {"folder instead of a file", pdf, {"good.jpg", "."}, 2},
        {"negative frame width", pdf, {"good.jpg"}, -1},
        {"output folder missing", dir.File("nowhere/out.pdf"), {"good.jpg"}, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MakePDFFromJPEGFiles(c.pdfPath, dir.Path(), c.names, true, true, true, c.frameWidth), -1) << c.name;
        // This reads the existing export even in the last case, whose own output path lies in a
        // folder that does not exist.
        EXPECT_EQ(ReadFile(pdf), "the previous export") << c.name;
        EXPECT_EQ(dir.Names(), (std::vector<std::string>{"good.jpg", "out.pdf"})) << c.name << ": file left behind";
    }
}

// A file size limit makes the kernel refuse writes past it, as a full disk
// does. Returns 0 when the run failed and left the folder as it was.
int FailsUnderFileLimit(rlim_t limit, const TempDir& dir, const std::string& folder,
                        const std::vector<std::string>& names) {
    // By default SIGXFSZ ends the process. Ignored, it lets the write fail with an error that the
    // export can report.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit fileLimit{limit, RLIM_INFINITY};
    // The separate code 2 tells a limit that could not be set, such as when the hard limit is
    // already lower, from an export that misbehaved.
    if (::setrlimit(RLIMIT_FSIZE, &fileLimit) != 0) return 2;
    const int result = MakePDFFromJPEGFiles(dir.File("out.pdf"), folder, names, true, true, true, 2);
    // The old file is three bytes long, and it must be both unchanged and alone in the folder.
    const bool untouched = ReadFile(dir.File("out.pdf")) == "old" && dir.Names() == std::vector<std::string>{"out.pdf"};
    return result == -1 && untouched ? 0 : 1;
}

// The limit is set in a child process, so it ends with it.
void ExpectFailureWithFileLimit(rlim_t limit, const std::string& folder, const std::vector<std::string>& names) {
    TempDir dir;
    // The old file is written before the limit applies, in the parent process.
    PDFTest::WriteFile(dir.File("out.pdf"), "old");
    // _Exit ends the child without running destructors, so the temporary folder is still there for
    // the parent, which removes it when dir goes out of scope.
    EXPECT_EXIT(std::_Exit(FailsUnderFileLimit(limit, dir, folder, names)), testing::ExitedWithCode(0), "")
        << "limit " << limit;
}

TEST(MakePDF, ReportsAFullDiskAndKeepsThePreviousFile) {
    const std::string folder = std::string(CORVANE_TEST_DATA) + "/pdf";
    const std::vector<std::string> names = {"800x600.jpg", "640x480.jpg"};
    TempDir dir;
    // An export without a limit supplies the full length. The same input gives the same bytes each
    // time, so size - 5 cuts into the closing "%%EOF\r" of the limited run too.
    ASSERT_EQ(MakePDFFromJPEGFiles(dir.File("whole.pdf"), folder, names, true, true, true, 2), 0);
    const auto size = ReadFile(dir.File("whole.pdf")).size();
    // Inside the first page, and in the trailer after the last page.
    for (const rlim_t limit : {rlim_t(2000), rlim_t(size - 5)}) ExpectFailureWithFileLimit(limit, folder, names);
}

}  // namespace
