/*
 * Writes the page as a picture file: PageImages turns it into a vector picture, and Write puts a
 * blank header and the picture's bytes into one string that goes to the stream in a single write.
 */
#include "CPictExportWriter.h"

#include <ostream>

#include "CPicHandle.h"
#include "CString.h"
#include "MacRoman.h"
#include "PageImages.h"
#include "Pictures.h"

namespace {

constexpr OSType kPictCreator = FourCC("ogle");
constexpr int kPictNameIndex = 1;

ExporterData PictFormat() {
    ExporterData pict;
    pict.kind = ExporterData::kBuiltInPICT;
    pict.creator = kPictCreator;
    pict.fileType = ExporterData::kPictListType;
    pict.extension = FourCC("pict");
    pict.name = MacRoman::ToUtf8(CString(1001, kPictNameIndex).GetString());
    // Without this an empty string would leave the format nameless in the menus.
    if (pict.name.empty()) pict.name = "PICT";
    return pict;
}

}  // namespace

CPictExportWriter::CPictExportWriter() : AExportWriter(PictFormat()) {}

bool CPictExportWriter::Write(CPenList& page, const ImageWriterSettings&, const Rect*, UInt32, std::ostream& out,
                              std::string* outError) const {
    CPicRef picture = PageImages::MakeVectorImage(page);
    Handle h = picture->GetPicture();
    if (h == nullptr) {
        SetError(outError, "the page gave no picture");
        return false;
    }
    // The header is all zeros; the picture data follows right after it.
    std::string bytes(PictCodec::kFileHeaderSize, '\0');
    bytes.append(*h, size_t(GetHandleSize(h)));
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return true;
}
