#include "LPrintSpec.h"

#include <langinfo.h>

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <cstdint>
#include <optional>

#include "PrintRecord.h"

namespace {

constexpr double kPointsPerHundredth = 0.01;

// A PDF file has no dots of its own: these stand for the qualities a user would choose between.
const std::vector<int> kFileResolutions = {72, 150, 300, 600};

Rect ToRect(const QRect& r) {
    return Rect{SInt16(r.top()), SInt16(r.left()), SInt16(r.top() + r.height()), SInt16(r.left() + r.width())};
}

bool IsInstalledPrinter(const std::string& name) {
    return QPrinterInfo::availablePrinterNames().contains(QString::fromStdString(name));
}

// Answers the queue asked for when the system has no such printer.
std::string Apply(QPrinter& printer, const SPrintRecord& r) {
    std::string missing;
    if (!r.outputFile.empty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(r.outputFile));
    } else if (!r.printer.empty()) {
        if (IsInstalledPrinter(r.printer))
            printer.setPrinterName(QString::fromStdString(r.printer));
        else
            missing = r.printer;
    }
    const QPageSize size(QSizeF(r.paperWidth * kPointsPerHundredth, r.paperHeight * kPointsPerHundredth),
                         QPageSize::Point, QString(), QPageSize::FuzzyMatch);
    const QMarginsF margins(r.marginLeft * kPointsPerHundredth, r.marginTop * kPointsPerHundredth,
                            r.marginRight * kPointsPerHundredth, r.marginBottom * kPointsPerHundredth);
    printer.setPageLayout(
        QPageLayout(size, r.landscape ? QPageLayout::Landscape : QPageLayout::Portrait, margins, QPageLayout::Point));
    if (r.resolution > 0) printer.setResolution(r.resolution);
    return missing;
}

SInt32 Hundredths(double points) { return SInt32(points * 100.0 + 0.5); }

// The paper of the user's locale (LC_PAPER: A4 in most places, Letter in some); nothing where it names none.
std::optional<QPageSize> LocalePaper() {
    // The C library answers these two with the number itself in place of a text.
    const auto millimetres = [](nl_item item) { return int(reinterpret_cast<std::intptr_t>(::nl_langinfo(item))); };
    const int width = millimetres(_NL_PAPER_WIDTH), height = millimetres(_NL_PAPER_HEIGHT);
    if (width <= 0 || height <= 0 || width > 10000 || height > 10000) return std::nullopt;
    return QPageSize(QSizeF(width, height), QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
}

// The paper of the system's default printer (CUPS), else of the user's locale: what a job that nobody set up prints on.
std::optional<QPageSize> DefaultPaper() {
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    if (const QPageSize paper = printer.isNull() ? QPageSize() : printer.defaultPageSize(); paper.isValid())
        return paper;
    return LocalePaper();
}

// Where the job may print, in dots from the sheet's top-left: inside the page setup's margins, and
// never where the printer cannot print. The printer runs in full-page mode, whose own paint rectangle
// is the whole sheet.
QRect PrintableRect(QPrinter& printer) {
    QPageLayout layout = printer.pageLayout();
    const QMarginsF asked = layout.margins(), least = layout.minimumMargins();
    layout.setMode(QPageLayout::StandardMode);
    layout.setMargins(QMarginsF(std::max(asked.left(), least.left()), std::max(asked.top(), least.top()),
                                std::max(asked.right(), least.right()), std::max(asked.bottom(), least.bottom())));
    return layout.paintRectPixels(printer.resolution());
}

SPrintRecord Capture(QPrinter& printer, bool withResolution) {
    SPrintRecord r;
    const QPageLayout layout = printer.pageLayout();
    const QSizeF size = layout.pageSize().size(QPageSize::Point);
    r.paperWidth = Hundredths(size.width());
    r.paperHeight = Hundredths(size.height());
    r.landscape = layout.orientation() == QPageLayout::Landscape;
    const QMarginsF margins = layout.margins(QPageLayout::Point);
    r.marginLeft = Hundredths(margins.left());
    r.marginTop = Hundredths(margins.top());
    r.marginRight = Hundredths(margins.right());
    r.marginBottom = Hundredths(margins.bottom());
    if (withResolution) r.resolution = printer.resolution();
    if (printer.outputFormat() == QPrinter::PdfFormat)
        r.outputFile = printer.outputFileName().toStdString();
    else
        r.printer = printer.printerName().toStdString();
    return r;
}

}  // namespace

LPrintSpec::LPrintSpec() = default;
LPrintSpec::~LPrintSpec() = default;

