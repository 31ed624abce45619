/*
 * Fits the shape of the printer's paper into the view and passes the scaled page rectangle to the
 * sheet inside it. SetupPaper remembers the document so that a resize can repeat the layout.
 */
#include "CCorvanePaperView.h"

#include "APrintDocument.h"
#include "CCorvanePrintView.h"
#include "LPrintSpec.h"
#include "QDGuards.h"

void CCorvanePaperView::SetupPaper(APrintDocument* inDoc) {
    if (inDoc == nullptr) return;
    mDoc = inDoc;
    Refresh();
    LPrintSpec& spec = inDoc->GetPrintSpec();
    Rect page, paper;
    spec.GetPageRect(page);
    spec.GetPaperRect(paper);
    const float paperWidth = float(paper.right - paper.left);
    const float paperHeight = float(paper.bottom - paper.top);
    // An empty paper has no proportions and would divide by zero below, so the old layout stays.
    if (paperWidth <= 0 || paperHeight <= 0) return;
    ResizeImageToFitFrame(double(paperWidth / paperHeight), true, true);
    CenterImageInFrame(true);
    SDimension32 image;
    GetImageSize(image);
    // Paper 612 units wide in an image of 306 pixels gives 0.5, and the sheet is laid out at 36
    // dpi.
    const float scale = float(image.width) / paperWidth;
    // Makes the page relative to the paper's corner: with the paper's left at -18, a page starting
    // at 0 moves to 18.
    OffsetRect(&page, SInt16(-paper.left), SInt16(-paper.top));
    const Rect scaled{SInt16(float(page.top) * scale), SInt16(float(page.left) * scale),
                      SInt16(float(page.bottom) * scale), SInt16(float(page.right) * scale)};
    if (auto* sheet = dynamic_cast<CCorvanePrintView*>(FindPaneByID(CCorvanePrintView::class_ID)))
        sheet->SetPageSize(scaled, scale * 72.0f, kPreviewHeaderTextSize);
    Refresh();
}

void CCorvanePaperView::AdaptToSuperFrameSize(SInt32 inSurrWidthDelta, SInt32 inSurrHeightDelta, Boolean inRefresh) {
    CInsertView::AdaptToSuperFrameSize(inSurrWidthDelta, inSurrHeightDelta, inRefresh);
    SetupPaper(mDoc);
}

void CCorvanePaperView::DrawSelf() {
    StColorPenState pen;
    PenNormal();
    Rect visible;
    GetVisibleImageAsLocalRect(visible);
    RGBForeColor(&QDColors::kBlack);
    FrameRect(&visible);
    InsetRect(&visible, 1, 1);
    RGBForeColor(&QDColors::kWhite);
    PaintRect(&visible);
}
