#include "ImageWriterSettings.h"

#include <QBuffer>
#include <QImageWriter>

namespace {

AImageSettingsDialog*& Installed() {
    static AImageSettingsDialog* dialog = nullptr;
    return dialog;
}

bool IsJPEG(const QByteArray& inWriter) { return inWriter == "jpeg" || inWriter == "jpg"; }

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
        ioWriter.setCompression(inSettings.compressed ? 1 : 0);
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
