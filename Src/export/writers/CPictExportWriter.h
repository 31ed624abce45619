// Our own pictures: the page as the vector picture it draws, in a picture
// file (512 bytes of header, then the PICT data), whatever the bounds and
// quality asked.
#pragma once

#include "AExportWriter.h"

class CPictExportWriter : public AExportWriter {
public:
    CPictExportWriter();

    bool Write(CPenList& page, const ImageWriterSettings& settings, const Rect* bounds, UInt32 quality,
               std::ostream& out, std::string* outError) const override;
};
