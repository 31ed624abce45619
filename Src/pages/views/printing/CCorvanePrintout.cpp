/*
 * Prints a list of pages by reusing one sheet view for all of them. GoPrint fixes the resolution,
 * sizes the sheet and starts the job; the job then takes its page count from CountPanels and has
 * PrintPanel fill the sheet before each page is drawn. The progress window exists only during the
 * job, and cancelling it ends the job through an exception.
 */
#include "CCorvanePrintout.h"

#include <algorithm>

#include "CCorvanePrintView.h"
#include "CCursorUtil.h"
#include "CStdProgress.h"
#include "LException.h"
#include "LPrintSpec.h"
#include "MacRoman.h"
#include "ResourceStore.h"
#include "StringListIDs.h"
#include "TextUtils.h"

namespace {
constexpr int kScreenResolution = 72;
}  // namespace

CCorvanePrintout::CCorvanePrintout(LStream* inStream) : LPrintout(inStream) {}

CCorvanePrintout::~CCorvanePrintout() = default;

// PickResolution reports 0 when it finds nothing suitable, which becomes 72 here. The return value
// is the resolution requested.
int SetPrintResolution(LPrintSpec& ioSpec, int inDPI) {
    if (inDPI < 1) inDPI = kScreenResolution;
    (void)ioSpec.SetResolution(inDPI);
    return inDPI;
}

// Takes the highest square resolution within kMaxResolution: 300 by 300, 600 by 1200 and 600 by
// 600 give 600 if the limit allows it. When the printer cannot count its resolutions, only the
// first is asked for and its smaller side used. A failing entry ends the search but keeps the best
// so far.
int CCorvanePrintout::PickResolution(OSStatus inCountStatus, UInt32 inCount, const ResolutionAt& inResolutionAt) {
    int best = 0;
    double h = 0, v = 0;
    if (inCountStatus == kPMNotImplemented) {
        if (inResolutionAt(1, h, v) == noErr) best = int(std::min(h, v));
    } else if (inCountStatus == noErr) {
        for (UInt32 i = 1; i <= inCount; ++i) {
            if (inResolutionAt(i, h, v) != noErr) break;
            if (h == v && h > best && h <= kMaxResolution) best = int(h);
        }
    }
    return best;
}

int CCorvanePrintout::ChooseResolution(LPrintSpec& inSpec) {
    UInt32 count = 0;
    const OSStatus status = inSpec.GetPrinterResolutionCount(count);
    return PickResolution(status, count, [&inSpec](UInt32 i, double& h, double& v) {
        return inSpec.GetIndexedPrinterResolution(i, h, v);
    });
}

void CCorvanePrintout::GoPrint(ConstStringPtr inTitle, LPrintSpec& inSpec, const std::vector<CPenList*>& inPages,
                               bool inHighResolution) {
    mPages = inPages;
    // Set before the page and paper are read, so that the rectangles and the header's text size
    // follow the same resolution.
    const int resolution = SetPrintResolution(inSpec, inHighResolution ? ChooseResolution(inSpec) : kScreenResolution);
    SetPrintSpec(inSpec);
    Rect page, paper;
    inSpec.GetPageRect(page);
    inSpec.GetPaperRect(paper);
    OffsetRect(&page, SInt16(-paper.left), SInt16(-paper.top));
    mPrintView = dynamic_cast<CCorvanePrintView*>(FindPaneByID(CCorvanePrintView::class_ID));
    ThrowIfNil_(mPrintView);
    mPrintView->SetPageSize(page, float(resolution));
    mTitle = inTitle;
    if (inTitle != nullptr) inSpec.SetJobName(MacRoman::ToUtf8(PString::View(inTitle)));
    CCursorUtil::SetTheCursor(0);
    // The total is at least 1, so an empty list does not give the progress bar a zero range.
    mProgress = std::make_unique<CStdProgress>(double(std::max<std::size_t>(1, mPages.size())),
                                               ResourceStore::GetIndString(STR_PrintTexts, 2));
    mProgress->SetMessage(inTitle != nullptr ? std::string(PString::View(inTitle)) : std::string());
    mProgress->AllowCancel(true);
    try {
        DoPrintJob();
    } catch (...) {
        // The window is a member and would outlive a failed or cancelled job, so it is removed
        // before the exception goes on to the caller.
        mProgress.reset();
        throw;
    }
    mProgress.reset();
}

void CCorvanePrintout::CountPanels(UInt32& outHorizPanels, UInt32& outVertPanels) {
    outHorizPanels = 1;
    // One panel per page; an empty list still yields one, for which PrintPanel sets no contents.
    outVertPanels = std::max<UInt32>(1, UInt32(mPages.size()));
}

void CCorvanePrintout::PrintPanel(const PanelSpec& inPanel, RgnHandle inSuperPrintRgn) {
    const SInt32 n = inPanel.pageNumber;
    // Page n starts with n - 1 pages finished, so the first reports 0.
    if (mProgress != nullptr && mProgress->Update(double(n - 1))) Throw_(userCanceledErr);
    if (mPrintView != nullptr && n >= 1 && n <= SInt32(mPages.size()))
        mPrintView->SetContents(mTitle, mPages[std::size_t(n - 1)], n, SInt32(mPages.size()));
    LPrintout::PrintPanel(PanelSpec{n, 1, 1}, inSuperPrintRgn);
}
