/*
 * Answers a drag receiver's request for one flavour of one page item. LocalDragSendDataProc passes
 * the request to the task, whose HandleDragSend reads the page record stored on the item. It then
 * makes page data or a picture in memory, or leaves any other flavour to SendPromisedFile, which
 * writes a file and hands over its FSSpec.
 */
#include "CExportDragTask.h"

#include <system_error>

#include "CBoardImage.h"
#include "CPenList.h"
#include "CPicHandle.h"
#include "FileManager.h"
#include "Files.h"
#include "LException.h"
#include "LHandleStream.h"
#include "PageDragRecord.h"
#include "PageImages.h"
#include "ProductCodes.h"

namespace {

constexpr OSErr kUnnamedFailure = 1;  // a failure that carries no code of its own

OSErr SetBytes(DragRef drag, ItemReference item, FlavorType flavor, const void* bytes, SInt32 size) {
    return SetDragItemFlavorData(drag, item, flavor, bytes, size, 0);
}

}  // namespace

// The owner is kept by reference and used when a file is asked for, so it must outlive the task.
CExportDragTask::CExportDragTask(const CExportGraphics& inOwner, const EventRecord& inEventRecord,
                                 const LPane* inSource)
    : LDragTask(inEventRecord, inSource), mOwner(inOwner), mFormat(inOwner.CurrentDragFormat()) {}

OSErr CExportDragTask::HandleDragSend(FlavorType inFlavor, ItemReference inItem, DragRef inDrag) {
    SPageDragRecord record;
    Size size = sizeof record;
    if (const OSErr err = GetFlavorData(inDrag, inItem, kPageRecordFlavor, &record, &size, 0); err != noErr) {
        return err;
    }
    // The renderer pointer in the record is followed next, so a record of another size is refused
    // first.
    if (size != Size(sizeof record)) return cantGetFlavorErr;
    // A null page is refused on each path separately; the file path checks the drop folder before
    // it.
    CPenList* page = record.renderer != nullptr ? record.renderer->mPenList : nullptr;
    try {
        if (inFlavor == kCorvanePagesFlavor) {
            if (page == nullptr) return memFullErr;
            LHandleStream stream;
            page->StreamOut(stream, false);
            Handle h = stream.GetDataHandle();
            if (h == nullptr) return memFullErr;
            return SetBytes(inDrag, inItem, inFlavor, *h, GetHandleSize(h));
        }
        if (inFlavor == kScrapFlavorTypePicture) {
            if (page == nullptr) return memFullErr;
            CPicRef picture = PageImages::MakeVectorImage(*page);
            if (picture.GetPicHandle() == nullptr || !picture->Load()) return memFullErr;
            SInt32 bytesSize = 0;
            void* bytes = nullptr;
            picture->FreezePtr(&bytesSize, &bytes);
            // The error is kept in a variable so that UnFreeze runs before the return.
            const OSErr err = SetBytes(inDrag, inItem, inFlavor, bytes, bytesSize);
            picture->UnFreeze();
            return err;
        }
    } catch (const LException& e) {
        // A code of 0 would read as noErr, so it is replaced.
        return e.GetErrorCode() != 0 ? OSErr(e.GetErrorCode()) : kUnnamedFailure;
    } catch (...) {
        return memFullErr;
    }
    return SendPromisedFile(inFlavor, inItem, inDrag, page);
}

// Writes the page into the drop folder under the next free name; a file that
// cannot be handed over whole is gone again.
OSErr CExportDragTask::SendPromisedFile(FlavorType inFlavor, ItemReference inItem, DragRef inDrag, CPenList* inPage) {
    FSSpec folderSpec;
    if (const OSErr err = GetDropLocation(inDrag, &folderSpec); err != noErr) return err;
    const std::filesystem::path folder = FileSystem::PathOf(folderSpec);
    std::error_code ec;
    if (folder.empty() || !std::filesystem::is_directory(folder, ec)) return fnfErr;
    if (inPage == nullptr) return memFullErr;
    // Declared outside the try so that the handlers can remove a file already written. It is still
    // empty if the writing itself throws.
    std::filesystem::path file;
    try {
        file = mOwner.WritePromisedFile(inPage, folder, mFormat);
        if (file.empty()) return kUnnamedFailure;
        FSSpec spec;
        OSErr err = FileSystem::MakeSpec(file.string(), spec);
        if (err == noErr) err = SetBytes(inDrag, inItem, inFlavor, &spec, sizeof spec);
        // A failed removal only sets ec; the receiver gets the first error.
        if (err != noErr) std::filesystem::remove(file, ec);
        return err;
    } catch (const LException& e) {
        if (!file.empty()) std::filesystem::remove(file, ec);
        return e.GetErrorCode() != 0 ? OSErr(e.GetErrorCode()) : kUnnamedFailure;
    } catch (...) {
        if (!file.empty()) std::filesystem::remove(file, ec);
        return kUnnamedFailure;
    }
}

OSErr LocalDragSendDataProc(FlavorType inFlavor, void* inRefCon, ItemReference inItem, DragRef inDrag) {
    // The void pointer carries no type: whoever registers this procedure must pass a
    // CExportDragTask.
    auto* task = static_cast<CExportDragTask*>(inRefCon);
    return task != nullptr ? task->HandleDragSend(inFlavor, inItem, inDrag) : paramErr;
}
