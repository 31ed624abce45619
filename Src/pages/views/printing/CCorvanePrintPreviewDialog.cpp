/*
 * Runs the print preview as a loop over dialog messages. HandleDialog opens the dialog and a print
 * session, and PreviewRun holds the fetched pages and the current page number while the loop
 * lasts. Buttons and keys lead to the same page change, which refills the sheet and then updates
 * the caption and navigation buttons. Page setup only lays the paper out again, while a new choice
 * of pages fetches the list afresh. Nothing is printed here; the caller learns whether the user
 * asked for it.
 */
#include "CCorvanePrintPreviewDialog.h"

#include <string>
#include <vector>

#include "APrintDocument.h"
#include "CCorvanePaperView.h"
#include "CCorvanePrintView.h"
#include "CDialogHandler.h"
#include "FrameworkMessages.h"
#include "LControl.h"
#include "LException.h"
#include "LPrintSpec.h"
#include "LWindow.h"
#include "ResourceStore.h"
#include "StockPaneIDs.h"
#include "StringListIDs.h"
#include "TextUtils.h"

namespace {

constexpr PaneIDT kPageSetup = FourCC("Pgst");
constexpr PaneIDT kPrintPrefs = FourCC("Prfs");
constexpr PaneIDT kPreviousPage = FourCC("Ppag");
constexpr PaneIDT kNextPage = FourCC("Npag");
constexpr PaneIDT kPageText = FourCC("Pgtx");
constexpr MessageT msg_PrintNow = kPaneID_OKButton;

constexpr UInt8 kLeftArrow = 0x1C;
constexpr UInt8 kRightArrow = 0x1D;
constexpr UInt8 kHome = 0x01;
constexpr UInt8 kEnd = 0x04;

void SetEnabled(LPane* inPane, bool inEnabled) {
    if (inPane == nullptr) return;
    if (inEnabled)
        inPane->Enable();
    else
        inPane->Disable();
}

// The button is shown pressed as the key's answer; its own message would move a second page.
void Flash(LWindow* inDialog, PaneIDT inButton) {
    auto* button = dynamic_cast<LControl*>(inDialog->FindPaneByID(inButton));
    if (button == nullptr) return;
    // Broadcasting must be switched on again afterwards, or later mouse clicks on this button
    // would go unheard.
    button->StopBroadcasting();
    button->SimulateHotSpotClick(10);
    button->StartBroadcasting();
}

// The preview's state while it runs.
class PreviewRun {
public:
    PreviewRun(APrintDocument& doc, CDialogHandler& handler) : mDoc(doc), mHandler(handler) {
        mDialog = handler.GetDialog();
        ThrowIfNil_(mDialog);
        mSheet = dynamic_cast<CCorvanePrintView*>(mDialog->FindPaneByID(CCorvanePrintView::class_ID));
        mPaper = dynamic_cast<CCorvanePaperView*>(mDialog->FindPaneByID(CCorvanePaperView::class_ID));
        ThrowIfNil_(mSheet);
        ThrowIfNil_(mPaper);
        mDoc.GetPrintTitle(mTitle);
        FetchPages();
        // The paper comes before Show because laying it out is what makes the sheet find its board
        // view; until then SetContents has nowhere to put the page.
        mPaper->SetupPaper(&mDoc);
        Show();
    }

    bool Run() {
        for (;;) {
            mDialog->Show();
            const MessageT message = mHandler.DoDialog();
            switch (message) {
                case kNextPage:
                    Go(mPage + 1);
                    break;
                case kPreviousPage:
                    Go(mPage - 1);
                    break;
                case kPageSetup:
                    // The pages stay the same after page setup; only the paper's shape and the
                    // sheet's place on it can differ.
                    if (mDoc.TryPageSetup()) mPaper->SetupPaper(&mDoc);
                    break;
                case kPrintPrefs:
                    if (mDoc.AskPagesToPrint(&mHandler)) {
                        FetchPages();
                        // The new list may be shorter than the old page number, so the number
                        // returns to 1 before Show uses it as an index.
                        mPage = 1;
                        Show();
                    }
                    break;
                case msg_DialogKeyTyped:
                    Key(UInt8(mHandler.GetParam()));
                    break;
                case msg_PrintNow:
                case msg_OK:
                    return true;
                case msg_Cancel:
                    return false;
                default:
                    break;
            }
        }
    }

private:
    void FetchPages() { mPages = mDoc.GetPagesToPrint(); }
    SInt32 Count() const { return SInt32(mPages.size()); }

