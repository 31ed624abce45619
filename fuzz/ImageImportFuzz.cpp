// libFuzzer entry point for Import Image as Snapshot… and image drops: the
// bytes of a picture file (PICT with or without its 512-byte header, or any
// image Qt reads) through CExportGraphics::ImportImageBytes. The program reads
// pictures under its application, which SVG text needs for its fonts.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "CExportGraphics.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::NeedQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (PicHandle picture = CExportGraphics::ImportImageBytes(bytes)) KillPicture(picture);
    return 0;
}
