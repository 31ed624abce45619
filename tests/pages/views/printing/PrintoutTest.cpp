// Pages printed one a sheet through the printout of view resource 3001 into
// a PDF file, checked by qpdf and rendered by pdftoppm; the resolution and
// header rules as tables.
#include <QPageLayout>
#include <QPrinter>
#include <filesystem>
#include <optional>

#include "LControl.h"
#include "LException.h"
#include "LWindow.h"
#include "PrintFixture.h"
#include "Ticks.h"

namespace {

using namespace PrintTest;

class PrintoutFixture : public ::testing::Test {
protected:
    void SetUp() override { RegisterPrintingClasses(); }

    // The printout is built from its resource. The result is null if what comes back is not a
    // CCorvanePrintout, which Print checks before using it.
    std::unique_ptr<CCorvanePrintout> MakePrintout() {
        return std::unique_ptr<CCorvanePrintout>(
            dynamic_cast<CCorvanePrintout*>(LPrintout::CreatePrintout(CCorvanePrintout::kResourceID)));
    }
    // Prints the pages with a new Letter spec for each call. An LException from the job passes
    // through to the caller, and the tests of failing jobs rely on that.
    void Print(const std::vector<CPenList*>& pages, const std::string& pdf) {
        LPrintSpec spec;
        SetLetterPDF(spec, pdf);
        auto printout = MakePrintout();
        // A failed ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_NE(printout, nullptr);
        printout->GoPrint(reinterpret_cast<ConstStringPtr>("\x08"
                                                           "Lecture1"),
                          spec, pages, true);
    }

    PDFTest::TempDir mDir;
};

// Board area inside the frame of a Letter sheet with 0.25-inch margins, in points from the top-left.
constexpr unsigned kBoardLeft = 60, kBoardTop = 150, kBoardRight = 540, kBoardBottom = 600;
// Where the header is.
constexpr unsigned kHeaderTop = 18, kHeaderBottom = 100;  // the band and the margin the fitted board leaves

// The empty page in the middle shows that a page without ink still takes a sheet and a header, and
// that ink found on the others comes from their own strokes.
TEST_F(PrintoutFixture, EachPagePrintsOnASheetOfItsOwnUnderItsHeader) {
    auto first = InkedPage("First");
    CPenList empty(8000, 8000);
    auto third = InkedPage("Third");
    const std::string pdf = mDir.File("pages.pdf");
    Print({first.get(), &empty, third.get()}, pdf);

    EXPECT_EQ(PDFTest::Run({"qpdf", "--check", pdf}).status, 0);
    ASSERT_EQ(PageCount(pdf), 3);
    for (int n = 1; n <= 3; ++n) {
        const PDFTest::Raster sheet = PDFTest::RenderPage(pdf, n);
        // The pages are rendered at one pixel a point, so Letter is 612 by 792 and the limits in
        // points serve as pixel positions.
        EXPECT_EQ(sheet.width, 612u);
        EXPECT_EQ(sheet.height, 792u);
        EXPECT_GT(DarkShare(sheet, 18, kHeaderTop, 594, kHeaderBottom), 0.0) << "header of sheet " << n;
        const double ink = DarkShare(sheet, kBoardLeft, kBoardTop, kBoardRight, kBoardBottom);
        if (n == 2)
            EXPECT_EQ(ink, 0.0) << "the empty page prints no ink";
        else
            EXPECT_GT(ink, 0.0) << "the stroke of sheet " << n;
    }
}

// Compares the outermost ink of a printed sheet with the margins in force, from both sides:
// nothing may lie outside them, and the header must come close to the top, left and right ones.
TEST_F(PrintoutFixture, TheSheetKeepsItsHeaderAndDrawingInsideThePageSetupMargins) {
    struct SCase {
        const char* what;
        std::optional<SPrintRecord> record;  // none: a new document's, the printer's own layout
    };
    SPrintRecord letter;
    SPrintRecord a4Wide;
    a4Wide.paperWidth = 59528;  // A4, in hundredths of a point
    a4Wide.paperHeight = 84189;
    // Margins are in hundredths of a point too: 36 points left, 54 top, 20 right and 42 bottom.
    // All four differ, so a mix-up of two sides would show.
    a4Wide.marginLeft = 3600;
    a4Wide.marginTop = 5400;
    a4Wide.marginRight = 2000;
    a4Wide.marginBottom = 4200;
    // Starts as a copy of the Letter record, so only the direction and the top margin, now 10
    // points, are different.
    SPrintRecord across = letter;
    across.landscape = true;
    across.marginTop = 1000;
    const SCase cases[] = {{"Letter, a quarter inch all round", letter},
                           {"A4, margins of their own", a4Wide},
                           {"Letter across", across},
                           {"no page setup yet", std::nullopt}};
    auto page = InkedPage("A title long enough to reach the middle of the sheet");
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string pdf = mDir.File("margins.pdf");
        LPrintSpec spec;
        // Without a record the spec is left as it was made, which is the case of a new document.
        if (c.record) spec.SetPrintRecord(PrintRecord::Write(*c.record));
        spec.SetOutputFile(pdf);
        // Read back from the printer and not from the record, so the case without a record has
        // margins to compare with as well.
        const QMarginsF margins = spec.GetPrinter().pageLayout().margins(QPageLayout::Point);
        auto printout = MakePrintout();
        // Calls GoPrint itself, because Print would set up a Letter spec of its own in place of
        // the case's record.
        printout->GoPrint(reinterpret_cast<ConstStringPtr>("\x08"
                                                           "Lecture1"),
                          spec, {page.get()}, true);
        const PDFTest::Raster sheet = PDFTest::RenderPage(pdf, 1);
        const SInkBox ink = InkBox(sheet);
        ASSERT_FALSE(ink.empty);
        // Rendered at a point a pixel: a pixel of ink may fall into the first point of a margin.
        EXPECT_GE(ink.left + 1, unsigned(margins.left())) << "left";
        // The one-pixel allowance is added to the ink and not taken from the margin, because an
        // unsigned margin of 0 less 1 would wrap to a huge number. With a top margin of 54 the
        // first ink must lie from 53 to 73.
        EXPECT_GE(ink.top + 1, unsigned(margins.top())) << "top";
        // On Letter with 18-point margins that is 612 - 18 + 1, so ink may reach 595 at most.
        EXPECT_LE(ink.right, sheet.width - unsigned(margins.right()) + 1) << "right";
        EXPECT_LE(ink.bottom, sheet.height - unsigned(margins.bottom()) + 1) << "bottom";
        EXPECT_LT(ink.top, unsigned(margins.top()) + 20) << "the header starts at the top margin";
        EXPECT_LT(ink.left, unsigned(margins.left()) + 20) << "the header starts at the left margin";
        // For the same sheet the ink must get past 574, so a header cut short or not stretched to
        // the right margin fails.
        EXPECT_GT(ink.right + 20, sheet.width - unsigned(margins.right())) << "and ends at the right one";
    }
}

