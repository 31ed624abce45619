// The drag of pages out of a view: every page is one item that a folder takes
// as an image file in the drag format (a promised file, written only when the
// receiver asks), a program as a picture, and this program as a page. The
// data of every flavour but the two small records is made on request.
#pragma once

#include "CExportGraphics.h"
#include "LDragTask.h"

class CExportDragTask : public LDragTask {
public:
    // The drag format is fixed for the whole drag, whatever the preferences do meanwhile.
    CExportDragTask(const CExportGraphics& inOwner, const EventRecord& inEventRecord, const LPane* inSource);

    // Supplies a flavour a receiver asked for; an OS error when it cannot be had.
    OSErr HandleDragSend(FlavorType inFlavor, ItemReference inItem, DragRef inDrag);

    const ExporterData& GetFormat() const { return mFormat; }

private:
    OSErr SendPromisedFile(FlavorType inFlavor, ItemReference inItem, DragRef inDrag, CPenList* inPage);

    const CExportGraphics& mOwner;
    ExporterData mFormat;
};

// The send procedure of every page drag: hands the request to the drag task given as its data.
OSErr LocalDragSendDataProc(FlavorType inFlavor, void* inRefCon, ItemReference inItem, DragRef inDrag);
