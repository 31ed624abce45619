/*
 * Carries drags made of items and typed flavors into and out of Qt's mime data. An incoming drag
 * either refers to the sending drag of this same program or gets items built from foreign mime
 * data; an outgoing one is offered to Qt through LDragData, which renders a format when it is
 * asked for. Both directions obtain their bytes through FetchFlavor, which uses stored data first,
 * then the foreign mime data, then the sender's send procedure. Promised files add one step: the
 * drop location must be set before the promised flavor is fetched, because the sender writes the
 * file during that fetch.
 */
#include "UDragManager.h"

#include <QImage>
#include <QUrl>
#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "FileManager.h"
#include "MacRoman.h"
#include "PictImages.h"
#include "ProductIdentity.h"
#include "UFlavorTable.h"

namespace {

const QString kPngMime = QStringLiteral("image/png");
const QString kUriListMime = QStringLiteral("text/uri-list");

// The size test matters: QByteArray takes a negative length to mean a zero-terminated string and
// would read on to the next zero byte.
QByteArray BytesOf(const void* data, Size size) {
    return data != nullptr && size > 0 ? QByteArray(static_cast<const char*>(data), size) : QByteArray();
}

// The per-drag folder promised files are written into, private to this user.
std::filesystem::path MakeDragFolder() {
    const std::string temp = FileSystem::SpecialFolderPath(kTemporaryFolderType, true);
    if (temp.empty()) return {};
    std::string pattern = (std::filesystem::path(temp) / "drag-XXXXXX").string();
    // mkdtemp replaces the X's in place, so the pattern then holds the name of the folder it made.
    if (::mkdtemp(pattern.data()) == nullptr) return {};
    return pattern;
}

bool HasFlavor(const OpaqueDragRef::Item& item, FlavorType type) {
    return std::any_of(item.flavors.begin(), item.flavors.end(),
                       [type](const OpaqueDragRef::Flavor& f) { return f.type == type; });
}

}  // namespace

OpaqueDragRef::OpaqueDragRef() = default;

OpaqueDragRef::OpaqueDragRef(const QMimeData& inData, Point inGlobalMouse) : mMouse(inGlobalMouse) {
    // A drag from this program is used directly instead of through mime types, so its flavors keep
    // their flags, item numbers and send procedure. Mime data of ours that no longer has a drag
    // behind it is read like a foreign one.
    if (const auto* ours = dynamic_cast<const LDragData*>(&inData); ours != nullptr && ours->GetDrag() != nullptr) {
        mSender = ours->GetDrag();
        mAttributes = kDragInsideSenderApplication;
        mSenderWindow = mSender->mSenderWindow;
        return;
    }
    ReadForeign(inData);
}

OpaqueDragRef::~OpaqueDragRef() = default;

// Another program's drag: the program's own flavours (a page stream) and its picture as one item, else each
// local file as one, else its text as one.
void OpaqueDragRef::ReadForeign(const QMimeData& inData) {
    // Only the address is kept and FetchFlavor reads from it later, so the mime data must outlive
    // the fetching of flavors from this drag.
    mForeign = &inData;
    Item item{1, {}, {}};
    for (const SOwnFlavor& own : ProductIdentity::Get().mFlavors) {
        if (inData.hasFormat(QString::fromStdString(UScrap::MimeTypeOf(own.mType)))) {
            // A flavor without data means not fetched yet; nothing is converted until a receiver
            // asks for it.
            item.flavors.push_back({own.mType, 0, std::nullopt});
        }
    }
    if (inData.hasFormat(QString::fromStdString(UScrap::MimeTypeOf(kScrapFlavorTypePicture))) || inData.hasImage()) {
        item.flavors.push_back({kScrapFlavorTypePicture, 0, std::nullopt});
    }
    if (!item.flavors.empty()) {
        mItems.push_back(std::move(item));
        return;
    }
    for (const QUrl& url : inData.urls()) {
        if (!url.isLocalFile()) continue;
        HFSFlavor file;
        // URLs that yield no file spec are skipped, like those that are not local; they do not
        // spoil the rest of the drag.
        if (FileSystem::MakeSpec(url.toLocalFile().toStdString(), file.fileSpec) != noErr) continue;
        FInfo info;
        // A file whose Finder information cannot be read is still offered, with the type and
        // creator a fresh HFSFlavor has.
        if (FSpGetFInfo(&file.fileSpec, &info) == noErr) {
            file.fileType = info.fdType;
            file.fileCreator = info.fdCreator;
        }
        // Numbered by the items accepted, not by the URLs: of three URLs with a remote one in the
        // middle, the files become items 1 and 2.
        const ItemReference reference = ItemReference(mItems.size() + 1);
        mItems.push_back(Item{reference, {{kDragFlavorTypeHFS, 0, BytesOf(&file, sizeof file)}}, {}});
    }
    if (mItems.empty() && inData.hasText()) {
        mItems.push_back(Item{1, {{kScrapFlavorTypeText, 0, std::nullopt}}, {}});
    }
}