// A job without pages still gives a valid file of one sheet, with the header strip left blank.
TEST_F(PrintoutFixture, NoPagesPrintOneSheetWithoutHeader) {
    const std::string pdf = mDir.File("none.pdf");
    Print({}, pdf);
    ASSERT_EQ(PageCount(pdf), 1);
    const PDFTest::Raster sheet = PDFTest::RenderPage(pdf, 1);
    EXPECT_EQ(DarkShare(sheet, 18, kHeaderTop, 594, kHeaderBottom), 0.0);
}

// The error has to come out of GoPrint as an LException with the file-not-found code. Reaching the
// line after Print is a failure in itself.
TEST_F(PrintoutFixture, AJobIntoAMissingFolderFailsAsAMissingFileAndWritesNothing) {
    auto page = InkedPage("Lost");
    const std::string pdf = mDir.File("gone/out.pdf");
    try {
        Print({page.get()}, pdf);
        ADD_FAILURE() << "printed into a missing folder";
    } catch (const LException& error) {
        EXPECT_EQ(error.GetErrorCode(), fnfErr);
    }
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

// A printer slow enough for the progress window: every look at the clock finds 40 ticks gone. The user
// presses the window's Stop button as soon as it shows.
class SlowPrinterClock : public TickSource {
public:
    // Puts itself in place as the tick source and remembers the one before, which the destructor
    // puts back. Two of these clocks must therefore end in the reverse order of their making.
    SlowPrinterClock() { mPrevious = SetTickSource(this); }
    ~SlowPrinterClock() override { SetTickSource(mPrevious); }
    UInt32 Ticks() override {
        mTicks += 40;
        // Pressing the button may lead to another look at the clock, which would come back here.
        // mInside stops that second entry, while the time still moves on.
        if (mStop && !mInside) PressStopWhenShown();
        return mTicks;
    }
    UInt32 DateTime() override { return 0; }
    // Set by a test that wants the job stopped. Left false, the clock only runs fast.
    bool mStop = false;
    bool mPressed = false;
    bool mShown = false;

private:
    void PressStopWhenShown() {
        mInside = true;
        for (LWindow* window : LWindow::GetWindowList()) {
            auto* stop = dynamic_cast<LControl*>(window->FindPaneByID(FourCC("Canc")));
            // Passes over windows without a stop button and windows not yet visible. Once pressed,
            // the button is not pressed again, however often the clock is read.
            if (stop == nullptr || !window->IsVisible() || mPressed) continue;
            mShown = true;
            mPressed = true;
            stop->SimulateHotSpotClick(1, 0);
        }
        mInside = false;
    }
    UInt32 mTicks = 1000;
    bool mInside = false;
    TickSource* mPrevious = nullptr;
};

// Runs the same eight pages twice: once to the end with the window merely showing, and once
// stopped from it.
TEST_F(PrintoutFixture, ALongJobShowsItsProgressAndAStoppedJobLeavesNoFile) {
    std::vector<std::unique_ptr<CPenList>> owned;
    std::vector<CPenList*> pages;
    for (int i = 0; i < 8; ++i) {
        // The first vector owns the pages and the second lists them in the plain form that GoPrint
        // takes.
        owned.push_back(InkedPage("Page"));
        pages.push_back(owned.back().get());
    }
    {
        // The block ends this clock before the next is made, so each restores the right source.
        SlowPrinterClock clock;
        const std::string pdf = mDir.File("slow.pdf");
        Print(pages, pdf);
        EXPECT_EQ(PageCount(pdf), 8) << "the progress window only watches";
    }
    SlowPrinterClock clock;
    clock.mStop = true;
    const std::string pdf = mDir.File("stopped.pdf");
    try {
        Print(pages, pdf);
        ADD_FAILURE() << "the job ran to its end";
    } catch (const LException& error) {
        // A stop by the user comes out as an exception too, with its own code, so callers can tell
        // it from a real error.
        EXPECT_EQ(error.GetErrorCode(), userCanceledErr);
    }
    EXPECT_TRUE(clock.mShown) << "the progress window came up";
    EXPECT_FALSE(std::filesystem::exists(pdf));
    // The progress window must be gone even though the job was left by an exception.
    for (LWindow* window : LWindow::GetWindowList()) EXPECT_EQ(window->FindPaneByID(FourCC("Prog")), nullptr);
}

// Pages 2 to 3 of three give two sheets. The last argument of GoPrint is false here, unlike in
// Print, where it is true and the job takes the whole list.
TEST_F(PrintoutFixture, ThePageRangeOfTheJobChoosesTheSheets) {
    auto a = InkedPage("A");
    auto b = InkedPage("B");
    auto c = InkedPage("C");
    const std::string pdf = mDir.File("range.pdf");
    LPrintSpec spec;
    SetLetterPDF(spec, pdf);
    spec.SetPrintJobParams(2, 3, 1);
    auto printout = MakePrintout();
    printout->GoPrint(reinterpret_cast<ConstStringPtr>("\x01"
                                                       "R"),
                      spec, {a.get(), b.get(), c.get()}, false);
    EXPECT_EQ(PageCount(pdf), 2);
}

TEST(PrintResolution, TheBestSquareResolutionUpTo400WinsElse72) {
    using Listed = std::vector<std::pair<double, double>>;
    struct Case {
        OSStatus countStatus;
        Listed listed;
        int chosen;
    };
    // In the first row 600 is over the limit and 360 by 720 is not square, which leaves 300. The
    // limit itself counts, so 400 beats 360 in the fourth row. A result of 0 means that nothing
    // suited. A count that is not implemented still lets resolution 1 be tried, but any other
    // count error gives 0 even with a good 300 listed.
    const Case cases[] = {
        {noErr, {{300, 300}, {600, 600}, {360, 720}}, 300},
        {noErr, {{600, 600}, {1200, 1200}}, 0},
        {noErr, {{360, 720}, {150, 300}}, 0},
        {noErr, {{150, 150}, {400, 400}, {360, 360}}, 400},
        {kPMNotImplemented, {{600, 300}}, 300},  // the smaller of resolution 1's values
        {kPMGeneralError, {{300, 300}}, 0},
    };
    for (const Case& c : cases) {
        const auto at = [&c](UInt32 i, double& h, double& v) -> OSStatus {
            // Resolutions are numbered from 1, so index 0 is refused before the subtraction below
            // could wrap.
            if (i < 1 || i > c.listed.size()) return kPMGeneralError;
            h = c.listed[i - 1].first;
            v = c.listed[i - 1].second;
            return noErr;
        };
        EXPECT_EQ(CCorvanePrintout::PickResolution(c.countStatus, UInt32(c.listed.size()), at), c.chosen);
    }
    // An error part-way keeps what was found before it.
    const auto failsSecond = [](UInt32 i, double& h, double& v) -> OSStatus {
        h = v = 200;
        return i == 1 ? noErr : kPMGeneralError;
    };
    // Three are announced but only the first can be read, and its 200 must stand.
    EXPECT_EQ(CCorvanePrintout::PickResolution(noErr, 3, failsSecond), 200);
    PrintTest::Qt();
    LPrintSpec spec;
    spec.SetOutputFile("/tmp/unused.pdf");
    // 0, the answer for no usable resolution, becomes 72, both as the result and in the spec.
    EXPECT_EQ(SetPrintResolution(spec, 0), 72);
    EXPECT_EQ(spec.GetResolution(), 72);
}

TEST(PrintHeader, NinePointsAtEveryResolutionNeverUnderTwoPixels) {
    // Nine points are dpi * 9 / 72 pixels with the fraction dropped: 300 gives 37.5 and so 37, and
    // 18 gives 2.25 and so 2. At 1 dpi the result would be 0, and the lower limit of 2 takes over.
    const std::pair<float, SInt32> cases[] = {{300, 37}, {360, 45}, {72, 9}, {18, 2}, {1, 2}, {400, 50}};
    for (auto [dpi, size] : cases) EXPECT_EQ(PrintHeaderTextSize(dpi), size) << dpi;
}

}  // namespace
