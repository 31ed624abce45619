/*
 * Checks the export of pages to image, PICT and PDF files, from the list of formats to the
 * finished files on disk. Most tests build a CExportGraphics from a short list of writer names,
 * pick an ExporterData from its formats, export stroked pages into a TempFolder and read the files
 * back. Single pages go through InternalExportImage or ExportAsJPEG, whole sets through
 * ExportPages, whose file names PageFiles predicts, and dropped pages through WritePromisedFile.
 * Failures are judged by the folder as much as by the result: old files must stand and no part of
 * a new one may remain. PDF output is also given to the qpdf and pdftoppm programs.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <csignal>
#include <cstdlib>
#include <fstream>

#include "CExportGraphics.h"
#include "ExportNames.h"
#include "JPEGWriter.h"
#include "MakePDFFromJPEGFiles.h"
#include "PictImages.h"
#include "Pictures.h"
#include "RenderTestSupport.h"
#include "RunCommand.h"
#include "TempFolder.h"

using namespace RenderTest;

namespace {

// One horizontal stroke at y 500 of 1000, so the middle row of an image is dark and the rows near
// its top stay white.
std::unique_ptr<CPenList> StrokedPage() {
    auto page = SquarePage();
    AddLine(*page, 100, 900, 500, msg_BlackPen, 4);
    return page;
}

// Gives an empty array when the file cannot be opened, so a missing file and an empty one look the
// same to the caller.
QByteArray FileBytes(const std::string& path) {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The file read back: PICT through our decoder, the rest through Qt's readers.
QImage ReadBack(const ExporterData& format, const std::string& path) {
    // A PICT file has a header in front of the picture data, and the decoder wants the data alone.
    if (format.kind == ExporterData::kBuiltInPICT)
        return PictImages::ToImage(FileBytes(path).mid(int(PictCodec::kFileHeaderSize)));
    return QImageReader(QString::fromStdString(path)).read();
}

}  // namespace

// Seven writer names give seven formats: jpg and tif fold into JPEG and TIFF, while PICT and PDF
// are built in and join without being named. PICT keeps the first place and only the rest is
// sorted.
TEST(ExportGraphics, FormatsStartWithPICTThenSortedWithoutAliases) {
    CExportGraphics graphics({"png", "jpeg", "jpg", "bmp", "tif", "tiff", "zzzz"});
    std::vector<std::string> names;
    for (const ExporterData& format : graphics.Formats()) names.push_back(format.name);
    EXPECT_EQ(names, (std::vector<std::string>{"PICT", "BMP", "JPEG", "PDF", "PNG", "TIFF", "ZZZZ"}));
    EXPECT_EQ(graphics.Formats()[0].fileType, FourCC("pict"));
    // Codes are four characters long, so a three-letter extension is padded with a space.
    EXPECT_EQ(graphics.FindExtension(FourCC("JPEG")), FourCC("jpg "));
    EXPECT_EQ(graphics.FindExtension(0), 0u);
    EXPECT_EQ(ExportNames::WithExtension("default-export", graphics.Formats()[0].extension), "default-export.pict")
        << "our own pictures carry their extension too";
    EXPECT_EQ(graphics.Formats().back().fileType, FourCC("ZZZZ")) << "an unknown writer keeps a code from its name";
}

// For formats after PICT the menu item is the index in Formats plus 2: JPEG at index 1 is item 3,
// PDF at 2 is item 4, PNG at 3 is item 5. Other tests turn this round and subtract 2 to find a
// format. PICT is the exception, since type 0 gives item 1.
TEST(ExportGraphics, TypesChooseFormatsAndMenuItems) {
    CExportGraphics graphics({"png", "jpeg"});  // PICT, JPEG, PDF, PNG
    graphics.SetCurrentExportType(FourCC("PNGf"));
    EXPECT_EQ(graphics.CurrentExportFormat().name, "PNG");
    graphics.SetCurrentExportType(FourCC("nope"));
    EXPECT_EQ(graphics.CurrentExportFormat().name, "PNG") << "an unknown type leaves the choice";
    // Type 0 is a real choice, the built-in PICT at index 0, unlike an unknown type, which changes
    // nothing.
    graphics.SetCurrentExportType(0);
    EXPECT_EQ(graphics.CurrentExportIndex(), 0u);

    EXPECT_EQ(graphics.MenuItemOfType(0), 1);
    EXPECT_EQ(graphics.MenuItemOfType(FourCC("JPEG")), 3);
    EXPECT_EQ(graphics.MenuItemOfType(FourCC("PNGf")), 5);
    EXPECT_EQ(graphics.TypeOfMenuItem(1), 0u) << "item 1 stands for the built-in PICT as 0";
    EXPECT_EQ(graphics.TypeOfMenuItem(4), FourCC("PDF "));
    // A number past the end of the menu gives 0, the same answer as item 1.
    EXPECT_EQ(graphics.TypeOfMenuItem(99), 0u);
}

TEST(ExportGraphics, EveryFormatWritesAPageThatReadsBack) {
    TempFolder folder;
    // Made without a list of writers, so the formats depend on the machine, and the loop has to
    // sort them by kind and writer rather than by a fixed set of names.
    CExportGraphics graphics;
    auto page = StrokedPage();
    // Top, left, bottom, right: the image is to be 160 wide and 120 high.
    const Rect bounds{0, 0, 120, 160};
    for (const ExporterData& format : graphics.Formats()) {
        const std::string path = folder / ("page" + ExportNames::ExtensionSuffix(format.extension));
        std::string error;
        ASSERT_TRUE(graphics.InternalExportImage(page.get(), format, path, &bounds, 0x200, &error))
            << format.name << ": " << error;
        if (format.kind == ExporterData::kBuiltInPDF) {
            // The image reader is not used for PDF, so qpdf checks the document's structure
            // instead.
            EXPECT_EQ(TestSupport::Run({"qpdf", "--check", path}).status, 0) << "PDF";
            continue;
        }
        const QImage image = ReadBack(format, path);
        ASSERT_FALSE(image.isNull()) << format.name;
        // For PICT it is enough that the picture decodes to something; its size is not held to the
        // bounds.
        if (format.kind == ExporterData::kBuiltInPICT) {
            EXPECT_GT(image.width(), 0);
            continue;
        }
        if (format.writer == "ico" || format.writer == "cur") continue;  // they keep at most 256 pixels
        EXPECT_EQ(image.size(), QSize(160, 120)) << format.name << " takes the bounds given";
        // Row 60 of 120 is where y 500 of 1000 falls, so it must be dark. Row 10 is about y 83,
        // well above the stroke, and must be light.
        EXPECT_LT(qGray(image.pixel(80, 60)), 128) << format.name << " shows the stroke";
        EXPECT_GT(qGray(image.pixel(80, 10)), 128) << format.name << " keeps the paper white";
    }
}

TEST(ExportGraphics, ACompressedPngIsCompressedAndCompressedIsWhatAnExportStartsWith) {
    TempFolder folder;
    CExportGraphics graphics({"png"});
    ExporterData png;
    for (const ExporterData& f : graphics.Formats())
        if (f.writer == "png") png = f;
    auto page = StrokedPage();
    const Rect bounds{0, 0, 457, 640};
    // The lambda exports through the shared graphics object, so a change made with SetSettings
    // between two calls affects the second file only.
    const auto sizeOf = [&](const char* name) {
        const std::string path = folder / name;
        EXPECT_TRUE(graphics.InternalExportImage(page.get(), png, path, &bounds, 0x200));
        return std::filesystem::file_size(path);
    };
    // Three bytes for each of 640 by 457 pixels make 877440 bytes. The compressed file must stay
    // below a twentieth of that, 43872, while a stored one cannot be smaller than the pixels
    // themselves.
    const std::uintmax_t raw = 640u * 457u * 3u;
    EXPECT_TRUE(ImageWriterSettings().compressed) << "compressed unless the user says otherwise";
    const std::uintmax_t compressed = sizeOf("compressed.png");
    EXPECT_LT(compressed, raw / 20) << "a drawing on white paper takes little room";
    ImageWriterSettings stored;
    stored.compressed = false;
    // Settings are kept under the writer's name, here png, and not under the format's name PNG.
    graphics.SetSettings("png", stored);
    EXPECT_GE(sizeOf("stored.png"), raw) << "unticked, the pixels are stored as they are";
}

TEST(ExportGraphics, AFailedWriteLeavesNothingAndTheOldFileStands) {
    TempFolder folder;
    CExportGraphics graphics({"png"});
    auto page = StrokedPage();
    const std::string kept = folder / "kept.png";
    std::ofstream(kept) << "old";
    ExporterData format;
    for (const ExporterData& f : graphics.Formats())
        if (f.writer == "png") format = f;
    // Changes a copy of the format, so the list in graphics is untouched. The export gets as far
    // as looking for a writer and fails there, with an existing file at the target path.
    format.writer = "no-such-writer";
    std::string error;
    EXPECT_FALSE(graphics.InternalExportImage(page.get(), format, kept, nullptr, 0x200, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(FileBytes(kept), "old");
    // Two more ways to fail: a folder that does not exist, and no page at all. The second passes
    // no error string, which is optional.
    EXPECT_FALSE(graphics.InternalExportImage(page.get(), graphics.Formats()[0], folder / "gone/x.pict", nullptr, 0x200,
                                              &error));
    EXPECT_FALSE(graphics.InternalExportImage(nullptr, graphics.Formats()[0], folder / "y", nullptr, 0x200));
    // The whole folder is listed, not just the targets, so that a temporary file left by any of
    // the failed calls would show up too.
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"kept.png"});
}

TEST(ExportGraphics, JPEGQualityCodesMapToLibJPEGs) {
    // Each code takes the quality of the step it has reached: 0x3FF is one short of 0x400 and so
    // still gives 90, the same as 0x300.
    const std::pair<UInt32, int> cases[] = {{0x400, 100}, {0x3FF, 90}, {0x300, 90}, {0x200, 75}, {0x100, 50}, {0, 25}};
    for (auto [code, quality] : cases) EXPECT_EQ(JPEGWriter::LibJPEGQuality(code), quality) << code;
    TempFolder folder;
    CExportGraphics graphics({"jpeg"});
    auto page = StrokedPage();
    ASSERT_TRUE(graphics.ExportAsJPEG(page.get(), folder / "a.jpg", 300, 200, 3));
    // The 300 by 200 given is a box to fit into, not the final size. A square page keeps its shape
    // and is limited by the shorter side, so it comes out 200 by 200.
    EXPECT_EQ(QImageReader(QString::fromStdString(folder / "a.jpg")).size(), QSize(200, 200));
    CExportGraphics none({"png"});
    // Without a jpeg writer in the list the call fails instead of falling back to another format.
    EXPECT_FALSE(none.ExportAsJPEG(page.get(), folder / "b.jpg", 300, 200, 1));
    ExporterData pdf;
    for (const ExporterData& f : none.Formats())
        if (f.kind == ExporterData::kBuiltInPDF) pdf = f;
    EXPECT_FALSE(none.InternalExportImage(page.get(), pdf, folder / "c.pdf", nullptr, 0x200))
        << "PDF pages are made of JPEG images";
    EXPECT_FALSE(std::filesystem::exists(folder / "c.pdf"));
}

TEST(ExportGraphics, ImportReadsPNGJPEGAndPICTAndRefusesTheRest) {
    TempFolder folder;
    CExportGraphics graphics;
    auto page = StrokedPage();
    const Rect bounds{0, 0, 60, 80};
    for (const char* writer : {"png", "jpeg", "PICT"}) {
        // Starts from the built-in PICT. The loop replaces it for png and jpeg, but no image
        // writer is called PICT, so that round keeps the built-in format.
        ExporterData format = graphics.Formats()[0];
        for (const ExporterData& f : graphics.Formats())
            if (f.kind == ExporterData::kImageWriter && f.writer == writer) format = f;
        // The names, such as in-PNG, have no extension, so the import has to tell the type from
        // the contents.
        const std::string path = folder / ("in-" + format.name);
        ASSERT_TRUE(graphics.InternalExportImage(page.get(), format, path, &bounds, 0x200)) << format.name;
        std::string error;
        PicHandle picture = CExportGraphics::ImportImage(path, &error);
        ASSERT_NE(picture, nullptr) << format.name << ": " << error;
        const Rect frame = GetPictureFrame(picture);
        EXPECT_GT(frame.right - frame.left, 0) << format.name;
        // The picture handed back belongs to the caller, who must dispose of it.
        KillPicture(picture);
    }
    // Contents of no known type, no contents at all and no file at all must each give a null
    // picture and say why.
    std::ofstream(folder / "junk") << "not a picture at all";
    std::ofstream(folder / "empty").close();
    for (const char* name : {"junk", "empty", "missing"}) {
        std::string error;
        EXPECT_EQ(CExportGraphics::ImportImage(folder / name, &error), nullptr) << name;
        EXPECT_FALSE(error.empty()) << name;
    }
}

TEST(ExportGraphics, OneAndNinePagesInEveryFormatWithTheReplaceRules) {
    CExportGraphics graphics;
    std::vector<std::unique_ptr<CPenList>> owned;
    std::vector<CPenList*> nine;
    // The vector owned keeps the pages alive while nine holds plain pointers. When owned grows
    // only the unique_ptrs move, so the pointers stay good.
    for (int i = 0; i < 9; ++i) nine.push_back(owned.emplace_back(StrokedPage()).get());
    for (const ExporterData& format : graphics.Formats()) {
        TempFolder folder;
        const std::filesystem::path chosen = folder.Path() / ExportNames::WithExtension("Board", format.extension);
        size_t told = 0;
        // One page goes to the chosen name itself, while nine go to names with a number in front.
        // The second export therefore does not meet the first one's file, and neither needs leave
        // to replace anything.
        ASSERT_TRUE(graphics.ExportPages({nine[0]}, format, chosen, nullptr, [&](size_t) { ++told; })) << format.name;
        EXPECT_TRUE(std::filesystem::exists(chosen)) << "one page takes the chosen name as it stands";
        ASSERT_TRUE(graphics.ExportPages(nine, format, chosen, nullptr, [&](size_t) { ++told; })) << format.name;
        // The callback runs once for each page: one for the first export and nine for the second.
        EXPECT_EQ(told, 10u);
        for (const std::filesystem::path& file : CExportGraphics::PageFiles(chosen, 9)) {
            ASSERT_TRUE(std::filesystem::exists(file)) << file;
            if (format.kind == ExporterData::kImageWriter) {
                EXPECT_FALSE(ReadBack(format, file.string()).isNull()) << file;
            }
        }
        EXPECT_EQ(CExportGraphics::PageFiles(chosen, 9)[8].filename().string().substr(0, 7), "9 Board");
    }

    TempFolder folder;
    const std::filesystem::path chosen = folder.Path() / "Board.png";
    std::ofstream(folder / "3 Board.png") << "keep";
    // The menu item minus 2 is the index in Formats. This holds for PNG, but not for the built-in
    // PICT asked for as type 0, which is item 1.
    const ExporterData png = graphics.Formats()[size_t(graphics.MenuItemOfType(FourCC("PNGf")) - 2)];
    size_t asked = 0;
    // The question is put once for the whole export and lists every file in the way, here one of
    // nine. It comes before the first page is written, since page 1 would not have been blocked
    // and yet must not exist after a no.
    EXPECT_FALSE(graphics.ExportPages(
        nine, png, chosen,
        [&](const std::vector<std::filesystem::path>& existing) {
            ++asked;
            EXPECT_EQ(existing.size(), 1u);
            return false;
        },
        nullptr));
    EXPECT_EQ(asked, 1u);
    EXPECT_EQ(FileBytes(folder / "3 Board.png"), "keep");
    EXPECT_FALSE(std::filesystem::exists(folder / "1 Board.png")) << "nothing written when the user says no";
    // With no callback to ask, an existing file counts as a no.
    EXPECT_FALSE(graphics.ExportPages(nine, png, chosen, nullptr, nullptr)) << "never overwritten unasked";
    EXPECT_TRUE(graphics.ExportPages(
        nine, png, chosen, [](const auto&) { return true; }, nullptr));
    EXPECT_FALSE(ReadBack(png, folder / "3 Board.png").isNull());
}

// Many pages are drawn on worker threads; the files still come in page order, each told before
// it is written, and the first page that fails ends the export with no later file written.
TEST(ExportGraphics, ManyPagesComeInOrderAndTheFirstFailureWritesNothingAfterIt) {
    CExportGraphics graphics({"png"});
    const ExporterData png = graphics.Formats()[size_t(graphics.MenuItemOfType(FourCC("PNGf")) - 2)];
    std::vector<std::unique_ptr<CPenList>> owned;
    std::vector<CPenList*> pages;
    for (int i = 0; i < 24; ++i) {
        owned.push_back(SquarePage());
        // The lines lie at y 100, 130 and so on to 790, so a page written under another page's
        // name would show its line in the wrong row.
        AddLine(*owned.back(), 100, 900, 100 + 30 * i, msg_BlackPen, 4);  // each page its own line
        pages.push_back(owned.back().get());
    }
    TempFolder folder;
    const std::filesystem::path chosen = folder.Path() / "Board.png";
    // The names are worked out before the export so that the callback can look for the files while
    // it runs.
    const std::vector<std::filesystem::path> files = CExportGraphics::PageFiles(chosen, pages.size());
    std::vector<size_t> told;
    ASSERT_TRUE(graphics.ExportPages(pages, png, chosen, nullptr, [&](size_t i) {
        told.push_back(i);
        EXPECT_FALSE(std::filesystem::exists(files[i])) << "told before it is written";
        if (i > 0) {
            EXPECT_TRUE(std::filesystem::exists(files[i - 1])) << "the one before is written first";
        }
    }));
    ASSERT_EQ(told.size(), pages.size());
    for (size_t i = 0; i < pages.size(); ++i) {
        EXPECT_EQ(told[i], i);
        const QImage image = ReadBack(png, files[i].string());
        ASSERT_FALSE(image.isNull()) << files[i];
        // Scales the line's y from the page's 1000 units to image rows: page 5 has y 250, a
        // quarter of the way down.
        const int row = int((100 + 30 * i) * image.height() / 1000);
        EXPECT_EQ(image.pixel(image.width() / 2, row) & 0xFFFFFF, 0u) << "page " << i << " holds its own line";
    }

    TempFolder second;
    const std::filesystem::path again = second.Path() / "Board.png";
    // Index 9 is the tenth page. The nine files before it must exist and the fifteen from it
    // onward must not, even though later pages may have been drawn already on other threads.
    pages[9] = nullptr;  // a page that cannot be drawn
    EXPECT_FALSE(graphics.ExportPages(pages, png, again, nullptr, nullptr));
    const std::vector<std::filesystem::path> secondFiles = CExportGraphics::PageFiles(again, pages.size());
    for (size_t i = 0; i < pages.size(); ++i)
        EXPECT_EQ(std::filesystem::exists(secondFiles[i]), i < 9) << secondFiles[i];
}

namespace {

std::vector<std::string> FolderNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    // A directory is listed in no particular order, so the names are sorted to be comparable with
    // a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

// Finds PDF by its menu item, whose number is 2 more than the index in Formats, and returns a
// copy.
ExporterData PDFFormat(const CExportGraphics& graphics) {
    return graphics.Formats()[size_t(graphics.MenuItemOfType(FourCC("PDF ")) - 2)];
}

}  // namespace

// A page of a PDF export is the one-page document that the JPEG pages routine makes of the page's
// lossless JPEG at the export size, portrait for a square page and landscape for a wide one; a
// many-page export gives each page its own such file, in page order, that qpdf and pdftoppm take.
TEST(ExportGraphics, PDFPagesAreTheLosslessJPEGOfThePageInADocumentOfItsOwn) {
    CExportGraphics graphics;
    const ExporterData pdf = PDFFormat(graphics);
    std::vector<std::unique_ptr<CPenList>> owned;
    std::vector<CPenList*> pages;
    for (int i = 0; i < 5; ++i) {
        owned.push_back(SquarePage());
        // Pages 1 and 3 are 16 to 9 and the others square, so one export mixes both orientations.
        // The lines reach y 700 at most and fit the lower page height of 900 too.
        if (i % 2 == 1) owned.back()->SetMetrics(CBoardMetrics(1600, 900, 16.0, 9.0, 0.0, false));
        AddLine(*owned.back(), 100, 800, 100 + 150 * i, msg_BlackPen, 4);
        pages.push_back(owned.back().get());
    }
    TempFolder folder;
    const std::filesystem::path chosen = folder.Path() / "Board.pdf";
    ASSERT_TRUE(graphics.ExportPages(pages, pdf, chosen, nullptr, nullptr));
    const std::vector<std::filesystem::path> files = CExportGraphics::PageFiles(chosen, pages.size());
    for (size_t i = 0; i < pages.size(); ++i) {
        // A fresh folder for each page, outside the export folder, so the expected files do not
        // disturb the count made at the end.
        TempFolder expected;
        const double ratio = pages[i]->GetMetrics().mAspect;
        const Rect size = CExportGraphics::GetExportBounds(ratio, nullptr);
        ASSERT_TRUE(graphics.ExportAsJPEG(pages[i], expected / "page.jpg", size.right, size.bottom, 3));
        // Landscape is asked for only when the ratio is above 1, so a square page, at exactly 1,
        // is portrait.
        ASSERT_EQ(
            MakePDFFromJPEGFiles(expected / "page.pdf", expected.Path(), {"page.jpg"}, ratio > 1.0, true, true, 2), 0);
        // Compares whole files byte for byte, so the PDF routine must give the same bytes each
        // time for the same image, with nothing in them that depends on the time or the folder.
        EXPECT_EQ(FileBytes(files[i]), FileBytes(expected / "page.pdf")) << "page " << i;
        EXPECT_EQ(TestSupport::Run({"qpdf", "--check", files[i]}).status, 0) << files[i];
        // Draws the page at 9 dots per inch, enough to prove that it can be rendered while keeping
        // the image tiny.
        EXPECT_EQ(TestSupport::Run({"pdftoppm", "-r", "9", "-png", files[i], expected / "seen"}).status, 0) << files[i];
    }
    EXPECT_EQ(FolderNames(folder.Path()).size(), pages.size()) << "no page's image or document left beside them";
}

namespace {

// Run in a child: with room for less than one page, the export fails naming why, and leaves the
// folder as it was (the old file it was allowed to replace included), no part of a page in it.
int FailsForWantOfRoom(CExportGraphics& graphics, const std::vector<CPenList*>& pages, const TempFolder& folder) {
    // By default this signal ends the process when a file grows past the limit. Ignored, the write
    // fails with EFBIG instead, and that is the error whose text is compared below.
    std::signal(SIGXFSZ, SIG_IGN);
    // The limit of 4000 bytes is for each file, not for the folder, and is less than one page
    // takes. Only the soft limit is lowered.
    const rlimit fileLimit{4000, RLIM_INFINITY};
    if (::setrlimit(RLIMIT_FSIZE, &fileLimit) != 0) return 2;
    std::string error;
    const bool done = graphics.ExportPages(
        pages, PDFFormat(graphics), folder.Path() / "Board.pdf", [](const auto&) { return true; }, nullptr, &error);
    // The replace callback said yes, so the old file could have been overwritten. That it still
    // holds its old contents shows that a page reaches its final name only when it is complete.
    const bool untouched = FolderNames(folder.Path()) == std::vector<std::string>{"2 Board.pdf"} &&
                           FileBytes(folder / "2 Board.pdf") == "old";
    return !done && error == std::strerror(EFBIG) && untouched ? 0 : 1;
}

}  // namespace

TEST(ExportGraphics, AnExportThatRunsOutOfRoomLeavesNoPartOfAFile) {
    CExportGraphics graphics;
    std::vector<std::unique_ptr<CPenList>> owned;
    std::vector<CPenList*> pages;
    for (int i = 0; i < 6; ++i) pages.push_back(owned.emplace_back(StrokedPage()).get());
    TempFolder folder;
    std::ofstream(folder / "2 Board.pdf") << "old";
    // The file size limit and the ignored signal apply to a whole process, so they are set in a
    // child and do not reach the other tests. The exit code carries the verdict: 0 as expected, 1
    // a wrong outcome, 2 the limit could not be set. _Exit leaves at once, without exit handlers
    // or destructors.
    EXPECT_EXIT(std::_Exit(FailsForWantOfRoom(graphics, pages, folder)), testing::ExitedWithCode(0), "");
}

TEST(ExportGraphics, PromisedFilesTakeTheTitleAndTheNextFreeNameAndFailWhole) {
    TempFolder folder;
    CExportGraphics graphics({"png"});
    graphics.SetCurrentDragType(FourCC("PNGf"));
    auto page = StrokedPage();
    page->SetTitle(CString(std::string("Week 3: notes/a long title to be cut here")));
    const std::filesystem::path first = graphics.WritePromisedFile(page.get(), folder.Path());
    // The colon and the slash become hyphens and the title is cut to 28 characters. When the name
    // is taken, the number goes between the cut title and the extension.
    EXPECT_EQ(first.filename(), "Week 3- notes-a long title t.png");
    EXPECT_FALSE(QImageReader(QString::fromStdString(first.string())).read().isNull());
    EXPECT_EQ(graphics.WritePromisedFile(page.get(), folder.Path()).filename(), "Week 3- notes-a long title t 1.png");

    page->SetTitle(CString(std::string("..")));
    // A title of two dots leaves no usable name, so a fixed one takes its place.
    EXPECT_EQ(graphics.WritePromisedFile(page.get(), folder.Path()).filename(), "Snapshots.png")
        << "a title that names no file of its own";

    std::string error;
    EXPECT_TRUE(graphics.WritePromisedFile(page.get(), folder.Path() / "gone", &error).empty());
    EXPECT_FALSE(error.empty());
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) files += entry.is_regular_file();
    // Two files from the long title and one named Snapshots; the request for the missing folder
    // adds none.
    EXPECT_EQ(files, 3u) << "a failed request leaves no file";
}