OpaqueDragRef::Item* OpaqueDragRef::FindItem(ItemReference inItem) {
    auto& items = Source().mItems;
    const auto it =
        std::find_if(items.begin(), items.end(), [inItem](const Item& item) { return item.reference == inItem; });
    return it != items.end() ? &*it : nullptr;
}

// The pointer leads into the item's vector, so it holds only until a flavor is added to that item.
OpaqueDragRef::Flavor* OpaqueDragRef::FindFlavor(ItemReference inItem, FlavorType inType) {
    Item* item = FindItem(inItem);
    if (item == nullptr) return nullptr;
    const auto it = std::find_if(item->flavors.begin(), item->flavors.end(),
                                 [inType](const Flavor& f) { return f.type == inType; });
    return it != item->flavors.end() ? &*it : nullptr;
}

// Leaves outData alone on failure. Whatever is fetched stays with the flavor, so a second request
// is answered without asking the other program or the sender again.
OSErr OpaqueDragRef::FetchFlavor(ItemReference inItem, FlavorType inType, QByteArray& outData) {
    Flavor* flavor = FindFlavor(inItem, inType);
    if (flavor == nullptr) return badDragFlavorErr;
    if (!flavor->data && mForeign != nullptr) {
        QByteArray bytes;
        if (inType == kScrapFlavorTypePicture) {
            const QString pict = QString::fromStdString(UScrap::MimeTypeOf(kScrapFlavorTypePicture));
            // A source may offer only a plain image, which is converted to picture data here so
            // that receivers see a single picture flavor either way.
            bytes = mForeign->hasFormat(pict) ? mForeign->data(pict)
                                              : PictImages::FromImage(qvariant_cast<QImage>(mForeign->imageData()));
        } else if (inType == kScrapFlavorTypeText) {
            // Receivers of the text flavor expect Mac Roman bytes, while Qt hands out Unicode.
            bytes = QByteArray::fromStdString(MacRoman::FromUtf8(mForeign->text().toStdString()));
        } else {
            bytes = mForeign->data(QString::fromStdString(UScrap::MimeTypeOf(inType)));
        }
        // An empty answer is stored too. The flavor then counts as fetched, and a foreign drag
        // does not go on to the send procedure below.
        flavor->data = bytes;
    }
    if (!flavor->data) {
        OpaqueDragRef& source = Source();
        if (source.mSendProc == nullptr) return badDragFlavorErr;
        // The sender supplies it for this drop, which may have a drop location of its own.
        const OSErr err = source.mSendProc(inType, source.mSendRefCon, inItem, this);
        // Looked up again because the send procedure may add flavors, which can move the vector
        // the old pointer led into.
        flavor = FindFlavor(inItem, inType);
        if (err != noErr) return err;
        // The procedure may report success without having supplied anything; that counts as a
        // failure to get the flavor.
        if (flavor == nullptr || !flavor->data) return cantGetFlavorErr;
    }
    outData = *flavor->data;
    return noErr;
}

// Renders each offered format while the drag still exists, then lets go of it, so that the data
// can be read after the drag is gone. Promised files are therefore written here if they have not
// been already.
void LDragData::KeepForReceiver() {
    // Collected in a local list because Render checks formats(), which would answer from mKept as
    // soon as that is set.
    std::vector<std::pair<QString, QVariant>> kept;
    for (const QString& type : formats()) kept.emplace_back(type, Render(type));
    mKept = std::move(kept);
    mDrag = nullptr;
}

