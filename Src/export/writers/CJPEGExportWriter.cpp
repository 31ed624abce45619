/*
 * Encodes export images through JPEGWriter; drawing the page, applying the settings to its pixels
 * and writing to the stream stay with CQtImageExportWriter, whose Encode calls the EncodePixels
 * given here.
 */
#include "CJPEGExportWriter.h"

#include "JPEGWriter.h"
#include "ProductCodes.h"

namespace {

ExporterData JPEGFormat(const QByteArray& qtName) {
    ExporterData jpeg;
    jpeg.kind = ExporterData::kImageWriter;
    jpeg.creator = kCorvaneCreator;
    jpeg.fileType = CJPEGExportWriter::kFileType;
    jpeg.extension = FourCC("jpg ");
    jpeg.name = "JPEG";
    jpeg.writer = qtName;
    jpeg.otherEndings = {"jpeg"};
    return jpeg;
}

}  // namespace

bool CJPEGExportWriter::Writes(const QByteArray& qtName) { return qtName == "jpeg" || qtName == "jpg"; }

CJPEGExportWriter::CJPEGExportWriter(const QByteArray& qtName) : CQtImageExportWriter(JPEGFormat(qtName)) {}

bool CJPEGExportWriter::EncodePixels(const QImage& pixels, const ImageWriterSettings& settings, UInt32 quality,
                                     std::string& outBytes, std::string* outError) const {
    // The progressive choice is the one setting read here, since Encode has applied the settings
    // to the pixels before this call.
    if (!JPEGWriter::Encode(pixels, JPEGWriter::LibJPEGQuality(quality), outBytes, settings.progressive)) {
        SetError(outError, "the JPEG image could not be made");
        return false;
    }
    return true;
}
