// libFuzzer entry point for Import Image as Snapshot… and image drops: the
// bytes of a picture file (PICT with or without its 512-byte header, or any
// image Qt reads) through CExportGraphics::ImportImageBytes.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "CExportGraphics.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (PicHandle picture = CExportGraphics::ImportImageBytes(bytes)) KillPicture(picture);
    return 0;
}