void LDragData::Release() {
    // An empty kept list, unlike none, makes formats() and retrieveData answer with nothing
    // instead of turning to the drag.
    mKept.emplace();
    mDrag = nullptr;
}

QStringList LDragData::formats() const {
    QStringList list;
    if (mKept) {
        for (const auto& [type, data] : *mKept) list << type;
        return list;
    }
    if (mDrag == nullptr || mDrag->mItems.empty()) return list;
    // Single-valued types stand for the first item, as other programs see them.
    for (const OpaqueDragRef::Flavor& flavor : mDrag->mItems.front().flavors) {
        // Flavors marked for the sender only, and those without an entry in the flavor table, are
        // not shown to other programs.
        if ((flavor.flags & flavorSenderOnly) != 0 || !UScrap::IsTableFlavor(flavor.type)) continue;
        list << QString::fromStdString(UScrap::MimeTypeOf(flavor.type));
        // PNG is offered beside the picture for programs that cannot read picture data; Render
        // converts it on request.
        if (flavor.type == kScrapFlavorTypePicture) list << kPngMime;
    }
    // Files are the exception to the first-item rule: one list covers the whole drag, so a file in
    // any item is enough to offer it, once.
    for (const OpaqueDragRef::Item& item : mDrag->mItems) {
        if (HasFlavor(item, kDragFlavorTypeHFS) || HasFlavor(item, kDragFlavorTypePromiseHFS)) {
            list << kUriListMime;
            break;
        }
    }
    return list;
}

bool LDragData::hasFormat(const QString& inMimeType) const { return formats().contains(inMimeType); }

// Needs a drag with at least one item, which Render checks before it calls. A failed fetch gives
// empty bytes, which Render turns into no data.
QByteArray LDragData::FirstItemFlavor(FlavorType inType) const {
    QByteArray bytes;
    if (mDrag->FetchFlavor(mDrag->mItems.front().reference, inType, bytes) != noErr) return {};
    return bytes;
}

// Every file of the drag, promised ones written now; when one cannot be had,
// none is handed over and what was written for it is gone again.
QByteArray LDragData::RenderFileList() const {
    // Qt may ask for the list several times; keeping it stops the sender from writing its promised
    // files again each time.
    if (mFileList) return *mFileList;
    std::vector<std::filesystem::path> files, written;
    std::filesystem::path folder;
    bool complete = true;
    for (const OpaqueDragRef::Item& item : mDrag->mItems) {
        HFSFlavor file;
        // An item with both a real file and a promise gives the real file, and nothing is written
        // for it.
        if (HasFlavor(item, kDragFlavorTypeHFS)) {
            complete = GetHFSFlavorFromDragReference(mDrag, item.reference, &file) == noErr;
        } else if (HasFlavor(item, kDragFlavorTypePromiseHFS)) {
            // The promised files of one drag share a folder, made when the first promise comes up.
            if (folder.empty()) folder = MakeDragFolder();
            FSSpec drop;
            // The order counts: MakeSpec fills the drop folder that ReceivePromisedFile then uses,
            // and each step runs only if the one before it succeeded.
            complete = !folder.empty() && FileSystem::MakeSpec(folder.string(), drop) == noErr &&
                       ReceivePromisedFile(mDrag, item.reference, &file, &drop) == noErr;
            // Only promised files are noted for removal; the real ones belong to the user and must
            // survive a failure.
            if (complete) written.push_back(FileSystem::PathOf(file.fileSpec));
        } else {
            continue;
        }
        if (!complete) break;
        files.push_back(FileSystem::PathOf(file.fileSpec));
    }
    QByteArray list;
    if (complete) {
        for (const auto& path : files)
            list += QUrl::fromLocalFile(QString::fromStdString(path.string())).toEncoded() + "\r\n";
    } else {
        std::error_code ec;
        for (const auto& path : written) std::filesystem::remove(path, ec);
    }
    // A failure is remembered as an empty list, so later requests get no data and do not start the
    // promises over.
    mFileList = list;
    return list;
}

QVariant LDragData::retrieveData(const QString& inMimeType, QMetaType) const {
    if (mKept) {
        for (const auto& [type, data] : *mKept) {
            if (type == inMimeType) return data;
        }
        return {};
    }
    return Render(inMimeType);
}

