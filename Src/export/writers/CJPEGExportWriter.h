// Qt's JPEG format, encoded through libjpeg rather than Qt's writer; its
// settings offer progressive scans, and the pages of our PDFs are its images.
#pragma once

#include "CQtImageExportWriter.h"

class CJPEGExportWriter : public CQtImageExportWriter {
public:
    static constexpr OSType kFileType = FourCC("JPEG");

    // Whether Qt's format of that name is JPEG (Qt knows it by two names).
    static bool Writes(const QByteArray& qtName);
    // The JPEG format Qt names so.
    explicit CJPEGExportWriter(const QByteArray& qtName);

protected:
    bool EncodePixels(const QImage& pixels, const ImageWriterSettings& settings, UInt32 quality, std::string& outBytes,
                      std::string* outError) const override;
};
