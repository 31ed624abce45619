// The print record's bytes: what is written reads back, and anything else
// (a record written by another program, a damaged or hostile block) reads as no
// record, so the printer's defaults apply.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPageLayout>
#include <QPrinter>
#include <clocale>
#include <cstdlib>

#include "BigEndian.h"
#include "LPrintSpec.h"
#include "PrintRecord.h"
#include "TempFolder.h"

namespace {

// The sizes match a unit of a hundredth of a point: 59528 by 84189 is A4's 595.28 by 841.89. The
// paper stays upright even here, since landscape is a flag of its own and does not swap the two
// sides.
SPrintRecord A4Landscape() {
    SPrintRecord r;
    r.paperWidth = 59528;
    r.paperHeight = 84189;
    r.landscape = true;
    r.marginLeft = r.marginRight = 2835;
    r.resolution = 300;
    r.printer = "Office";
    r.outputFile = "/tmp/out.pdf";
    return r;
}

TEST(PrintRecord, WhatIsWrittenReadsBack) {
    for (const SPrintRecord& r : {SPrintRecord{}, A4Landscape()}) {
        const auto bytes = PrintRecord::Write(r);
        const auto back = PrintRecord::Read(bytes);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, r);
    }
}

TEST(PrintRecord, ForeignDamagedAndOutOfRangeRecordsReadAsNone) {
    const auto good = PrintRecord::Write(A4Landscape());
    std::vector<std::vector<UInt8>> bad;
    bad.push_back({});
    bad.push_back(std::vector<UInt8>(120, 0));  // an old record: no magic
    // Each proper prefix is tried, from one byte up to one byte short; the empty record went in
    // above. With the copy that is one byte too long, this pins the record to its exact length.
    for (std::size_t n = 1; n < good.size(); ++n) bad.emplace_back(good.begin(), good.begin() + std::ptrdiff_t(n));
    auto longer = good;
    longer.push_back(0);
    bad.push_back(longer);
    auto version = good;
    version[5] = 2;
    bad.push_back(version);
    auto text = good;
    // 35 is the offset of the name's length in the written layout, so a change to the fields
    // before the name moves it.
    BigEndian::Write16(text.data() + 35, 0xFFFF);  // the printer name claims more than there is
    bad.push_back(text);
    auto margins = PrintRecord::Write([] {
        SPrintRecord r;
        // Write encodes impossible values as they are, so it is Read that has to refuse them. Two
        // margins of 30600 on paper 61200 wide leave no width to print on.
        r.marginLeft = r.marginRight = r.paperWidth / 2;
        return r;
    }());
    bad.push_back(margins);
    auto negative = PrintRecord::Write([] {
        SPrintRecord r;
        r.paperHeight = -1;
        return r;
    }());
    bad.push_back(negative);
    for (const auto& bytes : bad) EXPECT_FALSE(PrintRecord::Read(bytes).has_value()) << bytes.size() << " bytes";
}

TEST(PrintSpec, TheRecordSetsThePaperAndTheRectanglesFollowTheResolution) {
    int argc = 1;
    char name[] = "powerplant_printing_tests";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    LPrintSpec spec;
    spec.SetPrintRecord(PrintRecord::Write(SPrintRecord{}));
    spec.SetOutputFile("/tmp/corvane-unused.pdf");
    ASSERT_EQ(spec.SetResolution(72), noErr);
    Rect page, paper;
    spec.GetPageRect(page);
    spec.GetPaperRect(paper);
    // A default record is 612 by 792 points with margins of 18. The page rectangle starts at the
    // printable corner: 792 - 36 = 756 high and 612 - 36 = 576 wide. The paper, in the same
    // coordinates, starts a margin before it, at -18.
    EXPECT_EQ(page, (Rect{0, 0, 756, 576}));
    EXPECT_EQ(paper, (Rect{-18, -18, 774, 594}));
    spec.SetResolution(300);
    spec.GetPaperRect(paper);
    // Each edge scales by 300/72: 18 becomes 75, 774 becomes 3225 and 594 becomes 2475.
    EXPECT_EQ(paper, (Rect{-75, -75, 3225, 2475}));
    // Kept without the job's resolution, and with the file it prints to.
    const auto kept = PrintRecord::Read(spec.GetPrintRecord());
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->resolution, 0);
    EXPECT_EQ(kept->outputFile, "/tmp/corvane-unused.pdf");
    EXPECT_EQ(kept->paperWidth, 61200);
    // A foreign record leaves what the print settings had.
    spec.SetPrintRecord(std::vector<UInt8>(64, 0xAB));
    EXPECT_EQ(spec.GetPrinter().pageLayout().orientation(), QPageLayout::Portrait);
    UInt32 count = 0;
    EXPECT_EQ(spec.GetPrinterResolutionCount(count), noErr);
    EXPECT_EQ(count, 4u) << "a PDF file offers 72, 150, 300 and 600";
}

}  // namespace

namespace {

// A locale of the C library's own data, compiled into a folder of the test's; empty when that cannot be done.
std::string CompiledLocale(const std::string& inFolder, const std::string& inName) {
    // The source locale is the name up to its dot, "en_US" for "en_US.UTF-8". The slash in the
    // output path makes localedef write into that folder and leave the system's archive alone.
    const std::string command = "localedef -i " + inName.substr(0, inName.find('.')) + " -f UTF-8 '" + inFolder + "/" +
                                inName + "' > /dev/null 2>&1";
    return std::system(command.c_str()) == 0 ? inName : std::string();
}

}  // namespace

TEST(PrintSpec, WithoutAPageSetupThePaperIsTheLocales) {
    int argc = 1;
    char name[] = "powerplant_printing_tests";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    TempFolder locales("corvane-locales");
    if (CompiledLocale(locales.Path().string(), "en_US.UTF-8").empty()) GTEST_SKIP() << "localedef cannot run here";
    ::setenv("LOCPATH", locales.Path().c_str(), 1);
    const struct {
        const char* locale;
        QPageSize::PageSizeId paper;
    } cases[] = {{"en_US.UTF-8", QPageSize::Letter}, {"C", QPageSize::A4}};
    for (const auto& c : cases) {
        // This comes after the QGuiApplication, whose constructor sets the locale from the
        // environment, and after LOCPATH, which the C library consults when it loads a locale.
        ASSERT_NE(::setlocale(LC_PAPER, c.locale), nullptr) << c.locale;
        LPrintSpec fresh;
        fresh.SetOutputFile("/tmp/corvane-unused.pdf");
        EXPECT_EQ(fresh.GetPrinter().pageLayout().pageSize().id(), c.paper) << c.locale;
        LPrintSpec kept;
        kept.SetPrintRecord(PrintRecord::Write(A4Landscape()));
        // Checked under both locales: where a fresh spec gets Letter, the record's A4 still wins.
        EXPECT_EQ(kept.GetPrinter().pageLayout().pageSize().id(), QPageSize::A4) << "a page setup keeps its paper";
    }
    ::setlocale(LC_PAPER, "C");
    ::unsetenv("LOCPATH");
}
