/*
 * Drives CStreamingPDFWriter into string streams and compares the PDF text it produces, down to
 * object numbers, order and byte offsets. The calls follow one order: settings, BeginPDFDoc, a
 * call for each page, then EndPDFDoc, which puts the catalog, page list and table of offsets at
 * the end. Object cuts single objects out of the text and Count tells how often a phrase occurs.
 * The last tests cover refused images, a page begun too early and an output stream that has
 * failed.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "CPDFWriterException.h"
#include "CStreamingPDFWriter.h"
#include "JPEGFixture.h"

namespace {

// One image serves most tests. On a landscape page with a border of 20 it is drawn at 93 percent,
// 744 x 558.
const std::string kJPEG = JPEGFixture::MakeFlat(800, 600, {200, 30, 30});

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t count = 0;
    // The search moves on by one character, so overlapping matches count too, and what must not be
    // empty.
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
    return count;
}

// The object "n 0 obj" as written, up to its endobj.
std::string Object(const std::string& pdf, int number) {
    // The leading carriage return keeps the search for object 3 from matching object 13.
    const std::string start = "\r" + std::to_string(number) + " 0 obj\r";
    const auto at = pdf.find(start);
    if (at == std::string::npos) return "";
    // The 7 is the length of "endobj\r", and the carriage return found before the number is left
    // out.
    return pdf.substr(at + 1, pdf.find("endobj\r", at) + 7 - at - 1);
}

TEST(PDFWriter, WritesADocumentWithoutPagesExactly) {
    std::ostringstream out;
    {
        // The inner scope destroys the writer before the comparison, so anything its destructor
        // wrote would show up as well.
        CStreamingPDFWriter writer(out);
        writer.BeginPDFDoc();
        writer.EndPDFDoc();
    }
    // The header takes 9 + 6 = 15 bytes, where object 1 starts. Object 1 is 71 bytes long, so
    // object 2 starts at 86, and its 53 bytes put the table at 139.
    const std::string expected =
        "%PDF-1.4\r%\xE2\xE3\xCF\xD3\r"
        "1 0 obj\r<< \r/Type /Catalog\r/Pages 2 0 R\r/PageMode /UseThumbs\r>>\rendobj\r"
        "2 0 obj\r<< \r/Type /Pages\r/Kids []\r/Count 0\r>>\rendobj\r"
        "xref 0 3\r0000000000 65535 f \r0000000015 00000 n \r0000000086 00000 n \r"
        "trailer\r<< /Size 3\r/Root 1 0 R\r>>\rstartxref\r139\r%%EOF\r";
    EXPECT_EQ(out.str(), expected);
}

TEST(PDFWriter, NumbersAndOrdersTheObjectsOfTwoPagesAndPointsTheTableAtThem) {
    std::ostringstream out;
    CStreamingPDFWriter writer(out);
    writer.SetLandscapeOrientation();
    writer.BeginPDFDoc();
    writer.AppendJPEGPage(kJPEG.data(), kJPEG.size());
    writer.AppendJPEGPage(kJPEG.data(), kJPEG.size());
    writer.EndPDFDoc();
    const std::string pdf = out.str();

    std::size_t previous = 0;
    // Each page takes three numbers in a row, for the page, its image and its drawing commands,
    // but the commands are written before the image. Objects 1 and 2 come last because the page
    // list needs all the pages.
    for (int number : {3, 5, 4, 6, 8, 7, 1, 2}) {
        const auto at = pdf.find("\r" + std::to_string(number) + " 0 obj\r");
        ASSERT_NE(at, std::string::npos) << number;
        // Offsets must rise strictly, so an object in the wrong place fails here.
        EXPECT_GT(at, previous) << "object " << number << " out of order";
        previous = at;
    }
    EXPECT_NE(Object(pdf, 2).find("/Kids [3 0 R 6 0 R ]\r/Count 2\r"), std::string::npos);
    EXPECT_NE(Object(pdf, 8).find("/Im2 Do\r"), std::string::npos);
    EXPECT_NE(Object(pdf, 6).find("/Resources << /XObject << /Im2 7 0 R >> /ProcSet [ /PDF /ImageC ] >> \r"),
              std::string::npos);

    // Every entry is 20 bytes and gives the offset of its object's number.
    const auto xref = pdf.find("xref 0 9\r");
    ASSERT_NE(xref, std::string::npos);
    EXPECT_NE(pdf.find("<< /Size 9\r"), std::string::npos);
    EXPECT_NE(pdf.find("startxref\r" + std::to_string(xref) + "\r%%EOF\r"), std::string::npos);
    // The heading "xref 0 9\r" is itself nine bytes long, and the entries follow at once.
    const std::size_t entries = xref + 9;
    EXPECT_EQ(pdf.substr(entries, 20), "0000000000 65535 f \r");
    for (int number = 1; number <= 8; ++number) {
        // The fixed width lets a reader compute where an entry lies: object 3 has its entry 60
        // bytes after the first.
        const std::string entry = pdf.substr(entries + 20 * number, 20);
        EXPECT_EQ(entry.substr(10), " 00000 n \r");
        const auto offset = std::stoul(entry.substr(0, 10));
        // The extra 6 characters are " 0 obj".
        EXPECT_EQ(pdf.substr(offset, std::to_string(number).size() + 6), std::to_string(number) + " 0 obj");
    }
}

TEST(PDFWriter, DrawsThePartsWorkedExampleWithItsLength) {
    std::ostringstream out;
    CStreamingPDFWriter writer(out);
    writer.SetLandscapeOrientation();
    writer.BeginPDFDoc();
    writer.AppendJPEGPage(kJPEG.data(), kJPEG.size());
    writer.EndPDFDoc();
    // The commands are 74 bytes, and the length of 75 includes the carriage return before
    // endstream. The frame lies 4 points outside the image on each side: 24 - 4 = 20, 27 - 4 = 23,
    // 744 + 8 = 752 and 558 + 8 = 566.
    EXPECT_EQ(Object(out.str(), 5),
              "5 0 obj\r<< \r/Length 75\r>>\rstream\r\n"
              "q\r744 0 0 558 24 27 cm\r/Im1 Do\rQ\rq\r0.0 0.0 0.0 RG\r2 w\r20 23 752 566 re\rS\rQ"
              "\rendstream\rendobj\r");
    EXPECT_NE(Object(out.str(), 3).find("/MediaBox [0 0 792 612] \r"), std::string::npos);
}

TEST(PDFWriter, DrawsAFrameOfWidthZeroAsWidthOneAndLeavesItOutWhenOff) {
    for (const bool box : {true, false}) {
        std::ostringstream out;
        CStreamingPDFWriter writer(out);
        writer.SetLandscapeOrientation();
        writer.SetBoxImages(box);
        writer.SetImageBoxLineWidth(0);
        writer.BeginPDFDoc();
        // The image fills the space inside the border exactly, so it is drawn unscaled at 20, 20.
        const std::string fits = JPEGFixture::MakeFlat(752, 572, {0, 0, 0});
        writer.AppendJPEGPage(fits.data(), fits.size());
        writer.EndPDFDoc();
        // Drawn 1 wide, the line lies 3 points out: 20 - 3 = 17 and 752 + 6 = 758.
        const std::string frame = "\rq\r0.0 0.0 0.0 RG\r1 w\r17 17 758 578 re\rS\rQ";
        const std::string stream = Object(out.str(), 5);
        // The match runs on to endstream, so with the frame off nothing may follow the image
        // commands.
        EXPECT_NE(stream.find("q\r752 0 0 572 20 20 cm\r/Im1 Do\rQ" + std::string(box ? frame : "") + "\rendstream"),
                  std::string::npos)
            << stream;
    }
}

TEST(PDFWriter, EncodesImagesAsASCII85OrLeavesThemRaw) {
    for (const bool ascii : {true, false}) {
        std::ostringstream out;
        CStreamingPDFWriter writer(out);
        writer.SetAsciiEncode(ascii);
        writer.BeginPDFDoc();
        writer.AppendJPEGPage(kJPEG.data(), kJPEG.size());
        writer.EndPDFDoc();
        const std::string image = Object(out.str(), 4);
        if (ascii) {
            // Filters are listed in the order a reader applies them, first undoing the text
            // encoding and then decoding the JPEG.
            EXPECT_NE(image.find("/Filter [/ASCII85Decode /DCTDecode]\r"), std::string::npos);
            EXPECT_NE(image.find("~>\rendstream\r"), std::string::npos);
        } else {
            // The extra byte is the carriage return before endstream, which the length counts here
            // too.
            EXPECT_NE(image.find("/Length " + std::to_string(kJPEG.size() + 1) + "\r"), std::string::npos);
            EXPECT_NE(image.find("/Filter /DCTDecode\r>>\rstream\r\n" + kJPEG + "\rendstream\r"), std::string::npos);
        }
    }
}

TEST(PDFWriter, DeclaresTheColourSpaceFromTheComponentCount) {
    const unsigned char ink[4] = {10, 20, 30, 40};
    const struct {
        const char* name;
        std::string jpeg;
        const char* declared;
        // The array swaps the ends of each channel's range, because Adobe CMYK files store their
        // values inverted. Only that case may have it.
        bool decodeArray;
    } cases[] = {
        {"gray", JPEGFixture::MakeFlat(64, 48, {128, 128, 128}, 1), "/ColorSpace /DeviceGray\r", false},
        {"rgb", JPEGFixture::MakeFlat(64, 48, {128, 128, 128}, 3), "/ColorSpace /DeviceRGB\r", false},
        {"adobe cmyk", JPEGFixture::MakeFlatCMYK(64, 48, ink), "/ColorSpace /DeviceCMYK\r", true},
    };
    for (const auto& c : cases) {
        std::ostringstream out;
        CStreamingPDFWriter writer(out);
        writer.BeginPDFDoc();
        writer.AppendJPEGPage(c.jpeg.data(), c.jpeg.size());
        writer.EndPDFDoc();
        const std::string image = Object(out.str(), 4);
        EXPECT_NE(image.find(c.declared), std::string::npos) << c.name;
        EXPECT_EQ(image.find("/Decode [1 0 1 0 1 0 1 0]\r") != std::string::npos, c.decodeArray) << c.name;
    }
}

struct HeaderCase {
    const char* name;
    std::string label, common, separator, pageText;
    int pages;
    std::string expectedLastPage;
};

TEST(PDFWriter, JoinsTheHeaderLineFromLabelCommonHeaderAndPageText) {
    // The default separator has the byte 0xA5, a bullet in the MacRoman encoding that the font
    // declares, between four spaces on each side. The last case shows one backslash put before
    // each bracket and backslash.
    const HeaderCase cases[] = {
        {"label alone on page 3", "Page", "", "", "", 3, "(Page 3) Tj"},
        {"all three with the default separator", "Page", "Title", "", "Text", 1,
         "(Page 1    \xA5    Title    \xA5    Text) Tj"},
        {"common header alone", "", "Title", "", "", 1, "(Title) Tj"},
        {"own separator", "P", "T", " - ", "", 1, "(P 1 - T) Tj"},
        {"escaped once when stored", "", "a(b)c\\d", "", "", 1, "(a\\(b\\)c\\\\d) Tj"},
    };
    for (const auto& c : cases) {
        std::ostringstream out;
        CStreamingPDFWriter writer(out);
        writer.SetLandscapeOrientation();
        writer.SetBorderWidth(32);
        // An empty field means the setter is not called, so the writer's own default is tested.
        if (!c.label.empty()) writer.SetPageString(c.label);
        if (!c.common.empty()) writer.SetCommonHeaderString(c.common);
        if (!c.separator.empty()) writer.SetCommonHeaderSepString(c.separator);
        writer.BeginPDFDoc();
        for (int page = 0; page < c.pages; ++page) writer.AppendJPEGPage(kJPEG.data(), kJPEG.size(), c.pageText);
        writer.EndPDFDoc();
        const std::string pdf = out.str();
        // With a border of 32 the baseline is at 612 - 32 + 5 = 585. Of several pages only the
        // last one's header is looked for.
        EXPECT_NE(pdf.find("\rBT\r/F1 12 Tf\r32 585 Td\r" + c.expectedLastPage + "\rET\rendstream"), std::string::npos)
            << c.name;
        EXPECT_EQ(Count(pdf, "/Type /Font"), 1u) << c.name;
        // The font takes number 3, before the first page, and every page refers to that one
        // object.
        EXPECT_EQ(Count(pdf, "/Font << /F1 3 0 R >> /ProcSet [ /PDF /ImageC /Text ]"), std::size_t(c.pages)) << c.name;
    }
}

TEST(PDFWriter, WritesTheSharedFontOnceAfterTheFirstPagesImage) {
    std::ostringstream out;
    CStreamingPDFWriter writer(out);
    writer.SetPageString("Page");
    writer.BeginPDFDoc();
    writer.AppendJPEGPage(kJPEG.data(), kJPEG.size());
    writer.AppendJPEGPage(kJPEG.data(), kJPEG.size());
    writer.EndPDFDoc();
    const std::string pdf = out.str();
    // Font 3; pages 4 and 7 with images 5 and 8.
    EXPECT_LT(pdf.find("\r5 0 obj\r"), pdf.find("\r3 0 obj\r"));
    EXPECT_LT(pdf.find("\r3 0 obj\r"), pdf.find("\r7 0 obj\r"));
    EXPECT_EQ(Object(pdf, 3),
              "3 0 obj\r<< \r/Type /Font\r/Subtype /Type1\r/Name /F1 \r/BaseFont /Helvetica\r"
              "/Encoding /MacRomanEncoding\r>>\rendobj\r");
    // Nine objects are the catalog, the page list, the font and three for each of the two pages.
    EXPECT_EQ(Count(pdf, " 0 obj\r"), 9u);
}

TEST(PDFWriter, RefusesDataThatIsNotAJPEGBeforeMakingAnything) {
    std::ostringstream out;
    CStreamingPDFWriter writer(out);
    writer.BeginPDFDoc();
    const std::string notJPEG = "GIF89a not a jpeg";
    const std::string good = JPEGFixture::MakeFlat(8, 8, {0, 0, 0});
    std::string zeroHigh = kJPEG;
    const auto frame = zeroHigh.find("\xFF\xC0");
    // Bytes 5 and 6 from the frame marker hold the height, so the header is well formed but claims
    // a height of 0.
    zeroHigh[frame + 5] = zeroHigh[frame + 6] = '\0';
    for (const std::string& data : {notJPEG, zeroHigh}) {
        try {
            writer.AppendJPEGPage(data.data(), data.size());
            // Reached only when no exception was thrown.
            ADD_FAILURE() << "accepted";
        } catch (const CPDFWriterException& error) {
            EXPECT_EQ(error.GetCode(), -16120);
        }
    }
    // The same writer goes on after two refusals, so a refused page must leave its state fit for
    // the next one.
    writer.AppendJPEGPage(good.data(), good.size());
    writer.EndPDFDoc();
    // The refused pages took no numbers: the good page is 3 and the table has 6 entries.
    EXPECT_NE(out.str().find("/Kids [3 0 R ]"), std::string::npos);
    EXPECT_NE(out.str().find("xref 0 6\r"), std::string::npos);
}

TEST(PDFWriter, RefusesAPageBeforeTheDocumentHasBegun) {
    std::ostringstream out;
    CStreamingPDFWriter writer(out);
    try {
        writer.BeginPDFPage();
        ADD_FAILURE() << "page begun";
    } catch (const CPDFWriterException& error) {
        // The call is refused before a byte goes out, as the empty output below confirms.
        EXPECT_EQ(error.GetCode(), err_AssertFailed);
    }
    EXPECT_EQ(out.str(), "");
}

TEST(PDFWriter, ReportsAnOutputThatCannotTellItsPosition) {
    std::ostringstream out;
    CStreamingPDFWriter writer(out);
    writer.BeginPDFDoc();
    // A stream in a failed state answers a request for its position with -1, and the table of
    // offsets cannot be built from that. Both a page and the end of the document must report it.
    out.setstate(std::ios::badbit);
    EXPECT_THROW(writer.AppendJPEGPage(kJPEG.data(), kJPEG.size()), CPDFWriterException);
    EXPECT_THROW(writer.EndPDFDoc(), CPDFWriterException);
}

}  // namespace
