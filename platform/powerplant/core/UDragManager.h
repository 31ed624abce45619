// The drag manager as the framework's drags and drop areas use it: a drag is
// a list of items numbered from 1, each carrying flavours (four-character
// types) whose data is given when the drag starts or made on request by the
// sender's send procedure. A drag of this process travels in Qt as an
// LDragData, and its flavours reach other programs as MIME types through one
// table: the program's own (its page stream) as application/x-<key>-<suffix>,
// 'PICT' as image/x-pict and PNG, 'TEXT' as UTF-8 text, files ('hfs ') and promised files ('phfs') as a
// text/uri-list. Promised files are written on request into a private folder
// of the drag. Sender-only flavours never leave the process: another program
// cannot offer them, since pointers in bytes could be forged. A drag from
// another program is read back through the same table.
#pragma once

#include <QMimeData>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Files.h"
#include "ToolboxTypes.h"
#include "UFlavorTable.h"

using FlavorFlags = UInt32;
using ItemReference = UInt32;
using DragAttributes = UInt32;
using Size = SInt32;

constexpr FlavorFlags flavorSenderOnly = 1;
constexpr FlavorFlags flavorNotSaved = 4;

constexpr DragAttributes kDragHasLeftSenderWindow = 1;
constexpr DragAttributes kDragInsideSenderApplication = 2;
constexpr DragAttributes kDragInsideSenderWindow = 4;

constexpr OSErr badDragItemErr = -1851;
constexpr OSErr duplicateFlavorErr = -1853;

constexpr FlavorType kDragFlavorTypeHFS = FourCC("hfs ");
constexpr FlavorType kDragFlavorTypePromiseHFS = FourCC("phfs");
constexpr FlavorType kDragPromisedFlavor = FourCC("fssP");
constexpr FlavorType kDragPromisedFlavorFindFile = FourCC("rWm1");

#pragma pack(push, 2)
// A promised file: what it will be and the flavour that makes it.
struct PromiseHFSFlavor {
    OSType fileType = 0;
    OSType fileCreator = 0;
    UInt16 fdFlags = 0;
    FlavorType promisedFlavor = 0;
};
#pragma pack(pop)
static_assert(sizeof(PromiseHFSFlavor) == 14);

// A file in a drag.
struct HFSFlavor {
    OSType fileType = 0;
    OSType fileCreator = 0;
    UInt16 fdFlags = 0;
    FSSpec fileSpec;
};

class OpaqueDragRef;
using DragRef = OpaqueDragRef*;
using DragReference = DragRef;

// Supplies a flavour's data on request with SetDragItemFlavorData.
using DragSendDataUPP = OSErr (*)(FlavorType inType, void* inRefCon, ItemReference inItem, DragRef inDrag);

// One drag: the sender's items, or a received drag over Qt's MIME data.
class OpaqueDragRef {
public:
    struct Flavor {
        FlavorType type = 0;
        FlavorFlags flags = 0;
        std::optional<QByteArray> data;  // none: made on request
    };
    struct Item {
        ItemReference reference = 0;
        std::vector<Flavor> flavors;
        Rect bounds{};  // global
    };

    OpaqueDragRef();
    // A received drag: from this process it reads the sender's drag, else the MIME data.
    OpaqueDragRef(const QMimeData& inData, Point inGlobalMouse);
    ~OpaqueDragRef();
    OpaqueDragRef(const OpaqueDragRef&) = delete;
    OpaqueDragRef& operator=(const OpaqueDragRef&) = delete;

    // The drag whose items these are: the sender's for a drag of this process.
    OpaqueDragRef& Source() { return mSender != nullptr ? *mSender : *this; }
    Item* FindItem(ItemReference inItem);
    Flavor* FindFlavor(ItemReference inItem, FlavorType inType);
    // The flavour's data, asking the sender or the MIME data for it; an OS error when there is none.
    OSErr FetchFlavor(ItemReference inItem, FlavorType inType, QByteArray& outData);

