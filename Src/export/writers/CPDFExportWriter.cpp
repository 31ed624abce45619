/*
 * Writes a page as a one-page PDF: Write has the JPEG writer draw and encode the page in memory,
 * then wraps those bytes with MakePDFFromJPEGData. SettingsName passes on the JPEG writer's name,
 * so both formats share one set of remembered settings. The JPEG writer is borrowed, not owned,
 * and must outlive this one.
 */
#include "CPDFExportWriter.h"

#include "CJPEGExportWriter.h"
#include "CPenList.h"
#include "JPEGWriter.h"
#include "MakePDFFromJPEGFiles.h"
#include "ViewServices.h"

namespace {

constexpr OSType kPDFCreator = FourCC("CARO");

ExporterData PDFFormat() {
    ExporterData pdf;
    pdf.kind = ExporterData::kBuiltInPDF;
    pdf.creator = kPDFCreator;
    pdf.fileType = FourCC("PDF ");
    pdf.extension = FourCC("pdf ");
    pdf.name = "PDF";
    return pdf;
}

}  // namespace

CPDFExportWriter::CPDFExportWriter(const CJPEGExportWriter* jpeg) : AExportWriter(PDFFormat()), mJPEG(jpeg) {}

QByteArray CPDFExportWriter::SettingsName() const { return mJPEG != nullptr ? mJPEG->SettingsName() : QByteArray(); }

bool CPDFExportWriter::Write(CPenList& page, const ImageWriterSettings& settings, const Rect*, UInt32,
                             std::ostream& out, std::string* outError) const {
    if (mJPEG == nullptr) {
        SetError(outError, "no JPEG writer");
        return false;
    }
    const double ratio = page.GetMetrics().mAspect;
    const Rect size = ViewServices::GetExportBounds(ratio, nullptr);
    const Rect bounds = ViewServices::GetExportBounds(ratio, &size);
    std::string pixels;
    if (!mJPEG->Encode(page, settings, bounds, JPEGWriter::kLosslessQuality, pixels, outError)) return false;
    if (!MakePDFFromJPEGData(out, pixels.data(), pixels.size(), ratio > 1.0, true, true, 2)) {
        SetError(outError, "the PDF file could not be written");
        return false;
    }
    return true;
}
