/*
 * Checks a table of export writers that a caller can extend with a writer of its own. A small text
 * writer is added beside the built-in ones, the table goes to a CExportGraphics, and the files it
 * writes are read back and compared with the writer's fixed text. The other tests cover how
 * clashing writers are refused, how Qt's formats give way to built-in ones, and why a format must
 * come from the registry that is asked to write it.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <ostream>
#include <stdexcept>

#include "CExportGraphics.h"
#include "ExportNames.h"
#include "ExportWriters.h"
#include "RenderTestSupport.h"
#include "TempFolder.h"

namespace {

constexpr char kTextBytes[] = "a page as text\n";

// The extension is a four-character code, so "txt" is padded with a space; the drop test expects
// the file to end in ".txt", without the padding. Fields not set here keep their defaults.
ExporterData TextFormat(const std::string& name, OSType fileType) {
    ExporterData format;
    format.fileType = fileType;
    format.extension = FourCC("txt ");
    format.name = name;
    return format;
}

// A writer as the README adds one: it describes its format and writes a
// page, and says nothing of the kinds of the built-in writers.
class CTextExportWriter : public AExportWriter {
public:
    explicit CTextExportWriter(const std::string& name = "Text", OSType fileType = FourCC("TEXT"))
        : AExportWriter(TextFormat(name, fileType)) {}

    // The unnamed parameters play no part in the output, so any page with any settings gives the
    // same 15 bytes, and one constant can check each route.
    bool Write(CPenList&, const ImageWriterSettings&, const Rect*, UInt32, std::ostream& out,
               std::string*) const override {
        out << kTextBytes;
        return true;
    }
};

ExportWriters::Writers TableWithText() {
    ExportWriters::Writers writers = ExportWriters::Make({"png", "jpeg"});
    ExportWriters::Add(writers, std::make_unique<CTextExportWriter>());
    return writers;
}

// A file that cannot be opened reads as empty, so a missing export fails the comparison with the
// expected text.
QByteArray FileBytes(const std::filesystem::path& path) {
    QFile file(QString::fromStdString(path.string()));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// Every way out of the registry (a file, many pages, a drop) writes the new
// format with its own writer, and preferences find it again by its type.
TEST(ExportWriterTable, AWriterAddedToTheTableWritesItsOwnBytes) {
    CExportGraphics graphics = CExportGraphics::WithWriters(TableWithText());
    graphics.SetCurrentExportType(FourCC("TEXT"));
    const ExporterData& text = graphics.CurrentExportFormat();
    // Stops the test if the type picked some other format, since the checks that follow would then
    // be about the wrong writer.
    ASSERT_EQ(text.name, "Text");
    // Menu items run two ahead of format indexes: index 3 is item 5.
    EXPECT_EQ(graphics.MenuItemOfType(FourCC("TEXT")), int(graphics.CurrentExportIndex()) + 2);
    auto page = RenderTest::SquarePage();
    RenderTest::AddLine(*page, 100, 900, 500, msg_BlackPen, 4);
    TempFolder folder;

    std::string error;
    ASSERT_TRUE(graphics.InternalExportImage(page.get(), text, folder / "one.txt", nullptr, 0x200, &error)) << error;
    EXPECT_EQ(FileBytes(folder / "one.txt"), kTextBytes);

    // The same page stands in twice as a raw pointer; page keeps ownership and has to outlive the
    // export. The count of 2 given to PageFiles below must match this list.
    std::vector<CPenList*> pages{page.get(), page.get()};
    ASSERT_TRUE(graphics.ExportPages(pages, text, folder / "Board.txt", nullptr, nullptr, &error)) << error;
    for (const std::filesystem::path& file : CExportGraphics::PageFiles(folder / "Board.txt", 2))
        EXPECT_EQ(FileBytes(file), kTextBytes) << file;

    // The drag type is set apart from the export type chosen above. WritePromisedFile picks the
    // file's name itself and returns its path, or an empty path on failure.
    graphics.SetCurrentDragType(FourCC("TEXT"));
    const std::filesystem::path dropped = graphics.WritePromisedFile(page.get(), folder.Path(), &error);
    ASSERT_FALSE(dropped.empty()) << error;
    EXPECT_EQ(dropped.extension(), ".txt");
    EXPECT_EQ(FileBytes(dropped), kTextBytes);
}

TEST(ExportWriterTable, RefusesAWriterThatCannotBeToldApartFromAnother) {
    struct Case {
        const char* what;
        std::string name;
        OSType fileType;
    };
    const Case cases[] = {
        {"PNG's file type", "Portable", FourCC("PNGf")},
        {"the built-in PICT's file type", "Picture", FourCC("pict")},
        {"PDF's name", "PDF", FourCC("TEXT")},
        {"the name of a writer of ours added before", "Text", FourCC("TXT2")},
    };
    for (const Case& c : cases) {
        // Each case starts from a new table, so what one case does to its writers cannot affect
        // the next.
        ExportWriters::Writers writers = TableWithText();
        const size_t before = writers.size();
        EXPECT_THROW(ExportWriters::Add(writers, std::make_unique<CTextExportWriter>(c.name, c.fileType)),
                     std::logic_error)
            << c.what;
        // A refused writer must not stay behind in the table after the throw.
        EXPECT_EQ(writers.size(), before) << c.what;
    }
}

TEST(ExportWriterTable, AQtFormatOfOneOfOurFileTypesYieldsToOurs) {
    CExportGraphics graphics({"pdf", "png"});
    std::vector<std::string> names;
    for (const ExporterData& format : graphics.Formats()) names.push_back(format.name);
    // Comparing whole vectors checks the order as well as the names, and that asking Qt for "pdf"
    // adds no second PDF.
    EXPECT_EQ(names, (std::vector<std::string>{"PICT", "PDF", "PNG"}));
    EXPECT_EQ(graphics.Formats()[1].writer, QByteArray()) << "our PDF, not Qt's writer named so";
}

TEST(ExportWriterTable, AFormatIsWrittenOnlyByTheRegistryThatOffersIt) {
    // Both registries are built from the same list, so the refusal below cannot come from a format
    // that only one of them knows.
    CExportGraphics graphics({"png"});
    CExportGraphics other({"png"});
    auto page = RenderTest::SquarePage();
    TempFolder folder;
    std::string error;
    EXPECT_FALSE(
        graphics.InternalExportImage(page.get(), other.Formats()[0], folder / "x.pict", nullptr, 0x200, &error));
    EXPECT_FALSE(error.empty());
    // A refusal must come before the file is created, leaving nothing on disk.
    EXPECT_FALSE(std::filesystem::exists(folder / "x.pict"));
    EXPECT_FALSE(graphics.InternalExportImage(page.get(), ExporterData(), folder / "y.pict", nullptr, 0x200))
        << "a format made by hand carries no writer";
}
