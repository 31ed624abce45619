// The snap list's drop target: where between the thumbnails a drag would land,
// its mark, and the pages, page streams, pictures and image files dropped there.
#include <algorithm>
#include <memory>

#include "CPenList.h"
#include "CPicHandle.h"
#include "CSnapListSlots.h"
#include "CSnapListView.h"
#include "LHandleStream.h"
#include "PaneServices.h"
#include "ProductCodes.h"
#include "SnapMessages.h"
#include "SnapServices.h"

namespace {

// A page read from a dropped page stream (no length word); nullptr when the stream
// is refused: the page's reader checks every count against what remains.
CPenList* ReadDroppedPage(const QByteArray& bytes) {
    if (bytes.isEmpty()) return nullptr;
    Handle h = PageDrag::HandleFrom(bytes);
    if (h == nullptr) return nullptr;
    LHandleStream stream(h);
    // The page is held by a unique_ptr while it is read, so a stream that throws halfway frees the
    // partial page. On success release() passes ownership to the caller.
    auto page = std::make_unique<CPenList>(0, 0);
    try {
        page->StreamIn(stream, false);
    } catch (...) {
        return nullptr;
    }
    return page.release();
}

// A page whose backdrop is the dropped picture; nullptr when the bytes are no picture.
CPenList* PageFromPicture(const QByteArray& bytes) {
    Handle h = PageDrag::PictureHandleFrom(bytes);
    if (h == nullptr) return nullptr;
    return new CPenList(CPicRef(new CPicHandle(h, true, true, false)));
}

}  // namespace

// Picks the gap nearest the mouse and the bar that marks it. The index runs from 0 to n, where n
// means after the last thumbnail; an empty list gives index 0 and marks its whole frame.
CSnapListView::SDropPosition CSnapListView::GetDropPosition(Point inLocal) const {
    const SInt32 n = CountSnaps();
    SDropPosition result{0, Rect{0, 0, 0, 0}};
    if (n == 0) {
        CalcLocalFrameRect(result.mark);
        return result;
    }
    const SInt32 rows = n / mColumns + (n % mColumns != 0 ? 1 : 0);
    SPoint32 image;
    LocalToImagePoint(inLocal, image);
    const SInt32 h = image.h, v = image.v;
    // The marks are worked out in image coordinates, which pass 16 bits in a long list.
    SRect32 imageMark{0, 0, 0, 0};
    if (mColumns == 1) {
        // Adding half a slot, 51, moves the change to the next index to mid-slot: v = 50 gives 0,
        // v = 60 gives 111 / 102 = 1. Index 1 marks the gap above that slot, from v 102 to 112.
        const SInt32 index = std::clamp<SInt32>((v + 51) / kSlotHeight, 0, n);
        const SPoint32 slot = GetThumbLocation(int(index));
        result.index = index;
        imageMark = SRect32{slot.h, slot.v - ThumbSpacing(), slot.h + ThumbWidth(), slot.v};
    } else {
        // Half a slot, 55, is added to round to the nearest gap between columns. With 3 columns, h
        // = 170 gives 225 / 110 = 2 and v = 120 gives row 1, so the index is 5. The column may
        // equal mColumns, the gap after a row's last thumbnail.
        const SInt32 column = std::clamp<SInt32>((h + 55) / kSlotWidth, 0, mColumns);
        const SInt32 row = std::clamp<SInt32>((v - 5) / kSlotHeight, 0, rows);
        SInt32 index = std::max<SInt32>(0, column + row * mColumns);
        // Past the end, the mark goes to the right of the last thumbnail. With 5 pages in 3
        // columns, row 2, column 0 gives 6, which becomes 5, marked from h 220 to 230 beside index
        // 4.
        if (index > n) {
            index = n;
            const SPoint32 lastThumb = GetThumbLocation(int(n - 1));
            const SInt32 right = lastThumb.h + ThumbWidth();
            imageMark = SRect32{right, lastThumb.v, right + ThumbSpacing(), lastThumb.v + ThumbHeight()};
        } else {
            const SInt32 top = 5 + kSlotHeight * row;
            imageMark = SRect32{kSlotWidth * column, top, kSlotWidth * column + ThumbSpacing(), top + ThumbHeight()};
        }
        result.index = index;
    }
    // The mark is drawn in local coordinates.
    Rect local;
    ImageToLocalRect(imageMark, local);
    result.mark = local;
    return result;
}

