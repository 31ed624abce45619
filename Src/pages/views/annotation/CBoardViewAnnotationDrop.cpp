// The board view's drop area: which dragged pages, pictures and image files
// it takes, and turning what is dropped into the page's backdrop.
#include "CBoardView.h"
#include "CBoardViewAnnotation.h"
#include "CPageDragData.h"
#include "CPenList.h"
#include "CPicHandle.h"
#include "LUndoer.h"
#include "PaneServices.h"
#include "ProductCodes.h"
#include "SnapServices.h"

// Decides in one method whether a dragged item may land here and in the other makes the drop an
// undoable backdrop change. The order of the tests matters: a page record settles the answer
// first, so a page dragged from this same view is refused even if it also carries a picture. A
// file is judged by its type alone, and its content is first tried on the drop. Both methods need
// backdrop support.
bool CBoardViewAnnotation::ItemIsAcceptable(const SDropDrag&, const CDropItem& inItem) {
    if (!mView->mCanDrop || !PaneServices::Of(mView).mCapabilities.mBackdropSupport) return false;
    if (inItem.pageRecord) return inItem.pageRecord->sourcePane != mView;
    if (inItem.pageStream && !mView->mCanDropLocal) return false;
    if (inItem.picture) return true;
    if (inItem.file) return inItem.fileType != kCorvaneDocType;
    return false;
}

void CBoardViewAnnotation::ReceiveDragItem(const SDropDrag&, const CDropItem& inItem) {
    if (!PaneServices::Of(mView).mCapabilities.mBackdropSupport) return;
    CPenList* page = mView->GetPenList();
    ASnapDocument* doc = PaneServices::Of(mView).FindOwnerDoc(mView);
    if (page == nullptr || doc == nullptr) return;
    // A picture wins over a file. An empty one falls through, so an item that also holds a file
    // can still give a backdrop.
    if (inItem.picture && !inItem.picture->isEmpty()) {
        Handle picture = PageDrag::PictureHandleFrom(*inItem.picture);
        if (picture == nullptr) return;
        LUndoer::PostActionFrom(
            mView, doc->MakeChangeBackdropAction(page, CPicRef(new CPicHandle(picture, true, true, false))));
        PaneServices::Of(mView).PlayDropSound();
        return;
    }
    if (inItem.file) {
        ASnapExport* exporter = PaneServices::Of(mView).mExport;
        PicHandle picture = nullptr;
        // A null picture after a reported success counts as a failed import, so no action is
        // posted.
        if (exporter == nullptr || !exporter->ImportImage(mView, *inItem.file, &picture) || picture == nullptr) return;
        LUndoer::PostActionFrom(
            mView, doc->MakeChangeBackdropAction(page, CPicRef(new CPicHandle(picture, true, true, false))));
    }
}
