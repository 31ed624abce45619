// PDF pages made from JPEG: the page as a JPEG of the export size at the
// lossless quality, with the JPEG writer's settings, made into a one-page PDF
// document, whatever the bounds and quality asked. Without a JPEG writer it
// writes nothing.
#pragma once

#include "AExportWriter.h"

class CJPEGExportWriter;

class CPDFExportWriter : public AExportWriter {
public:
    // The writer the pages' images are made with; nullptr for none.
    explicit CPDFExportWriter(const CJPEGExportWriter* jpeg);

    QByteArray SettingsName() const override;
    bool Write(CPenList& page, const ImageWriterSettings& settings, const Rect* bounds, UInt32 quality,
               std::ostream& out, std::string* outError) const override;

private:
    const CJPEGExportWriter* mJPEG;
};