    std::vector<Item> mItems;
    DragSendDataUPP mSendProc = nullptr;
    void* mSendRefCon = nullptr;
    std::optional<std::filesystem::path> mDropLocation;  // a folder
    Point mMouse{};                                      // global
    DragAttributes mAttributes = 0;
    const void* mSenderWindow = nullptr;   // the root pane the drag started in
    std::exception_ptr mPendingException;  // raised while another program asked for data

private:
    void ReadForeign(const QMimeData& inData);

    OpaqueDragRef* mSender = nullptr;
    const QMimeData* mForeign = nullptr;
};

// The MIME data of a drag of this process. While the drag runs its data is
// made on request; a program that takes the drop asks for it only after the
// drag has ended here (the drop is sent before its data), and Qt keeps the
// MIME data until that program is done with it, so a drop elsewhere has
// everything made before the drag ends (promised files written) and kept.
class LDragData : public QMimeData {
public:
    explicit LDragData(DragRef inDrag) : mDrag(inDrag) {}
    // The sender's drag; nullptr once the drag has ended.
    DragRef GetDrag() const { return mDrag; }

    // The drag is ending with a drop in another program: makes each type's
    // data and keeps it, then no longer needs the drag.
    void KeepForReceiver();
    // The drag is ending otherwise: nothing is offered any more.
    void Release();

    QStringList formats() const override;
    bool hasFormat(const QString& inMimeType) const override;

protected:
    QVariant retrieveData(const QString& inMimeType, QMetaType inType) const override;

private:
    QByteArray FirstItemFlavor(FlavorType inType) const;
    QByteArray RenderFileList() const;
    QVariant Render(const QString& inMimeType) const;

    DragRef mDrag;
    mutable std::optional<QByteArray> mFileList;
    std::optional<std::vector<std::pair<QString, QVariant>>> mKept;  // once the drag has ended
};

// Sender.
OSErr AddDragItemFlavor(DragRef inDrag, ItemReference inItem, FlavorType inType, const void* inData, Size inSize,
                        FlavorFlags inFlags);
OSErr SetDragItemFlavorData(DragRef inDrag, ItemReference inItem, FlavorType inType, const void* inData, Size inSize,
                            UInt32 inOffset);
OSErr SetDragSendProc(DragRef inDrag, DragSendDataUPP inProc, void* inRefCon);
// Promises a file: the promise record, and the promised flavour left for the send procedure.
OSErr AddDragItemFlavorTypePromiseHFS(DragRef inDrag, ItemReference inItem, OSType inFileType, OSType inCreator,
                                      UInt16 inFinderFlags, FlavorType inPromisedFlavor);

// Receiver.
OSErr CountDragItems(DragRef inDrag, UInt16* outCount);
OSErr GetDragItemReferenceNumber(DragRef inDrag, UInt16 inIndex, ItemReference* outItem);
OSErr GetFlavorFlags(DragRef inDrag, ItemReference inItem, FlavorType inType, FlavorFlags* outFlags);
OSErr GetFlavorDataSize(DragRef inDrag, ItemReference inItem, FlavorType inType, Size* outSize);
// Copies up to *ioSize bytes from inOffset; *ioSize becomes what was copied.
OSErr GetFlavorData(DragRef inDrag, ItemReference inItem, FlavorType inType, void* outData, Size* ioSize,
                    UInt32 inOffset);
OSErr GetDragAttributes(DragRef inDrag, DragAttributes* outAttributes);
OSErr GetDragMouse(DragRef inDrag, Point* outMouse, Point* outGlobalPinnedMouse);
// The folder a promised file is to be written into.
OSErr SetDropLocation(DragRef inDrag, const FSSpec& inFolder);
// fnfErr without a drop location.
OSErr GetDropLocation(DragRef inDrag, FSSpec* outFolder);

// The bytes of an FSSpec that a receiver needs.
int MinimumBytesForFSSpec(const FSSpec* inSpec);
// The item's file; badDragFlavorErr without one, cantGetFlavorErr when it is short.
OSErr GetHFSFlavorFromDragReference(DragRef inDrag, ItemReference inItem, HFSFlavor* outFile);
// Makes the sender write the item's promised file, into inDropFolder when it is given; paramErr when
// a Finder promise comes with a folder or another promise without one.
OSErr ReceivePromisedFile(DragRef inDrag, ItemReference inItem, HFSFlavor* outFile, const FSSpec* inDropFolder);
