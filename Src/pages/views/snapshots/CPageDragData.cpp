/*
 * Reads a drag into items whose costly flavours are loaded later, and turns received bytes into
 * handles. ItemsOf reads the page record, file location and promise details at once; the stream,
 * picture and promised file become loaders that run when a receiver dereferences them. The loaders
 * hold the drag and item references, so they must run before the drag ends. A failed load gives an
 * empty value, not an error.
 */
#include "CPageDragData.h"

#include <cstring>

#include "FileManager.h"
#include "Files.h"
#include "Pictures.h"
#include "ProductCodes.h"

namespace {

bool Has(DragReference drag, ItemReference item, FlavorType type) {
    FlavorFlags flags = 0;
    return GetFlavorFlags(drag, item, type, &flags) == noErr;
}

std::optional<SPageDragRecord> RecordOf(DragReference drag, ItemReference item) {
    SPageDragRecord record;
    Size size = sizeof record;
    // The size has to match exactly, so that a shorter record cannot pass with fields left unset.
    if (!Has(drag, item, kPageRecordFlavor) ||
        GetFlavorData(drag, item, kPageRecordFlavor, &record, &size, 0) != noErr || size != Size(sizeof record)) {
        return std::nullopt;
    }
    return record;
}

CDropValue<QByteArray> FlavorOf(DragReference drag, ItemReference item, FlavorType type) {
    if (!Has(drag, item, type)) return {};
    // Present as soon as the flavour is listed, before its bytes are read, so a receiver has to
    // allow for an empty array even when the value tests true.
    return CDropValue<QByteArray>::Later([drag, item, type] {
        Size size = 0;
        if (GetFlavorDataSize(drag, item, type, &size) != noErr || size <= 0) return QByteArray();
        QByteArray bytes(size, '\0');
        if (GetFlavorData(drag, item, type, bytes.data(), &size, 0) != noErr) return QByteArray();
        bytes.truncate(size);
        return bytes;
    });
}

// The promised file, written where the sender decides or else into the private temporary folder.
std::filesystem::path ReceivePromise(DragReference drag, ItemReference item) {
    HFSFlavor file;
    OSErr err = ReceivePromisedFile(drag, item, &file, nullptr);
    // The first try names no folder and leaves the place to the sender; paramErr leads to a second
    // try with the temporary folder. Other errors end in an empty path.
    if (err == paramErr) {
        const std::string folder = FileSystem::SpecialFolderPath(kTemporaryFolderType, true);
        FSSpec spec;
        if (folder.empty() || FileSystem::MakeSpec(folder, spec) != noErr) return {};
        err = ReceivePromisedFile(drag, item, &file, &spec);
    }
    if (err != noErr) return {};
    return FileSystem::PathOf(file.fileSpec);
}

}  // namespace

namespace PageDrag {

std::vector<CDropItem> ItemsOf(DragReference inDrag) {
    std::vector<CDropItem> items;
    UInt16 count = 0;
    if (inDrag == nullptr || CountDragItems(inDrag, &count) != noErr) return items;
    // Drag items are numbered from 1. One whose reference cannot be had is left out, so positions
    // in the result may differ from those in the drag.
    for (UInt16 i = 1; i <= count; ++i) {
        ItemReference ref = 0;
        if (GetDragItemReferenceNumber(inDrag, i, &ref) != noErr) continue;
        CDropItem item;
        item.pageRecord = RecordOf(inDrag, ref);
        item.pageStream = FlavorOf(inDrag, ref, kCorvanePagesFlavor);
        item.picture = FlavorOf(inDrag, ref, kScrapFlavorTypePicture);
        HFSFlavor file;
        // An existing file comes first and its path is known at once; a promise is looked for when
        // there is none.
        if (GetHFSFlavorFromDragReference(inDrag, ref, &file) == noErr) {
            item.file = std::filesystem::path(FileSystem::PathOf(file.fileSpec));
            item.fileType = file.fileType;
        } else if (Has(inDrag, ref, kDragFlavorTypePromiseHFS)) {
            PromiseHFSFlavor promise;
            Size size = sizeof promise;
            if (GetFlavorData(inDrag, ref, kDragFlavorTypePromiseHFS, &promise, &size, 0) == noErr &&
                size == Size(sizeof promise)) {
                item.file =
                    CDropValue<std::filesystem::path>::Later([inDrag, ref] { return ReceivePromise(inDrag, ref); });
                item.fileType = promise.fileType;
            }
        }
        items.push_back(std::move(item));
    }
    return items;
}

Handle HandleFrom(const QByteArray& bytes) {
    Handle h = NewHandle(SInt32(bytes.size()));
    if (h != nullptr) std::copy(bytes.begin(), bytes.end(), *h);
    return h;
}

Handle PictureHandleFrom(const QByteArray& bytes) {
    if (bytes.isEmpty()) return nullptr;
    const PictCodec::Info info = PictCodec::Examine(reinterpret_cast<const UInt8*>(bytes.data()), size_t(bytes.size()));
    // Version 0 or a malformed status stops the bytes before a handle is allocated; other statuses
    // pass.
    if (info.version == 0 || info.status == PictCodec::Status::kMalformed) return nullptr;
    return HandleFrom(bytes);
}

}  // namespace PageDrag