QVariant LDragData::Render(const QString& inMimeType) const {
    // Checking hasFormat also refuses formats that formats() held back, so a sender-only flavor
    // cannot be had by asking for its mime type directly.
    if (mDrag == nullptr || mDrag->mItems.empty() || !hasFormat(inMimeType)) return {};
    try {
        if (inMimeType == kUriListMime) {
            const QByteArray list = RenderFileList();
            // An invalid QVariant tells Qt there is no data, where an empty byte array would pass
            // for a valid but empty answer.
            return list.isEmpty() ? QVariant() : QVariant(list);
        }
        if (inMimeType == kPngMime) {
            const QByteArray png = PictImages::ToPng(FirstItemFlavor(kScrapFlavorTypePicture));
            return png.isEmpty() ? QVariant() : QVariant(png);
        }
        const OSType type = UScrap::FlavorOf(inMimeType.toStdString());
        const QByteArray bytes = FirstItemFlavor(type);
        if (bytes.isEmpty()) return {};
        if (type == kScrapFlavorTypeText) {
            // Text goes out as a QString, converted from Mac Roman by way of UTF-8; other flavors
            // go out as raw bytes.
            return QString::fromStdString(MacRoman::ToUtf8(std::string(bytes.constData(), std::size_t(bytes.size()))));
        }
        return bytes;
    } catch (...) {
        // Another program asked from inside Qt's drag loop: the sender's drag reports it afterwards.
        if (!mDrag->mPendingException) mDrag->mPendingException = std::current_exception();
        return {};
    }
}

// Adds a flavor to an item, creating the item when its reference is new. Items keep the order in
// which they were first named, and the first one stands for the drag in other programs.
OSErr AddDragItemFlavor(DragRef inDrag, ItemReference inItem, FlavorType inType, const void* inData, Size inSize,
                        FlavorFlags inFlags) {
    if (inDrag == nullptr) return paramErr;
    OpaqueDragRef::Item* item = inDrag->FindItem(inItem);
    if (item == nullptr) {
        inDrag->mItems.push_back(OpaqueDragRef::Item{inItem, {}, {}});
        // The pointer is taken after the insertion, which may have moved the items.
        item = &inDrag->mItems.back();
    }
    if (inDrag->FindFlavor(inItem, inType) != nullptr) return duplicateFlavorErr;
    std::optional<QByteArray> data;
    // Null data makes the flavor a promise that the send procedure fulfils when it is fetched. A
    // non-null pointer with size 0 is stored as real, empty data and never reaches the procedure.
    if (inData != nullptr) data = BytesOf(inData, inSize);
    item->flavors.push_back(OpaqueDragRef::Flavor{inType, inFlags, std::move(data)});
    return noErr;
}

OSErr SetDragItemFlavorData(DragRef inDrag, ItemReference inItem, FlavorType inType, const void* inData, Size inSize,
                            UInt32 inOffset) {
    if (inDrag == nullptr || inSize < 0) return paramErr;
    OpaqueDragRef::Flavor* flavor = inDrag->FindFlavor(inItem, inType);
    if (flavor == nullptr) return badDragFlavorErr;
    QByteArray bytes = flavor->data.value_or(QByteArray());
    // A gap before the offset is filled with zeros: with 4 bytes stored, 3 new bytes at offset 6
    // give 9 bytes, of which bytes 4 and 5 are zero.
    if (bytes.size() < qsizetype(inOffset)) bytes.resize(qsizetype(inOffset), '\0');
    bytes = bytes.left(qsizetype(inOffset)) + BytesOf(inData, inSize);
    flavor->data = bytes;
    return noErr;
}

OSErr AddDragItemFlavorTypePromiseHFS(DragRef inDrag, ItemReference inItem, OSType inFileType, OSType inCreator,
                                      UInt16 inFinderFlags, FlavorType inPromisedFlavor) {
    // Two flavors make one promise: a record that describes the file and names a second flavor,
    // and that second flavor without data. Fetching the second calls the send procedure, which
    // writes the file and supplies its spec.
    const PromiseHFSFlavor promise{inFileType, inCreator, inFinderFlags, inPromisedFlavor};
    if (const OSErr err =
            AddDragItemFlavor(inDrag, inItem, kDragFlavorTypePromiseHFS, &promise, sizeof promise, flavorNotSaved);
        err != noErr) {
        return err;
    }
    return AddDragItemFlavor(inDrag, inItem, inPromisedFlavor, nullptr, 0, flavorNotSaved);
}

