// The document's printing in the running program: File > Print… and its
// choice of pages, print one, page setup and the print record, the print
// settings dialog, and failures shown to the user.
#include <filesystem>

#include "CCorvaneDocApp.h"
#include "CCorvanePrefs.h"
#include "CPrintPrefs.h"
#include "CPrintSettingsDialog.h"
#include "CSnapGroup.h"
#include "CSnapListView.h"
#include "LControl.h"
#include "LPeriodical.h"
#include "LWindow.h"
#include "PrintRecord.h"
#include "PrintingFixture.h"

namespace AppTest {
namespace {

// The tests play the user of the document's print commands. Each one sets the answers in mDialogs
// (accept or cancel, the page button to click, the output file or queue) before it sends a
// command, then looks at the PDF in mDialogs.mPDF, the stored page choice and the alerts shown.
// The page choice is 1 for the selected snapshots, 2 for the live page and 3 for all pages. It
// outlasts a print job, so within a test an earlier print decides what a later print one or
// preview starts from.
constexpr ResIDT ALRT_PrintFileMissing = 1003;

TEST_F(PrintingFixture, FilePrintPrintsTheDocumentsPagesOneASheet) {
    MakePages();
    // Taken after MakePages, so the later comparison is about printing alone, whatever state
    // making the pages left behind.
    const bool modified = mDoc->IsModified();
    mDialogs.mClick = 3;  // all pages
    ChooseFileMenuItem("Print\u2026");
    ASSERT_EQ(mDialogs.mPrintDialogs, 1);
    EXPECT_EQ(PDFTest::Run({"qpdf", "--check", mDialogs.mPDF}).status, 0);
    ASSERT_EQ(PrintedPages(), 3) << "two snapshots and the live page";
    for (int n = 1; n <= 3; ++n) {
        const PDFTest::Raster sheet = PDFTest::RenderPage(mDialogs.mPDF, n);
        unsigned dark = 0;
        // This counts colour bytes, not pixels, so one black pixel adds three. Only zero or more
        // than zero matters: a blank white sheet gives 0 and fails.
        for (unsigned char c : sheet.rgb) dark += c < 100;
        EXPECT_GT(dark, 0u) << "sheet " << n << " has its header and ink";
    }
    EXPECT_EQ(PagesToPrint(), 3);
    EXPECT_EQ(mDoc->IsModified(), modified) << "printing changes nothing of the document";
    EXPECT_EQ(SnapCount(), 2);
}

TEST_F(PrintingFixture, ThePageChoiceOfThePrintDialogDecidesThePagesAndLastsForPrintOne) {
    MakePages();
    struct Case {
        SInt16 click;  // 0: the choice the dialog opens with
        int pages;
        SInt32 stored;
    };
    // Nothing is selected, so the selected snapshots give none and the live page prints.
    const Case cases[] = {{1, 1, 1}, {2, 1, 2}, {3, 3, 3}};
    for (const Case& c : cases) {
        // Without this, a round that printed nothing would count the sheets of the round before.
        std::filesystem::remove(mDialogs.mPDF);
        mDialogs.mClick = c.click;
        mDoc->ProcessCommand(cmd_Print, nullptr);
        // The dialog is compared with the selection, not with the choice stored by the previous
        // round.
        EXPECT_EQ(mDialogs.mOpenedWith, mDoc->FindDefaultSnapSelection()) << "opens on the kind of the selection";
        EXPECT_EQ(PrintedPages(), c.pages) << "choice " << c.click;
        EXPECT_EQ(PagesToPrint(), c.stored) << "choice " << c.click;
    }
    // The loop ended on choice 3, so the live page is chosen once more. Print one would give three
    // sheets if it took all pages, and gives one if it follows this last choice.
    mDialogs.mClick = 2;
    mDoc->ProcessCommand(cmd_Print, nullptr);
    // The file of the dialog's print has to go, or its single sheet would pass for the one that
    // print one makes.
    std::filesystem::remove(mDialogs.mPDF);
    const int dialogs = mDialogs.mPrintDialogs;
    mDoc->ProcessCommand(cmd_PrintOne, nullptr);
    EXPECT_EQ(mDialogs.mPrintDialogs, dialogs) << "print one asks nothing";
    EXPECT_EQ(PrintedPages(), 1) << "the live board, as the last print dialog chose";
}

TEST_F(PrintingFixture, SelectedSnapshotsPrintInTheDocumentsOrderWhateverOrderTheyWereClickedIn) {
    MakePages();
    const std::vector<CPenList*> snaps = mDoc->GetSnapList().GetSnaps();
    snaps[0]->SetTitle(CString("Alpha"));
    snaps[1]->SetTitle(CString("Omega"));
    auto* list = dynamic_cast<CSnapListView*>(mWindow->FindPaneByID(FourCC("ThmL")));
    ASSERT_NE(list, nullptr);
    CSnapGroup* group = list->GetSnapGroup();
    // Starting from an empty group leaves only the two calls below to decide what is selected and
    // in which order.
    group->DeselectAll();
    group->AddToGroup(snaps[1]);  // clicked first
    group->AddToGroup(snaps[0]);
    // Menu commands start at the target commander, so the snapshot group has to be the target
    // before the menu item is chosen.
    LCommander::SwitchTarget(group);
    mDialogs.mClick = 1;  // the selected snapshots
    ChooseFileMenuItem("Print\u2026");
    ASSERT_EQ(PrintedPages(), 2);
    // snaps[0], titled Alpha, was added to the group last but must be on sheet 1. Equal -f and -l
    // limit pdftotext to that one sheet, and the final "-" sends its text to standard output.
    for (const auto& [sheet, title] : {std::pair{1, "Alpha"}, std::pair{2, "Omega"}}) {
        const auto text =
            PDFTest::Run({"pdftotext", "-f", std::to_string(sheet), "-l", std::to_string(sheet), mDialogs.mPDF, "-"});
        EXPECT_NE(text.output.find(title), std::string::npos) << "sheet " << sheet << ": " << text.output;
    }
}

TEST_F(PrintingFixture, ACancelledPrintDialogPrintsNothingAndChangesNothing) {
    MakePages();
    mDialogs.mAccept = false;
    // Choice 2 differs from the 3 expected below, so a choice stored in spite of the cancel would
    // show.
    mDialogs.mClick = 2;
    mDoc->ProcessCommand(cmd_Print, nullptr);
    EXPECT_FALSE(std::filesystem::exists(mDialogs.mPDF));
    EXPECT_EQ(PagesToPrint(), 3);
    EXPECT_TRUE(mAlerts.mShown.empty());
}

TEST_F(PrintingFixture, AJobThatCannotStartIsShownOnceAndLeavesTheDocument) {
    MakePages();
    const bool modified = mDoc->IsModified();
    // The test never creates this folder, so the output file cannot be opened for writing.
    mDialogs.mPDF = mDir.File("missing-folder/printed.pdf");
    mDoc->ProcessCommand(cmd_Print, nullptr);
    ASSERT_EQ(mAlerts.mShown.size(), 1u);
    EXPECT_EQ(mAlerts.mShown[0].alertID, ALRT_PrintFileMissing);
    EXPECT_EQ(mDoc->IsModified(), modified);
    EXPECT_EQ(SnapCount(), 2);

    // A print queue that does not exist fails in the printing system: shown with the printing action.
    mAlerts.mShown.clear();
    // mPDF still names the missing folder. An alert other than ALRT_PrintFileMissing therefore
    // shows that the queue's failure was reported and not the file's.
    mDialogs.mQueue = "corvane-no-such-queue";
    mDoc->ProcessCommand(cmd_Print, nullptr);
    ASSERT_EQ(mAlerts.mShown.size(), 1u);
    EXPECT_NE(mAlerts.mShown[0].alertID, ALRT_PrintFileMissing);
}

TEST_F(PrintingFixture, PageSetupConfirmedBecomesTheRecordNewDocumentsStartWith) {
    ACorvaneDocHost& host = mApp->GetDocumentHost();
    // A copy, so that it still holds the old bytes when the host's record is compared with it
    // after the dialog.
    const std::vector<UInt8> before = host.GetLastPrintRecord();
    mDialogs.mAccept = false;
    // Landscape is set for the cancelled round too, so a record taken over by mistake would differ
    // from the old one.
    mDialogs.mLandscape = true;
    mDoc->ProcessCommand(cmd_PageSetup, nullptr);
    EXPECT_EQ(mDialogs.mPageSetups, 1);
    EXPECT_EQ(host.GetLastPrintRecord(), before) << "a cancelled page setup keeps the last record";

    mDialogs.mAccept = true;
    mDoc->ProcessCommand(cmd_PageSetup, nullptr);
    const auto kept = PrintRecord::Read(host.GetLastPrintRecord());
    // The checks below dereference the result, so a record that cannot be read has to end the test
    // here.
    ASSERT_TRUE(kept.has_value());
    EXPECT_TRUE(kept->landscape);
    EXPECT_EQ(mDoc->GetPrintRecord(), host.GetLastPrintRecord()) << "the document keeps it for its file";
}

TEST_F(PrintingFixture, PrintPreviewConfirmedGoesOnToThePrintDialog) {
    MakePages();
    PreviewUser user;
    mDialogs.mClick = 3;
    ChooseFileMenuItem("Print Preview\u2026");
    EXPECT_EQ(user.mCaption, "1 of 3");
    EXPECT_EQ(mDialogs.mPrintDialogs, 1);
    EXPECT_EQ(PrintedPages(), 3);
}

TEST_F(PrintingFixture, ThePreviewsPrintOpensTheDialogOnThePagesThePreviewShowed) {
    MakePages();
    const std::vector<CPenList*> snaps = mDoc->GetSnapList().GetSnaps();
    auto* list = dynamic_cast<CSnapListView*>(mWindow->FindPaneByID(FourCC("ThmL")));
    ASSERT_NE(list, nullptr);
    CSnapGroup* group = list->GetSnapGroup();
    group->DeselectAll();
    for (CPenList* snap : snaps) group->AddToGroup(snap);
    LCommander::SwitchTarget(group);
    ASSERT_EQ(mDoc->FindDefaultSnapSelection(), 1) << "File > Print\u2026 would open on the selected snapshots";
    struct Case {
        SInt32 previewed;  // the print preferences' choice the preview shows
        const char* caption;
        int pages;
    };
    // Two snapshots are selected, so choice 2 previews the live page alone, choice 3 the snapshots
    // and the live page (2 + 1 = 3), and choice 1 the two snapshots. As the selection alone would
    // open the dialog on 1, it is the rows with 2 and 3 that tell the preview's choice from the
    // default.
    const Case cases[] = {{2, "1 of 1", 1}, {3, "1 of 3", 3}, {1, "1 of 2", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.previewed);
        // Done again in each round, so that every print starts from the same target whatever the
        // previous round's dialogs left.
        LCommander::SwitchTarget(group);
        std::filesystem::remove(mDialogs.mPDF);
        // PagesToPrint returns a reference, so this sets the preference itself before the preview
        // reads it.
        PagesToPrint() = c.previewed;
        PreviewUser user;
        ChooseFileMenuItem("Print Preview\u2026");
        EXPECT_EQ(user.mCaption, c.caption);
        EXPECT_EQ(mDialogs.mOpenedWith, c.previewed);
        EXPECT_EQ(PrintedPages(), c.pages);
        EXPECT_EQ(PagesToPrint(), c.previewed) << "the next preview shows the same pages";
    }
}

TEST_F(PrintingFixture, ThePrintSettingsDialogStoresThePagesOnlyWhenConfirmed) {
    // HandleDialog returns only when the dialog is closed, so the clicks must come from inside its
    // event loop, where SpendTime gets its turns. Each turn looks for a window that contains the
    // pane PiGR and does nothing until there is one. Then it clicks the radio button, unless
    // mRadio is 0, and after it the closing button.
    struct Choose : LPeriodical {
        Choose(PaneIDT radio, PaneIDT button) : mRadio(radio), mButton(button) { StartRepeating(); }
        void SpendTime(const EventRecord&) override {
            for (LWindow* window : LWindow::GetWindowList()) {
                if (window->FindPaneByID(FourCC("PiGR")) == nullptr) continue;
                // Read before any click, since turning on another radio button would turn this one
                // off.
                mShownOn = window->FindPaneByID(FourCC("pAll"))->GetValue() != 0;
                // Stopped before the clicks, so that a further turn during them cannot click
                // again.
                StopRepeating();
                if (mRadio != 0) dynamic_cast<LControl*>(window->FindPaneByID(mRadio))->SimulateHotSpotClick(1, 0);
                dynamic_cast<LControl*>(window->FindPaneByID(mButton))->SimulateHotSpotClick(1, 0);
                return;
            }
        }
        PaneIDT mRadio, mButton;
        bool mShownOn = false;
    };
    CPrintPrefs print;
    {
        // Selecting pSel would store 1, as the second round shows. The 3 left after Cncl proves
        // that the choice was dropped.
        Choose user(FourCC("pSel"), FourCC("Cncl"));
        EXPECT_FALSE(CPrintSettingsDialog::HandleDialog(mDoc, print));
        EXPECT_TRUE(user.mShownOn) << "opened on all pages";
        EXPECT_EQ(print.mPagesToPrint, 3);
    }
    {
        Choose user(FourCC("pSel"), FourCC("OK  "));
        EXPECT_TRUE(CPrintSettingsDialog::HandleDialog(mDoc, print));
        EXPECT_EQ(print.mPagesToPrint, 1);
    }
}

}  // namespace
}  // namespace AppTest
