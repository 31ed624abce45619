// The document's printing: the print dialog with the choice of pages added
// to it, printing without a dialog, page setup, the print preview, and the
// print record that travels between the preferences, the document and its file.
#include <memory>
#include <string>

#include "ALiveBoard.h"
#include "AlertIDs.h"
#include "AlertSink.h"
#include "CCorvaneDoc.h"
#include "CCorvanePrintPreviewDialog.h"
#include "CCorvanePrintout.h"
#include "CCorvaneSettings.h"
#include "CErr.h"
#include "CFullBoardScreen.h"
#include "CPenList.h"
#include "CPrintSettingsDialog.h"
#include "CWindow.h"
#include "DialogUtilities.h"
#include "LException.h"
#include "LPrintSpec.h"
#include "ResourceStore.h"
#include "StWatchCursor.h"
#include "StringListIDs.h"
#include "UDesktop.h"
#include "UPrinting.h"

namespace {

// Joins two numbers into one SInt32, 1007 in the upper 16 bits and 5 in the lower;
// HandlePrintError hands it to CErr beside the error code.
constexpr SInt32 kPrintingActionText = (SInt32(1007) << 16) | 5;
constexpr SInt16 kPageChoices = 3;
constexpr SInt16 kRadioHeight = 20;
constexpr SInt16 kItemWidth = 300;

// One run of the print dialog: the first appended item and the page choice made there.
struct SPrintDialogRecord {
    // Zero until the dialog's init has run. Dialog items count from 1, so CorvanePrintJobHook can
    // take zero as "nothing appended yet" and ignore the hit.
    SInt16 firstItem = 0;
    // Counts from 1. A value outside 1 to 3 lights no button, and RunPrintDialog then leaves the
    // preference as it was.
    SInt16 pageChoice = 3;
};

// The items of dialog item list 3001: three radio buttons, then a grey frame around them.
std::vector<DialogItem> PageChoiceItems() {
    std::vector<DialogItem> items;
    for (SInt16 i = 0; i < kPageChoices; ++i) {
        DialogItem radio;
        radio.type = ctrlItem + radCtrl;
        // Rect takes top, left, bottom, right. The rows touch: 8 to 28, 28 to 48, 48 to 68. The
        // frame below runs from 4 to 72 and so clears them by 4 above and below.
        radio.rect = Rect{SInt16(8 + i * kRadioHeight), 16, SInt16(8 + (i + 1) * kRadioHeight), kItemWidth};
        radio.text = ResourceStore::GetIndString(STR_PageChoices, SInt16(i + 1));
        items.push_back(std::move(radio));
    }
    // The frame has to come after the radio buttons: the init looks for it three items past the
    // first one appended.
    DialogItem frame;
    frame.type = userItem;
    frame.rect = Rect{4, 8, SInt16(12 + kPageChoices * kRadioHeight), SInt16(kItemWidth + 8)};
    items.push_back(std::move(frame));
    return items;
}

void CorvanePrintDialogInit(SPrintDialogRecord& ioRecord, DialogRef inDialog) {
    // Counted before appending, since the new items are numbered on from the old ones. With 12
    // items in the dialog, firstItem becomes 13, the radio buttons are 13 to 15 and the frame is
    // 16.
    const SInt16 count = CountDITL(inDialog);
    AppendDITL(inDialog, PageChoiceItems(), appendDITLBottom);
    ioRecord.firstItem = SInt16(count + 1);
    DHSetUserFrame(inDialog, SInt16(ioRecord.firstItem + 3), true);
    if (ioRecord.pageChoice >= 1 && ioRecord.pageChoice <= kPageChoices)
        DHSetValue(inDialog, SInt16(ioRecord.firstItem + ioRecord.pageChoice - 1), 1);
}

void CorvanePrintJobHook(SPrintDialogRecord& ioRecord, DialogRef inDialog, SInt16 inItem) {
    if (ioRecord.firstItem == 0) return;
    // Turns the item hit into an offset among the radio buttons; hits on the dialog's other items
    // fall outside 0 to 2 and are left alone. With firstItem 13, a hit on 15 gives 2 and is stored
    // as choice 3.
    const SInt16 k = SInt16(inItem - ioRecord.firstItem);
    if (k < 0 || k >= kPageChoices) return;
    SInt16 current = SInt16(ioRecord.firstItem + ioRecord.pageChoice - 1);
    if (DHRadioSwitch(inDialog, inItem, &current)) ioRecord.pageChoice = SInt16(k + 1);
}

}  // namespace

// Puts the error before the user and returns normally, so the commands that catch an LException
// end here. A missing file has an alert of its own; other codes go through CErr.
void CCorvaneDoc::HandlePrintError(const LException& inError) {
    GetHost().ForceUserInteraction();
    if (inError.GetErrorCode() == fnfErr) {
        StopAlert(ALRT_PrintFileMissing);
        return;
    }
    CErr(SInt32(inError.GetErrorCode()), kPrintingActionText).DisplayError();
}

// Makes the spec on first use, then loads the body's record only when it differs from the one last
// applied. Settings made in the spec since then thus survive repeated calls.
LPrintSpec& CCorvaneDoc::GetPrintSpec() {
    if (!mPrintSpec) mPrintSpec = std::make_unique<LPrintSpec>();
    // A file opened or reverted since brings its own record.
    if (mBody.GetPrintRecord() != mAppliedPrintRecord) {
        mAppliedPrintRecord = mBody.GetPrintRecord();
        mPrintSpec->SetPrintRecord(mAppliedPrintRecord);
    }
    return *mPrintSpec;
}