OSErr SetDragSendProc(DragRef inDrag, DragSendDataUPP inProc, void* inRefCon) {
    if (inDrag == nullptr) return paramErr;
    inDrag->mSendProc = inProc;
    inDrag->mSendRefCon = inRefCon;
    return noErr;
}

OSErr CountDragItems(DragRef inDrag, UInt16* outCount) {
    if (inDrag == nullptr || outCount == nullptr) return paramErr;
    *outCount = UInt16(inDrag->Source().mItems.size());
    return noErr;
}

OSErr GetDragItemReferenceNumber(DragRef inDrag, UInt16 inIndex, ItemReference* outItem) {
    if (inDrag == nullptr || outItem == nullptr) return paramErr;
    const auto& items = inDrag->Source().mItems;
    // Indexes run from 1 to the number of items, so 0 is refused as well.
    if (inIndex < 1 || inIndex > items.size()) return badDragItemErr;
    *outItem = items[inIndex - 1].reference;
    return noErr;
}

OSErr GetFlavorFlags(DragRef inDrag, ItemReference inItem, FlavorType inType, FlavorFlags* outFlags) {
    if (inDrag == nullptr || outFlags == nullptr) return paramErr;
    const OpaqueDragRef::Flavor* flavor = inDrag->FindFlavor(inItem, inType);
    if (flavor == nullptr) return badDragFlavorErr;
    *outFlags = flavor->flags;
    return noErr;
}

// Finding the size means fetching the data, so this can run the send procedure or convert a
// foreign picture. The result is kept, and a following GetFlavorData does not repeat the work.
OSErr GetFlavorDataSize(DragRef inDrag, ItemReference inItem, FlavorType inType, Size* outSize) {
    if (inDrag == nullptr || outSize == nullptr) return paramErr;
    QByteArray bytes;
    const OSErr err = inDrag->FetchFlavor(inItem, inType, bytes);
    if (err != noErr) return err;
    *outSize = Size(std::min<qsizetype>(bytes.size(), 0x7FFFFFFF));
    return noErr;
}

OSErr GetFlavorData(DragRef inDrag, ItemReference inItem, FlavorType inType, void* outData, Size* ioSize,
                    UInt32 inOffset) {
    if (inDrag == nullptr || ioSize == nullptr || *ioSize < 0) return paramErr;
    QByteArray bytes;
    const OSErr err = inDrag->FetchFlavor(inItem, inType, bytes);
    if (err != noErr) return err;
    // An offset past the end leaves 0 bytes, which is reported through ioSize with noErr. With 10
    // bytes at offset 8 and room for 5, 2 are copied.
    const qsizetype available = std::max<qsizetype>(0, bytes.size() - qsizetype(inOffset));
    const qsizetype count = std::min<qsizetype>(available, *ioSize);
    if (count > 0) std::memcpy(outData, bytes.constData() + inOffset, size_t(count));
    *ioSize = Size(count);
    return noErr;
}

OSErr GetDragAttributes(DragRef inDrag, DragAttributes* outAttributes) {
    if (inDrag == nullptr || outAttributes == nullptr) return paramErr;
    *outAttributes = inDrag->mAttributes;
    return noErr;
}

OSErr GetDragMouse(DragRef inDrag, Point* outMouse, Point* outGlobalPinnedMouse) {
    if (inDrag == nullptr) return paramErr;
    // Both positions are the same stored point, and either may be left out by passing null.
    if (outMouse != nullptr) *outMouse = inDrag->mMouse;
    if (outGlobalPinnedMouse != nullptr) *outGlobalPinnedMouse = inDrag->mMouse;
    return noErr;
}

OSErr SetDropLocation(DragRef inDrag, const FSSpec& inFolder) {
    if (inDrag == nullptr) return paramErr;
    const std::string path = FileSystem::PathOf(inFolder);
    if (path.empty()) return fnfErr;
    // Stored on the drag passed in, not on its source. The send procedure is handed that same drag
    // and can read the folder from it.
    inDrag->mDropLocation = path;
    return noErr;
}

