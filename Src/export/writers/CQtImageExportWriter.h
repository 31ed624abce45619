// One of Qt's image writers, made once per format it writes: the page drawn
// into the bounds at the export size, given the user's settings, and encoded
// by the writer of that name.
#pragma once

#include "AExportWriter.h"

class CQtImageExportWriter : public AExportWriter {
public:
    // The format Qt names so ("png", "tiff" …).
    explicit CQtImageExportWriter(const QByteArray& qtName);

    std::optional<ImageWriterOptions> Options() const override;
    QByteArray SettingsName() const override;
    bool Write(CPenList& page, const ImageWriterSettings& settings, const Rect* bounds, UInt32 quality,
               std::ostream& out, std::string* outError) const override;

    // The page drawn into bounds and encoded, into outBytes. The quality given
    // wins over any the settings imply.
    bool Encode(CPenList& page, const ImageWriterSettings& settings, const Rect& bounds, UInt32 quality,
                std::string& outBytes, std::string* outError) const;

protected:
    // A writer of Qt's format that describes its format itself.
    explicit CQtImageExportWriter(ExporterData format);

    // The pixels, as the settings want them, encoded into outBytes.
    virtual bool EncodePixels(const QImage& pixels, const ImageWriterSettings& settings, UInt32 quality,
                              std::string& outBytes, std::string* outError) const;
};