    // Refuses numbers outside 1 to Count and the page already shown. With no pages the count is 0,
    // so every request is refused, including End's request for page 0.
    void Go(SInt32 inPage) {
        if (inPage < 1 || inPage > Count() || inPage == mPage) return;
        mPage = inPage;
        Show();
    }

    void Key(UInt8 inKey) {
        switch (inKey) {
            case kRightArrow:
                // Checked here as well as in Go, so that the button does not flash when there is
                // no further page.
                if (mPage < Count()) {
                    Flash(mDialog, kNextPage);
                    Go(mPage + 1);
                }
                break;
            case kLeftArrow:
                if (mPage > 1) {
                    Flash(mDialog, kPreviousPage);
                    Go(mPage - 1);
                }
                break;
            case kHome:
                Go(1);
                break;
            case kEnd:
                Go(Count());
                break;
            default:
                break;
        }
    }

    // Relies on mPage lying within the list unless the list is empty. An empty list gives a blank
    // sheet numbered 1 of 1, while the caption receives the real count of 0 and is cleared.
    void Show() {
        CPenList* page = mPages.empty() ? nullptr : mPages[std::size_t(mPage - 1)];
        mSheet->SetContents(mTitle, page, mPage, mPages.empty() ? 1 : Count());
        mSheet->Refresh();
        CCorvanePrintPreviewDialog::SetPageNumberText(mDialog, mPage, Count());
    }

    APrintDocument& mDoc;
    CDialogHandler& mHandler;
    LWindow* mDialog = nullptr;
    CCorvanePrintView* mSheet = nullptr;
    CCorvanePaperView* mPaper = nullptr;
    std::vector<CPenList*> mPages;
    SInt32 mPage = 1;
    // The sheet keeps a pointer to this buffer, not a copy, so it must stay in place while the
    // dialog can draw.
    Str255 mTitle = {0};
};

}  // namespace

void CCorvanePrintPreviewDialog::SetPageNumberText(LWindow* inDialog, SInt32 inPage, SInt32 inCount) {
    if (inDialog == nullptr) return;
    if (LPane* caption = inDialog->FindPaneByID(kPageText)) {
        Str255 text = {0};
        if (inCount != 0) {
            Str255 of;
            GetIndString(of, STR_PrintTexts, 1);
            PString::Assign(text, std::to_string(inPage) + std::string(PString::View(of)) + std::to_string(inCount));
        }
        caption->SetDescriptor(text);
    }
    // On page 1 of 3 only the next button is enabled, on page 3 only the previous one, and with no
    // pages neither.
    SetEnabled(inDialog->FindPaneByID(kPreviousPage), inCount > 0 && inPage >= 2);
    SetEnabled(inDialog->FindPaneByID(kNextPage), inCount > 0 && inPage < inCount);
}

bool CCorvanePrintPreviewDialog::HandleDialog(APrintDocument* inDoc) {
    ThrowIfNil_(inDoc);
    CDialogHandler handler(kResourceID, inDoc->GetPrintCommander());
    // The session is opened before PreviewRun reads the print settings and stays open until the
    // loop has ended.
    StPrintSession session(inDoc->GetPrintSpec());
    // Registers the characters that Key handles, before the loop starts waiting for messages.
    for (UInt8 key : {kLeftArrow, kRightArrow, kHome, kEnd}) handler.mKeyMessages.push_back(key);
    PreviewRun run(*inDoc, handler);
    return run.Run();
}
