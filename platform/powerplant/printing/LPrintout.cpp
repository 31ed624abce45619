#include "LPrintout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <algorithm>

#include "LException.h"
#include "LPrintSpec.h"
#include "QDGuards.h"
#include "QDPort.h"
#include "UReanimator.h"

namespace {

// A job that ends early leaves no half-written PDF file behind.
void DiscardOutputFile(QPrinter& inPrinter) {
    if (inPrinter.outputFormat() == QPrinter::PdfFormat && !inPrinter.outputFileName().isEmpty())
        QFile::remove(inPrinter.outputFileName());
}

}  // namespace

LPrintout::LPrintout() = default;

LPrintout::LPrintout(LStream* inStream) : LView(inStream) {}

LPrintout::~LPrintout() = default;

LPrintout* LPrintout::CreatePrintout(ResIDT inID) { return UReanimator::CreateView<LPrintout>(inID, nullptr, nullptr); }

void LPrintout::CountPanels(UInt32& outHorizPanels, UInt32& outVertPanels) {
    outHorizPanels = 1;
    outVertPanels = 1;
}

void LPrintout::PrintPanel(const PanelSpec&, RgnHandle inSuperPrintRgn) { Draw(inSuperPrintRgn); }

void LPrintout::DoPrintJob() {
    ThrowIfNil_(mPrintSpec);
    QPrinter& printer = mPrintSpec->GetPrinter();
    if (mPrintSpec->IsPrinterMissing()) Throw_(kPMGeneralError);
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        // Where the system has no printer, Qt makes a job that nobody gave a file a PDF file without a name.
        if (printer.outputFileName().isEmpty()) Throw_(kPMNoPrinterSetUp);
        if (!QFileInfo(printer.outputFileName()).absoluteDir().exists()) Throw_(fnfErr);
    }
    // The job draws from the sheet's corner and the page rectangle says where the printable part is; a
    // page layout set since (a print record, the page setup dialog) brings the mode that draws from
    // the margins instead.
    printer.setFullPage(true);
    Rect paper;
    mPrintSpec->GetPaperRect(paper);
    ResizeFrameTo(SInt16(paper.right - paper.left), SInt16(paper.bottom - paper.top), false);
    ResizeImageTo(paper.right - paper.left, paper.bottom - paper.top, false);
    // A printout belongs to no window: it is shown for its job, so its panes draw.
    Show();
    PrintPages(printer);
}

void LPrintout::PrintPages(QPrinter& inPrinter) {
    QPainter painter;
    if (!painter.begin(&inPrinter)) Throw_(kPMGeneralError);
    SDimension16 size;
    GetFrameSize(size);
    GrafPtr port = CreatePortForPainter(&painter, size.width, size.height);
    bool failed = false;
    {
        StGrafPortSaver saver(port);
        mJobPort = port;
        try {
            UInt32 across = 1, down = 1;
            CountPanels(across, down);
            const UInt32 first = std::max<UInt32>(1, UInt32(mPrintSpec->GetFirstPage()));
            const UInt32 last = std::min<UInt32>(down, UInt32(mPrintSpec->GetLastPage()));
            for (UInt32 n = first; n <= last && !failed; ++n) {
                if (n != first && !inPrinter.newPage()) failed = true;
                if (!failed) PrintPanel(PanelSpec{SInt32(n), 1, SInt32(n)}, nullptr);
            }
        } catch (...) {
            mJobPort = nullptr;
            OutOfFocus(nullptr);
            DisposePort(port);
            inPrinter.abort();
            painter.end();
            DiscardOutputFile(inPrinter);
            throw;
        }
        mJobPort = nullptr;
        OutOfFocus(nullptr);
    }
    DisposePort(port);
    if (!painter.end()) failed = true;
    if (failed || inPrinter.printerState() == QPrinter::Error || inPrinter.printerState() == QPrinter::Aborted) {
        DiscardOutputFile(inPrinter);
        Throw_(kPMGeneralError);
    }
}