void CSnapListView::EnterDropArea(const SDropDrag& inDrag, bool) {
    FocusDraw();
    HiliteDropArea(inDrag);
}

void CSnapListView::HiliteDropArea(const SDropDrag& inDrag) {
    const SDropPosition position = GetDropPosition(inDrag.mouseLocal);
    // Index and mark are stored together: ReceiveDragItem inserts at this index, and
    // UnhiliteDropArea toggles this same rectangle to erase the mark, so it must not change while
    // hilited.
    mDropIndex = position.index;
    mDropRect = position.mark;
    FocusDraw();
    ToggleHilite(mDropRect);
    mIsHilited = true;
}

void CSnapListView::UnhiliteDropArea(const SDropDrag&) {
    if (!mIsHilited) return;
    FocusDraw();
    ToggleHilite(mDropRect);
    mIsHilited = false;
}

void CSnapListView::InsideDropArea(const SDropDrag& inDrag) {
    const SDropPosition position = GetDropPosition(inDrag.mouseLocal);
    // The index alone is not enough: with 3 columns, index 3 is both the end of row 0 and the
    // start of row 1, with different marks. When both agree nothing is redrawn, which avoids
    // flicker.
    if (position.index == mDropIndex && ::EqualRect(&position.mark, &mDropRect)) return;
    UnhiliteDropArea(inDrag);
    HiliteDropArea(inDrag);
}

bool CSnapListView::ItemIsAcceptable(const SDropDrag&, const CDropItem& inItem) {
    if (inItem.pageRecord) return inItem.pageRecord->sourcePane != this;
    if (inItem.pageStream || inItem.picture) return true;
    if (inItem.file) return inItem.fileType != kCorvaneDocType;
    return false;
}

// Takes over the page: it goes to the document, or is deleted when there is none.
void CSnapListView::AddPageAtDropIndex(CPenList* inPage) {
    if (mDoc == nullptr) {
        delete inPage;
        return;
    }
    mDoc->AddSnap(inPage, mDropIndex, msg_SnapAdded);
    PaneServices::Of(this).PlayDropSound();
}

void CSnapListView::ReceiveDragItem(const SDropDrag& inDrag, const CDropItem& inItem) {
    // Erases the mark before the pages change. mDropIndex keeps its value and still says where to
    // insert.
    UnhiliteDropArea(inDrag);
    if (inItem.pageRecord) {
        const SPageDragRecord& record = *inItem.pageRecord;
        // The record carries the whole list of pages, so only the first item acts; otherwise each
        // further item would insert the pages again.
        if (!record.firstItem || record.pages == nullptr || mDoc == nullptr) return;
        const std::vector<CPenList*> pages = *record.pages;
        const auto& subs = GetSubPanes();
        // A source pane among this list's own thumbnails means a reorder, so the pages are moved;
        // from elsewhere they are added to this document.
        if (std::find(subs.begin(), subs.end(), record.sourcePane) != subs.end()) {
            mDoc->MoveSnaps(pages, mDropIndex);
        } else {
            mDoc->AddSnaps(pages, mDropIndex, true);
        }
        PaneServices::Of(this).PlayDropSound();
        return;
    }
    if (inItem.pageStream) {
        CPenList* page = ReadDroppedPage(*inItem.pageStream);
        if (page == nullptr) {
            PaneServices::Of(this).Beep();  // a refused page adds nothing and says so
            return;
        }
        AddPageAtDropIndex(page);
        return;
    }
    if (inItem.picture) {
        CPenList* page = PageFromPicture(*inItem.picture);
        if (page == nullptr) {
            PaneServices::Of(this).Beep();
            return;
        }
        AddPageAtDropIndex(page);
        return;
    }
    if (inItem.file) {
        ASnapExport* exporter = PaneServices::Of(this).mExport;
        PicHandle picture = nullptr;
        // A file that cannot be imported, or that yields no picture, is dropped without a beep
        // here, unlike a refused stream or picture.
        if (exporter == nullptr || !exporter->ImportImage(this, *inItem.file, &picture) || picture == nullptr) return;
        AddPageAtDropIndex(new CPenList(CPicRef(new CPicHandle(picture, true, true, false))));
    }
}
