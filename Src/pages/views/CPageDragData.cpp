/*
 * Translates between board pages, Qt drag data and the handles and pictures the toolbox uses.
 * MakeDragData packs the dragged pages as records for this program and adds the first page as a
 * stream, a picture and a PNG for others. ItemsOf goes the other way and turns a drag into items,
 * trying page records first, then a single stream or picture, then local files. The handle
 * functions turn the received bytes into handles, and PictFromImage makes a picture by recording a
 * drawing of the image.
 */
#include "CPageDragData.h"

#include <QImage>
#include <QPainter>
#include <QUrl>

#include "CBoardImage.h"
#include "CPenList.h"
#include "CPicHandle.h"
#include "FileManager.h"
#include "Files.h"
#include "Handle.h"
#include "LGWorld.h"
#include "LHandleStream.h"
#include "PageImages.h"
#include "PictImages.h"
#include "Pictures.h"
#include "QDGuards.h"
#include "QDPort.h"

namespace {

// Pictures of other programs come as any image type Qt reads.
std::optional<QByteArray> PictureOf(const QMimeData& data) {
    // Picture data already in this format is passed on unchanged; only other images are converted.
    if (data.hasFormat(kPictMimeType)) return data.data(kPictMimeType);
    if (!data.hasImage()) return std::nullopt;
    const QImage image = qvariant_cast<QImage>(data.imageData());
    QByteArray pict = PageDrag::PictFromImage(image);
    if (pict.isEmpty()) return std::nullopt;
    return pict;
}

OSType FileTypeOf(const std::filesystem::path& path) {
    FSSpec spec;
    FInfo info;
    // A file whose information cannot be read still becomes an item, with the unknown type.
    if (FileSystem::MakeSpec(path.string(), spec) != noErr || FSpGetFInfo(&spec, &info) != noErr)
        return kUnknownFileType;
    return info.fdType;
}

}  // namespace

namespace PageDrag {

std::vector<CDropItem> ItemsOf(const QMimeData& data) {
    std::vector<CDropItem> items;
    // The cast succeeds only when the drag's data object is the very one made by MakeDragData, so
    // drags from other programs fall through to the formats below.
    if (const auto* pages = dynamic_cast<const CPageDragData*>(&data); pages != nullptr && !pages->mRecords.empty()) {
        for (const SPageDragRecord& record : pages->mRecords) {
            CDropItem item;
            item.pageRecord = record;
            items.push_back(std::move(item));
        }
        // The page stream and picture stand for the first page, as other programs see them.
        if (data.hasFormat(kPageStreamMimeType)) items.front().pageStream = data.data(kPageStreamMimeType);
        items.front().picture = PictureOf(data);
        return items;
    }
    // This comes before the file list, so a drag offering both an image and a file address yields
    // one picture item and no file. Stream and picture share that item as two forms of the same
    // content.
    if (data.hasFormat(kPageStreamMimeType) || data.hasFormat(kPictMimeType) || data.hasImage()) {
        CDropItem item;
        if (data.hasFormat(kPageStreamMimeType)) item.pageStream = data.data(kPageStreamMimeType);
        item.picture = PictureOf(data);
        items.push_back(std::move(item));
        return items;
    }
    for (const QUrl& url : data.urls()) {
        // Addresses that are not local files are skipped; if nothing else is there the list stays
        // empty, which DragIsAcceptable refuses by default.
        if (!url.isLocalFile()) continue;
        CDropItem item;
        item.file = std::filesystem::path(url.toLocalFile().toStdString());
        item.fileType = FileTypeOf(*item.file);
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
    // Bytes that do not examine as a picture give null, before any handle is allocated.
    if (info.version == 0 || info.status == PictCodec::Status::kMalformed) return nullptr;
    return HandleFrom(bytes);
}

CPageDragData* MakeDragData(LPane* source, const std::vector<SDraggedPage>& dragged,
                            const std::vector<CPenList*>* pages) {
    auto data = std::make_unique<CPageDragData>();
    for (size_t i = 0; i < dragged.size(); ++i) {
        // Only the first record carries the flag: three pages give true, false, false.
        data->mRecords.push_back(SPageDragRecord{source, dragged[i].renderer, pages, i == 0});
    }
    // With nothing dragged, or no renderer for the first page, the data holds the records alone.
    CPenList* first = !dragged.empty() && dragged[0].renderer != nullptr ? dragged[0].renderer->mPenList : nullptr;
    if (first != nullptr) {
        LHandleStream stream;
        first->StreamOut(stream, false);
        Handle h = stream.GetDataHandle();
        // QByteArray copies the bytes, so the drag data does not depend on the stream's handle.
        data->setData(kPageStreamMimeType, QByteArray(*h, int(GetHandleSize(h))));
        CPicRef picture = PageImages::MakeVectorImage(*first);
        if (picture->Load()) {
            SInt32 size = 0;
            void* bytes = nullptr;
            picture->FreezePtr(&size, &bytes);
            // The copy is made while the picture is frozen, because the pointer is not to be used
            // after UnFreeze.
            const QByteArray pict(static_cast<const char*>(bytes), size);
            picture->UnFreeze();
            data->setData(kPictMimeType, pict);
            const QByteArray png = PictImages::ToPng(pict);
            if (!png.isEmpty()) data->setData("image/png", png);
        }
    }
    // Ownership passes to the caller.
    return data.release();
}

QByteArray PictFromImage(const QImage& image) {
    // A side of 4095 is still converted; 4096 gives an empty result.
    if (image.isNull() || image.width() > 4095 || image.height() > 4095) return {};
    const Rect r{0, 0, SInt16(image.height()), SInt16(image.width())};
    try {
        LGWorld drawn(r);
        {
            // The inner block ends the painter, so drawing is finished before CopyBits reads the
            // pixels.
            QPainter painter(PixMapImage(drawn.GetPixMap()));
            painter.drawImage(0, 0, image);
        }
        LGWorld host(r);
        StGrafPortSaver saver(host.GetMacGWorld());
        PicHandle picture = OpenPicture(&r);
        if (picture == nullptr) return {};
        // An open picture records what is drawn into the current port. Copying from the first
        // world into the second, which is current, puts the image into the picture.
        CopyBits(GetPortBitMapForCopyBits(drawn.GetMacGWorld()), GetPortBitMapForCopyBits(host.GetMacGWorld()), &r, &r,
                 srcCopy, nullptr);
        ClosePicture();
        // The bytes are copied out before KillPicture frees the handle.
        QByteArray bytes(*picture, int(GetHandleSize(picture)));
        KillPicture(picture);
        return bytes;
    } catch (const LGWorldError&) {
        // A world that cannot be made gives an empty result, which PictureOf reports as no
        // picture.
        return {};
    }
}

}  // namespace PageDrag
