#include "ImageWriterSettings.h"

#include <QBuffer>
#include <QImageWriter>

namespace {

AImageSettingsDialog*& Installed() {
    static AImageSettingsDialog* dialog = nullptr;
    return dialog;
}

bool IsJPEG(const QByteArray& inWriter) { return inWriter == "jpeg" || inWriter == "jpg"; }

// What a writer's compression number means differs: a choice of method for TIFF (0 none, 1 LZW), a ratio
// from 0 to 100 elsewhere (PNG: zlib's level at nine hundredths of it, so 1 stores the image as it is).
int CompressionOf(const QImageWriter& inWriter, bool inCompressed) {
    if (!inCompressed) return 0;
    const QByteArray format = inWriter.format();
    return format == "tif" || format == "tiff" ? 1 : 100 * 6 / 9;
}

}  // namespace

ImageWriterOptions OptionsOfWriter(const QByteArray& inWriter) {
    QBuffer nowhere;
    const QImageWriter writer(&nowhere, inWriter);
    ImageWriterOptions options;
    options.compression = writer.supportsOption(QImageIOHandler::CompressionRatio);
    options.progressive = IsJPEG(inWriter);
    return options;
}

QImage ApplySettings(const ImageWriterSettings& inSettings, const QImage& inPixels) {
    return inSettings.greyscale ? inPixels.convertToFormat(QImage::Format_Grayscale8) : inPixels;
}

void ApplySettings(const ImageWriterSettings& inSettings, QImageWriter& ioWriter) {
    if (ioWriter.supportsOption(QImageIOHandler::CompressionRatio))
        ioWriter.setCompression(CompressionOf(ioWriter, inSettings.compressed));
    ioWriter.setProgressiveScanWrite(inSettings.progressive);
}

AImageSettingsDialog* SetImageSettingsDialog(AImageSettingsDialog* inDialog) {
    AImageSettingsDialog* previous = Installed();
    Installed() = inDialog;
    return previous;
}

OSErr RequestImageSettings(const std::string& inFormatName, const ImageWriterOptions& inOptions,
                           ImageWriterSettings& ioSettings) {
    if (Installed() == nullptr) return unimpErr;
    return Installed()->RequestSettings(inFormatName, inOptions, ioSettings);
}
