/*
 * Lays out and draws a sheet as a line of header text above a board view. SetPageSize must come
 * first, since it sets the header's height and finds the board view; SetContents then supplies the
 * texts and the page. DrawSelf draws only the header, leaving the page to the board view. The same
 * path serves the printer and the preview, which differ in resolution and least text size.
 */
#include "CCorvanePrintView.h"

#include <algorithm>
#include <string>

#include "CBoardView.h"
#include "CPenList.h"
#include "CString.h"
#include "LStaticText.h"
#include "PageImages.h"
#include "QDGuards.h"
#include "ResourceStore.h"
#include "StringListIDs.h"
#include "TextUtils.h"

namespace {
constexpr double kHeaderPoints = 9.0;
}  // namespace

SInt32 PrintHeaderTextSize(float inDPI) {
    // The scale is single precision as the sheet's numbers are: 300 dpi gives 37, not 38.
    const double x = double(float(inDPI / 72.0f)) * kHeaderPoints;
    // Adding 0.5 before the cut rounds to the nearest size: 72 dpi gives 9.5 and so 9. The floor
    // of 1.5 comes out as 2.
    return SInt32(std::max(x, 1.5) + 0.5);
}

void CCorvanePrintView::SetPageSize(Rect inPage, float inDPI, SInt32 inLeastTextSize) {
    // A preview at 36 dpi computes 5 and is raised to a least size of 9, which makes the header 18
    // high.
    mTextSize = std::max(PrintHeaderTextSize(inDPI), inLeastTextSize);
    mFontNumber = 3;
    mHeaderHeight = 2 * mTextSize;
    const SInt16 width = SInt16(inPage.right - inPage.left - 2);
    const SInt16 height = SInt16(inPage.bottom - inPage.top - 2);
    ResizeFrameTo(width, height, false);
    ResizeImageTo(width, height, false);
    PlaceInSuperImageAt(inPage.left, inPage.top, false);
    mBoardView = dynamic_cast<CBoardView*>(FindPaneByID(CBoardView::class_ID));
    if (mBoardView == nullptr) return;
    // A sheet shorter than its header leaves the board view a height of 0 instead of a negative
    // one.
    mBoardView->ResizeFrameTo(width, SInt16(std::max<SInt32>(0, height - mHeaderHeight)), false);
    mBoardView->PlaceInSuperImageAt(0, mHeaderHeight, false);
    mBoardView->SetWantDocCommands(false);
    // Fitting comes last because it depends on the frame size set above.
    mBoardView->FitToWindow();
}

void CCorvanePrintView::SetContents(ConstStringPtr inTitle, CPenList* inPage, SInt32 inPageNumber, SInt32 inPageCount) {
    mPageNumber = inPageNumber;
    mPageCount = inPageCount;
    mTitle = inTitle;
    Rect band;
    CalcLocalFrameRect(band);
    band.bottom = SInt16(band.top + mHeaderHeight);
    Point topLeft{band.top, band.left}, bottomRight{band.bottom, band.right};
    LocalToPortPoint(topLeft);
    LocalToPortPoint(bottomRight);
    const Rect port{topLeft.v, topLeft.h, bottomRight.v, bottomRight.h};
    // Only the header band is invalidated here, in port coordinates, hence the conversion of both
    // corners.
    InvalPortRect(&port);
    if (mBoardView != nullptr) mBoardView->SetPenList(inPage, false);
}

void CCorvanePrintView::DrawSelf() {
    if (mTitle == nullptr) return;
    StColorPenState pen;
    PenNormal();
    RGBForeColor(&QDColors::kBlack);
    Rect frame;
    CalcLocalFrameRect(frame);
    TextFont(SInt16(mFontNumber));
    TextSize(SInt16(mTextSize));
    FontInfo font;
    GetFontInfo(&font);
    const SInt16 baseline = SInt16(frame.top + font.leading + font.ascent);

    MoveTo(frame.left, baseline);
    DrawString(mTitle);

    Str255 of;
    GetIndString(of, STR_PrintTexts, 1);
    const std::string pageText =
        std::to_string(mPageNumber) + std::string(PString::View(of)) + std::to_string(mPageCount);
    Str255 number;
    PString::Assign(number, pageText);
    MoveTo(SInt16(frame.right - StringWidth(number)), baseline);
    DrawString(number);

    if (mBoardView != nullptr && mBoardView->GetPenList() != nullptr) {
        Str255 title;
        PString::Assign(title, PageImages::GetTitle(*mBoardView->GetPenList()).GetString());
        // Centred on the sheet, and shortened where it would run into the texts beside it.
        const SInt16 gap = SInt16(mTextSize);
        // Half the sheet less the wider side text and a gap: 600 wide with texts of 100 and 60 and
        // a gap of 9 leaves 191, so the centred title may take 382. Negative room is cut to 0
        // below.
        const SInt16 room =
            SInt16((frame.right - frame.left) / 2 - std::max(StringWidth(mTitle), StringWidth(number)) - gap);
        TruncString(SInt16(std::max<SInt32>(0, 2 * room)), title, truncEnd);
        MoveTo(SInt16(frame.left + (frame.right - frame.left - StringWidth(title)) / 2), baseline);
        DrawString(title);
    }
}
