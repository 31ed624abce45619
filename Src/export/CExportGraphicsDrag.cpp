// The drags of CExportGraphics: pages dragged out of a view, with the page
// itself under the pointer when only one is dragged.
#include <QImage>

#include "CBoardImage.h"
#include "CExportDragTask.h"
#include "CExportGraphics.h"
#include "CString.h"
#include "Gestalt.h"
#include "LGWorld.h"
#include "PageDragRecord.h"
#include "PaneTypes.h"
#include "ProductCodes.h"
#include "QDGuards.h"
#include "QDPort.h"
#include "StringListIDs.h"

namespace {

constexpr SInt16 kPictLabelIndex = 1;
constexpr SInt16 kGenevaFont = 3;
constexpr SInt16 kDragImageBit = 3;

bool DragImagesArePossible() {
    SInt32 attributes = 0;
    // The constant is a bit number, not a mask: bit 3 is tested as 1 << 3 = 8. A failing Gestalt
    // call counts as no drag images.
    return Gestalt(gestaltDragMgrAttr, &attributes) == noErr && (attributes & (1 << kDragImageBit)) != 0;
}

// The format's name in the corner of the drag image.
std::string LabelOf(const ExporterData& format) {
    // The built-in PICT takes its label from the string list; any other format shows the four
    // characters of its file type.
    if (format.fileType == ExporterData::kPictListType) return CString(STRx_CommandTexts, kPictLabelIndex).GetString();
    std::string label;
    // The highest byte comes first, so 0x4A504547 gives "JPEG".
    for (int shift = 24; shift >= 0; shift -= 8) label += char((format.fileType >> shift) & 0xFF);
    return label;
}

// The page as it will look where it lands: drawn from its thumbnail, framed,
// the format's name in the lower right corner.
QImage MakeDragImage(CBoardImage& image, const Rect& frame, const ExporterData& format) {
    const SInt16 width = SInt16(frame.right - frame.left), height = SInt16(frame.bottom - frame.top);
    // An empty or inverted frame yields a null image before any drawing world is made.
    if (width <= 0 || height <= 0) return {};
    const Rect bounds{0, 0, height, width};
    LGWorld world(bounds, 32);
    if (!world.BeginDrawing()) return {};
    {
        // The inner block ends the lifetime of both state guards before EndDrawing, while the
        // world is still being drawn in.
        StColorPenState pen;
        StTextState text;
        image.DrawBoard(0, 0, width, height, nullptr, true);
        ::PenNormal();
        ::FrameRect(&bounds);
        ::TextFont(kGenevaFont);
        ::TextSize(9);
        FontInfo info;
        ::GetFontInfo(&info);
        const std::string label = LabelOf(format);
        const SInt16 labelWidth = ::TextWidth(label.data(), 0, SInt16(label.size()));
        const SInt16 right = SInt16(bounds.right - 2), bottom = SInt16(bounds.bottom - 2);
        // The label sits 2 pixels inside the frame. With height 100, ascent 9, descent 2 and
        // leading 1, bottom is 98, top 86 and the baseline 95.
        const SInt16 top = SInt16(bottom - (info.ascent + info.descent + info.leading));
        ::MoveTo(SInt16(right - labelWidth - 1), SInt16(top + info.ascent));
        ::DrawText(label.data(), 0, SInt16(label.size()));
    }
    world.EndDrawing();
    const QImage* pixels = PixMapImage(world.GetPixMap());
    // The copy is needed because the world, and its pixels with it, ends when this function
    // returns.
    return pixels != nullptr ? pixels->copy() : QImage();
}

}  // namespace

bool CExportGraphics::HandleDrag(LPane* pane, const SMouseDownEvent& mouse, CBoardImage* image, Rect frame,
                                 bool* droppedInTrash) const {
    // The dragged page is the one the image draws, so without it there is no drag and
    // droppedInTrash is left unset.
    if (image == nullptr || image->mPenList == nullptr) return false;
    std::vector<CBoardImage*> images{image};
    std::vector<Rect> frames{frame};
    std::vector<CPenList*> pages{image->mPenList};
    return InternalHandleDrag(pane, mouse, images, frames, pages, droppedInTrash);
}

bool CExportGraphics::InternalHandleDrag(LPane* pane, const SMouseDownEvent& mouse, std::vector<CBoardImage*>& images,
                                         std::vector<Rect>& frames, std::vector<CPenList*>& pages,
                                         bool* droppedInTrash) const {
    // frames[i] is read for each image, so the two lists must be equally long.
    if (pages.empty() || images.size() != frames.size()) return false;
    CExportDragTask task(*this, mouse.macEvent, pane);
    const ExporterData& format = task.GetFormat();
    for (size_t i = 0; i < images.size(); ++i) {
        const auto item = ItemReference(i);
        // Only a promise of the file is added here; the name and the writing wait until a receiver
        // asks.
        AddDragItemFlavorTypePromiseHFS(task.GetDragReference(), item, format.fileType, format.creator, 0,
                                        kDragPromisedFlavor);
        // Null data of size 0 promises a flavor; the send proc set below has to supply it on
        // request.
        task.AddFlavor(item, kScrapFlavorTypePicture, nullptr, 0);
        task.AddFlavor(item, kCorvanePagesFlavor, nullptr, 0);
        task.AddRectDragItem(item, frames[i]);
        // The record holds plain pointers, one of them to the caller's page list. They mean
        // nothing in another process, hence flavorSenderOnly.
        const SPageDragRecord record{pane, images[i], &pages, i == 0};
        task.AddFlavor(item, kPageRecordFlavor, &record, sizeof record, flavorSenderOnly);
    }
    // The task is handed over as a raw pointer, so it must live until DoDrag has returned.
    SetDragSendProc(task.GetDragReference(), LocalDragSendDataProc, &task);
    // Only a single page gets a picture; several are shown by their frames alone.
    if (images.size() == 1 && images[0] != nullptr && DragImagesArePossible()) {
        task.SetDragImage(MakeDragImage(*images[0], frames[0], format), Point{0, 0});
    }
    task.DoDrag();
    // The drop location is known only after DoDrag. The result is true even when nothing was
    // dropped.
    if (droppedInTrash != nullptr) *droppedInTrash = task.DropLocationIsFinderTrash();
    return true;
}