QPrinter& LPrintSpec::GetPrinter() {
    if (!mPrinter) {
        mPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // The job draws on the whole sheet; the page rectangle says where the printable part is.
        mPrinter->setFullPage(true);
        if (auto record = PrintRecord::Read(mRecord)) {
            mMissingPrinter = Apply(*mPrinter, *record);
        } else if (auto paper = DefaultPaper()) {
            // Nothing set up yet: the paper the system prints on, or that the user's country uses.
            mPrinter->setPageSize(*paper);
        }
    }
    return *mPrinter;
}

void LPrintSpec::GetPageRect(Rect& outRect) {
    const QRect page = PrintableRect(GetPrinter());
    outRect = ToRect(QRect(0, 0, page.width(), page.height()));
}

void LPrintSpec::GetPaperRect(Rect& outRect) {
    QPrinter& printer = GetPrinter();
    const QRect page = PrintableRect(printer);
    const QRect paper = printer.pageLayout().fullRectPixels(printer.resolution());
    outRect = ToRect(paper.translated(-page.topLeft()));
}

void LPrintSpec::SetPrintJobParams(SInt16 inFirstPage, SInt16 inLastPage, SInt16 inCopies) {
    QPrinter& printer = GetPrinter();
    const int first = std::max<int>(1, inFirstPage);
    const int last = std::max<int>(first, inLastPage);
    printer.setPrintRange(first == 1 && last >= 9999 ? QPrinter::AllPages : QPrinter::PageRange);
    printer.setFromTo(first, last);
    printer.setCopyCount(std::max<int>(1, inCopies));
}

SInt16 LPrintSpec::GetFirstPage() {
    QPrinter& printer = GetPrinter();
    return printer.printRange() == QPrinter::PageRange ? SInt16(printer.fromPage()) : SInt16(1);
}

SInt16 LPrintSpec::GetLastPage() {
    QPrinter& printer = GetPrinter();
    return printer.printRange() == QPrinter::PageRange ? SInt16(printer.toPage()) : SInt16(9999);
}

std::vector<UInt8> LPrintSpec::GetPrintRecord() {
    if (!mPrinter) return mRecord;
    // The resolution is the job's own choice, made again for every job.
    SPrintRecord record = Capture(*mPrinter, false);
    if (!mMissingPrinter.empty()) {
        record.printer = mMissingPrinter;
        record.outputFile.clear();
    }
    return PrintRecord::Write(record);
}

void LPrintSpec::SetPrintRecord(const std::vector<UInt8>& inRecord) {
    mRecord = inRecord;
    if (mPrinter) {
        if (auto record = PrintRecord::Read(mRecord)) mMissingPrinter = Apply(*mPrinter, *record);
    }
}

void LPrintSpec::SetPrinterName(const std::string& inName) {
    QPrinter& printer = GetPrinter();
    mMissingPrinter.clear();
    if (!IsInstalledPrinter(inName)) {
        mMissingPrinter = inName;
        return;
    }
    printer.setOutputFormat(QPrinter::NativeFormat);
    printer.setPrinterName(QString::fromStdString(inName));
}

bool LPrintSpec::IsPrinterMissing() {
    GetPrinter();
    return !mMissingPrinter.empty();
}

void LPrintSpec::SetOutputFile(const std::string& inPath) {
    QPrinter& printer = GetPrinter();
    mMissingPrinter.clear();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(inPath));
}

void LPrintSpec::SetJobName(const std::string& inName) { GetPrinter().setDocName(QString::fromStdString(inName)); }

std::string LPrintSpec::GetOutputFile() {
    QPrinter& printer = GetPrinter();
    return printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName().toStdString() : std::string();
}

std::vector<int> LPrintSpec::Resolutions() {
    QPrinter& printer = GetPrinter();
    if (printer.outputFormat() == QPrinter::PdfFormat) return kFileResolutions;
    QList<int> listed = printer.supportedResolutions();
    std::vector<int> out(listed.begin(), listed.end());
    // CUPS often lists none: the printer's high-resolution default stands for them.
    if (out.empty()) {
        QPrinter highResolution(QPrinter::HighResolution);
        highResolution.setPrinterName(printer.printerName());
        out.push_back(highResolution.resolution());
    }
    return out;
}

OSStatus LPrintSpec::GetPrinterResolutionCount(UInt32& outCount) {
    outCount = UInt32(Resolutions().size());
    return noErr;
}

OSStatus LPrintSpec::GetIndexedPrinterResolution(UInt32 inIndex, double& outHorizontal, double& outVertical) {
    const std::vector<int> listed = Resolutions();
    if (inIndex < 1 || inIndex > listed.size()) return kPMGeneralError;
    outHorizontal = outVertical = double(listed[inIndex - 1]);
    return noErr;
}

OSStatus LPrintSpec::SetResolution(int inDPI) {
    if (inDPI < 1) return kPMGeneralError;
    GetPrinter().setResolution(inDPI);
    return noErr;
}

int LPrintSpec::GetResolution() { return GetPrinter().resolution(); }