OSErr GetDropLocation(DragRef inDrag, FSSpec* outFolder) {
    if (inDrag == nullptr || outFolder == nullptr) return paramErr;
    // Until a location has been set, the answer is a file-not-found error.
    if (!inDrag->mDropLocation) return fnfErr;
    return FileSystem::MakeSpec(inDrag->mDropLocation->string(), *outFolder);
}

// The name is a Pascal string: a length byte, then that many characters. A four-letter name needs
// the offset of the name plus 5 bytes.
int MinimumBytesForFSSpec(const FSSpec* inSpec) { return int(offsetof(FSSpec, name)) + 1 + inSpec->name[0]; }

// Accepts a record cut off after the last character of the file name, as senders may leave out the
// unused rest of the name field.
OSErr GetHFSFlavorFromDragReference(DragRef inDrag, ItemReference inItem, HFSFlavor* outFile) {
    if (inDrag == nullptr || outFile == nullptr) return paramErr;
    QByteArray bytes;
    const OSErr err = inDrag->FetchFlavor(inItem, kDragFlavorTypeHFS, bytes);
    if (err != noErr) return err;
    constexpr qsizetype kSpecAt = offsetof(HFSFlavor, fileSpec);
    constexpr qsizetype kNameLengthAt = kSpecAt + offsetof(FSSpec, name);
    // The length byte must have arrived before MinimumBytesForFSSpec may rely on it.
    if (bytes.size() <= kNameLengthAt) return cantGetFlavorErr;
    *outFile = HFSFlavor();
    std::memcpy(outFile, bytes.constData(), size_t(std::min<qsizetype>(bytes.size(), sizeof(HFSFlavor))));
    // The name must be complete: a length byte of 10 with only 6 characters behind it is refused.
    if (bytes.size() < kSpecAt + MinimumBytesForFSSpec(&outFile->fileSpec)) return cantGetFlavorErr;
    return noErr;
}

OSErr ReceivePromisedFile(DragRef inDrag, ItemReference inItem, HFSFlavor* outFile, const FSSpec* inDropFolder) {
    if (inDrag == nullptr || outFile == nullptr) return paramErr;
    if (inDropFolder != nullptr) {
        // Set before the fetch below, during which the sender looks up where to write the file.
        if (const OSErr err = SetDropLocation(inDrag, *inDropFolder); err != noErr) return err;
    }
    QByteArray bytes;
    if (const OSErr err = inDrag->FetchFlavor(inItem, kDragFlavorTypePromiseHFS, bytes); err != noErr) return err;
    // Unlike a file spec, the promise record has a fixed size, so any other length is refused
    // before it is copied.
    if (bytes.size() != qsizetype(sizeof(PromiseHFSFlavor))) return cantGetFlavorErr;
    PromiseHFSFlavor promise;
    std::memcpy(&promise, bytes.constData(), sizeof promise);
    // A drop folder and the find-file flavor exclude each other: a promise of that flavor must
    // come without a folder, and any other promise needs one.
    if ((promise.promisedFlavor == kDragPromisedFlavorFindFile) != (inDropFolder == nullptr)) return paramErr;
    // Every request makes the sender write the file anew.
    if (OpaqueDragRef::Flavor* promised = inDrag->FindFlavor(inItem, promise.promisedFlavor)) promised->data.reset();
    if (const OSErr err = inDrag->FetchFlavor(inItem, promise.promisedFlavor, bytes); err != noErr) return err;
    *outFile = HFSFlavor();
    if (bytes.size() <= qsizetype(offsetof(FSSpec, name))) return cantGetFlavorErr;
    // The promised flavor's data is the spec of the written file, which may again end right after
    // the name.
    std::memcpy(&outFile->fileSpec, bytes.constData(), size_t(std::min<qsizetype>(bytes.size(), sizeof(FSSpec))));
    if (bytes.size() < MinimumBytesForFSSpec(&outFile->fileSpec)) return cantGetFlavorErr;
    // The spec says only where the file is; type, creator and Finder flags come from the promise
    // record.
    outFile->fileType = promise.fileType;
    outFile->fileCreator = promise.fileCreator;
    outFile->fdFlags = promise.fdFlags;
    return noErr;
}