// Copies the spec's record into the body and notes it as applied. Both must change together:
// otherwise the next GetPrintSpec would see a difference and load the spec again.
void CCorvaneDoc::KeepPrintRecord() {
    mAppliedPrintRecord = GetPrintSpec().GetPrintRecord();
    mBody.SetPrintRecord(mAppliedPrintRecord);
}

void CCorvaneDoc::RememberMyPrintRecord() {
    // An empty record is not passed on, so a document without one leaves the host's last record in
    // place.
    if (!mBody.GetPrintRecord().empty()) GetHost().SetLastPrintRecord(mBody.GetPrintRecord());
}

std::vector<CPenList*> CCorvaneDoc::GetPagesToPrint() {
    return GetSnapSelection(GetHost().GetSettings().mPrint.mPagesToPrint);
}

bool CCorvaneDoc::TryPageSetup() {
    if (!UPrinting::AskPageSetup(GetPrintSpec())) return false;
    // The order matters: RememberMyPrintRecord reads the record from the body, where
    // KeepPrintRecord has just put it. Cancelling returns before either runs.
    KeepPrintRecord();
    RememberMyPrintRecord();
    return true;
}

bool CCorvaneDoc::AskPagesToPrint(LCommander* inSuper) {
    if (!CPrintSettingsDialog::HandleDialog(inSuper, GetHost().GetSettings().mPrint)) return false;
    GetHost().ChangedPreferences();
    return true;
}

void CCorvaneDoc::HandlePageSetup() {
    try {
        // Declared before the deactivator and so destroyed after it: the print session is still
        // open when the desktop comes back.
        StPrintSession session(GetPrintSpec());
        StDesktopDeactivator deactivator;
        TryPageSetup();
    } catch (const LException& error) {
        HandlePrintError(error);
    }
}

void CCorvaneDoc::HandlePrint() { RunPrintDialog(FindDefaultSnapSelection()); }

// The preview showed the pages of the print preferences' choice: the dialog opens on that choice, so that
// unless the user changes it there, what prints is what was previewed.
void CCorvaneDoc::HandlePrintAsPreviewed() { RunPrintDialog(GetHost().GetSettings().mPrint.mPagesToPrint); }

void CCorvaneDoc::RunPrintDialog(SInt32 inPageChoice) {
    try {
        GetHost().ForceUserInteraction();
        SPrintDialogRecord record;
        record.pageChoice = SInt16(inPageChoice);
        LPrintSpec& spec = GetPrintSpec();
        StPrintSession session(spec);
        SPrintDialogHooks hooks;
        // Both hooks hold the local record by reference, so it must outlive the dialog. That is
        // how the button chosen there gets back to this method.
        hooks.init = [&record](DialogRef dialog) { CorvanePrintDialogInit(record, dialog); };
        hooks.itemHit = [&record](DialogRef dialog, SInt16 item) { CorvanePrintJobHook(record, dialog, item); };
        bool accepted = false;
        {
            // The inner block ends the deactivation as soon as the dialog closes, while the
            // session stays open for the printing below.
            StDesktopDeactivator deactivator;
            accepted = UPrinting::AskPrintJob(spec, hooks);
        }
        // The hooks changed only the local record, so cancelling leaves the preferred page choice
        // and the body's record untouched.
        if (!accepted) return;
        // The choice lasts for print one and the preview; the preferences are saved when they next are.
        if (record.pageChoice >= 1 && record.pageChoice <= kPageChoices)
            GetHost().GetSettings().mPrint.mPagesToPrint = record.pageChoice;
        KeepPrintRecord();
        CDoc::DoPrint();
    } catch (const LException& error) {
        HandlePrintError(error);
    }
}

void CCorvaneDoc::HandlePrintOne() { HandlePrintPenList(nullptr); }

void CCorvaneDoc::HandlePrintPenList(CPenList* inPage) {
    try {
        LPrintSpec& spec = GetPrintSpec();
        StPrintSession session(spec);
        // No dialog fills in the job on this path, so its parameters are set here, after the
        // session opens and before anything prints.
        spec.SetPrintJobParams(1, 9999, 1);
        DoCorvanePrint(inPage);
    } catch (const LException& error) {
        HandlePrintError(error);
    }
}

void CCorvaneDoc::DoPrint(CWindow*) { DoCorvanePrint(nullptr); }

// A page passed in prints alone. With null, the pages come from the print preferences, and if that
// choice yields none the live page is used, so GoPrint gets at least one page.
void CCorvaneDoc::DoCorvanePrint(CPenList* inPage) {
    std::vector<CPenList*> pages;
    if (inPage != nullptr) {
        pages.push_back(inPage);
    } else {
        pages = GetPagesToPrint();
        if (pages.empty()) pages.push_back(&LiveBoard().GetLivePage());
    }
    std::unique_ptr<CCorvanePrintout> printout(
        dynamic_cast<CCorvanePrintout*>(LPrintout::CreatePrintout(CCorvanePrintout::kResourceID)));
    // The cast gives null for a printout of another class as well as for none; either way this
    // throws before printing starts.
    ThrowIfNil_(printout);
    StWatchCursor watch;
    if (mWindow != nullptr) mWindow->UpdatePort();
    if (IsFullBoardVisible()) GetFullBoardScreen()->UpdatePort();
    Str255 title;
    GetDescriptor(title);
    printout->GoPrint(title, GetPrintSpec(), pages, true);
}

// An LException is shown to the user and then reported as false.
bool CCorvaneDoc::HandlePrintPreview() {
    try {
        return CCorvanePrintPreviewDialog::HandleDialog(this);
    } catch (const LException& error) {
        HandlePrintError(error);
        return false;
    }
}
