// libFuzzer entry point for drags from other programs: the bytes become the
// MIME data a drop brings (a page stream, a picture, text or a list of
// files, chosen by the first byte) and every flavour of every item is read
// through the drag manager, as the drop targets read them.
//
//   cmake -DCORVANE_FUZZ=ON with clang builds it as drag_data_fuzz.
#include <QByteArray>
#include <QMimeData>
#include <cstddef>
#include <cstdint>

#include "ProductIdentity.h"
#include "UDragManager.h"
#include "UFlavorTable.h"

namespace {

// The page stream, a flavour of the program's own, as the program names it at start-up.
constexpr FlavorType kPageStreamFlavor = FourCC("Tvox");

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ProductIdentity::Set({"Corvane", "corvane", "org.corvane.Corvane", {{kPageStreamFlavor, "tvox"}}});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const QString formats[] = {QString::fromStdString(UScrap::MimeTypeOf(kPageStreamFlavor)), "image/x-pict",
                               "image/png", "text/plain", "text/uri-list"};
    QMimeData mime;
    for (size_t i = 0; i < std::size(formats); ++i) {
        if ((data[0] >> i) & 1) mime.setData(formats[i], bytes);
    }
    OpaqueDragRef drag(mime, Point{});
    UInt16 count = 0;
    CountDragItems(&drag, &count);
    for (UInt16 i = 1; i <= count; ++i) {
        ItemReference item = 0;
        if (GetDragItemReferenceNumber(&drag, i, &item) != noErr) continue;
        for (FlavorType type : {kPageStreamFlavor, kScrapFlavorTypePicture, kScrapFlavorTypeText}) {
            Size length = 0;
            if (GetFlavorDataSize(&drag, item, type, &length) != noErr) continue;
            QByteArray out(length, '\0');
            GetFlavorData(&drag, item, type, out.data(), &length, 0);
        }
        HFSFlavor file;
        GetHFSFlavorFromDragReference(&drag, item, &file);
        ReceivePromisedFile(&drag, item, &file, nullptr);
    }
    return 0;
}
