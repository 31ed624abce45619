/*
 * Turns picture bytes or a picture file into a new handle that the caller owns. Bytes that already
 * hold a usable PICT are copied as they are; others are decoded as an image, fitted and encoded as
 * a PICT. FromFile checks and loads the file, then hands its bytes to FromBytes.
 */
#include "PictureImport.h"

#include <fcntl.h>

#include <new>

#include "ImportedImages.h"
#include "PictImages.h"
#include "RegularFile.h"

namespace PictureImport {

namespace {

// Picture files we read are bounded so a hostile file costs little.
constexpr qint64 kMaxImportBytes = 256 * 1024 * 1024;

void SetError(std::string* outError, const std::string& text) {
    if (outError != nullptr) *outError = text;
}

}  // namespace

PicHandle FromBytes(const QByteArray& bytes, std::string* outError) {
    const auto* data = reinterpret_cast<const UInt8*>(bytes.constData());
    // A picture file is 512 bytes of header, then the picture; bare picture bytes are taken too.
    for (size_t skip : {PictCodec::kFileHeaderSize, size_t(0)}) {
        // Also keeps the subtraction below from wrapping; empty input skips both tries and goes on
        // to the image reader.
        if (size_t(bytes.size()) <= skip) continue;
        const PictCodec::Info info = PictCodec::Examine(data + skip, size_t(bytes.size()) - skip);
        // A failed try at 512 moves on to offset 0, and a failure there to the image reader.
        if (info.version != 0 && info.status != PictCodec::Status::kMalformed) {
            Handle h = nullptr;
            if (PtrToHand(data + skip, &h, SInt32(size_t(bytes.size()) - skip)) != noErr) return nullptr;
            return h;
        }
    }
    // ReadFitted has already put its reason in outError, so it is passed on unchanged.
    const QImage image = ImportedImages::ReadFitted(bytes, outError);
    if (image.isNull()) return nullptr;
    QByteArray pict;
    try {
        pict = PictImages::FromImage(image);
    } catch (const std::bad_alloc&) {
        // Running out of memory ends as an empty result, reported together with a failed handle
        // below.
        pict.clear();
    }
    Handle h = nullptr;
    if (pict.isEmpty() || PtrToHand(pict.constData(), &h, SInt32(pict.size())) != noErr) {
        SetError(outError, "there is not enough memory for the picture");
        return nullptr;
    }
    return h;
}

PicHandle FromFile(const std::filesystem::path& file, std::string* outError) {
    const RegularFile::SOpened opened = RegularFile::Open(file.string(), O_RDONLY);
    // Tested before IsOpen, so that a folder or device gets its own message.
    if (opened.notRegular) {
        SetError(outError, "it is not a regular file but " + RegularFile::KindOf(opened.info));
        return nullptr;
    }
    if (!opened.IsOpen()) {
        SetError(outError, "the file could not be opened");
        return nullptr;
    }
    const off_t size = opened.info.st_size;
    // Checked before allocating; exactly 256 MB still passes, and the bound keeps the length
    // within SInt32 for PtrToHand.
    if (size <= 0 || size > kMaxImportBytes) {
        SetError(outError, size <= 0 ? "the file is empty" : "the file is too large");
        return nullptr;
    }
    QByteArray bytes;
    try {
        bytes.resize(qsizetype(size));
    } catch (const std::bad_alloc&) {
        SetError(outError, "the file is too large to be read in the memory there is");
        return nullptr;
    }
    // A short read fails too, because resize leaves the new bytes uninitialised.
    if (RegularFile::ReadAt(opened.fd.Get(), 0, bytes.data(), std::size_t(size)) != ssize_t(size)) {
        SetError(outError, "the file could not be read");
        return nullptr;
    }
    return FromBytes(bytes, outError);
}

}  // namespace PictureImport
