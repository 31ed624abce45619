// The running program with its document, and a stand-in for the user at the
// print and page setup dialogs: it reads the choice of pages the print
// dialog opens with, clicks one of them, and sends the job to a PDF file or
// a print queue.
#pragma once

#include <QMenu>
#include <QMenuBar>
#include <QPageLayout>
#include <QPrinter>
#include <functional>
#include <optional>
#include <string>

#include "CCorvanePrefs.h"
#include "DocumentCommandFixture.h"
#include "LControl.h"
#include "LMenuBar.h"
#include "LPeriodical.h"
#include "LPrintSpec.h"
#include "LWindow.h"
#include "PDFTestSupport.h"
#include "UPrinting.h"

namespace AppTest {

class FakePrintDialogs : public APrintDialogProvider {
public:
    FakePrintDialogs() { mPrevious = UPrinting::SetProvider(this); }
    ~FakePrintDialogs() override { UPrinting::SetProvider(mPrevious); }
    FakePrintDialogs(const FakePrintDialogs&) = delete;
    FakePrintDialogs& operator=(const FakePrintDialogs&) = delete;

    bool AskPageSetup(LPrintSpec& ioSpec) override {
        ++mPageSetups;
        if (mLandscape) ioSpec.GetPrinter().setPageOrientation(QPageLayout::Landscape);
        return mAccept;
    }
    bool AskPrintJob(LPrintSpec& ioSpec, const SPrintDialogHooks& inHooks) override {
        ++mPrintDialogs;
        DialogRecord dialog;
        inHooks.init(&dialog);
        mOpenedWith = 0;
        for (SInt16 k = 0; k < 3 && 3 < CountDITL(&dialog); ++k) {
            if (dialog.items[std::size_t(k)].value != 0) mOpenedWith = SInt16(k + 1);
        }
        if (mClick != 0) inHooks.itemHit(&dialog, mClick);
        if (!mQueue.empty())
            ioSpec.SetPrinterName(mQueue);
        else
            ioSpec.SetOutputFile(mPDF);
        return mAccept;
    }

    std::string mPDF;
    std::string mQueue;
    SInt16 mClick = 0;  // the appended item clicked (1 to 3 the page choices), 0 none
    bool mAccept = true;
    bool mLandscape = false;
    SInt16 mOpenedWith = -1;
    int mPrintDialogs = 0;
    int mPageSetups = 0;

private:
    APrintDialogProvider* mPrevious = nullptr;
};

// The user at the print preview, once it shows: reads its caption ("1 of 3") and presses one of its
// buttons (Print… by default).
class PreviewUser : public LPeriodical {
public:
    explicit PreviewUser(PaneIDT inButton = FourCC("OK  ")) : mButton(inButton) { StartRepeating(); }
    void SpendTime(const EventRecord&) override {
        for (LWindow* window : LWindow::GetWindowList()) {
            LPane* caption = window->FindPaneByID(FourCC("Pgtx"));
            auto* button = dynamic_cast<LControl*>(window->FindPaneByID(mButton));
            if (caption == nullptr || button == nullptr) continue;
            Str255 text;
            caption->GetDescriptor(text);
            mCaption.assign(reinterpret_cast<const char*>(text + 1), text[0]);
            StopRepeating();
            button->SimulateHotSpotClick(1, 0);
            return;
        }
    }
    std::string mCaption;

private:
    PaneIDT mButton;
};

class PrintingFixture : public DocumentCommandFixture {
protected:
    void SetUp() override {
        DocumentCommandFixture::SetUp();
        // As the run loop makes it before the first window.
        mApp->MakeMenuBar();
        if (LMenuBar* menus = LMenuBar::GetCurrentMenuBar()) menus->InstallIn(mWindow);
        mDialogs.mPDF = mDir.File("printed.pdf");
    }
    // Two snapshots with ink, and ink on the live page.
    void MakePages() {
        DrawDot(Live());
        mDoc->DoSnap();
        DrawDot(Live());
        mDoc->DoSnap();
        ASSERT_EQ(SnapCount(), 2);
    }
    // Chooses the item of the File menu as the user does, and lets the program run the command.
    void ChooseFileMenuItem(const std::string& inText) {
        auto* bar = mWindow->GetWidget()->findChild<QMenuBar*>();
        ASSERT_NE(bar, nullptr);
        QMenu* file = nullptr;
        for (QAction* menu : bar->actions()) {
            if (menu->text().remove(QChar(u'&')) == "File") file = menu->menu();
        }
        ASSERT_NE(file, nullptr);
        QAction* item = nullptr;
        for (QAction* action : file->actions()) {
            if (action->text().section(QChar(u'\t'), 0, 0) == QString::fromStdString(inText)) item = action;
        }
        ASSERT_NE(item, nullptr) << inText;
        LMenuBar::GetCurrentMenuBar()->UpdateMenus();
        ASSERT_TRUE(item->isEnabled()) << inText;
        item->trigger();
        Passes(4);
    }
    int PrintedPages() const {
        const auto result = PDFTest::Run({"qpdf", "--show-npages", mDialogs.mPDF});
        return result.status == 0 ? std::stoi(result.output) : 0;
    }
    SInt32& PagesToPrint() { return mApp->GetCorvanePrefs()->mSettings.mPrint.mPagesToPrint; }

    PDFTest::TempDir mDir;
    FakePrintDialogs mDialogs;
};

}  // namespace AppTest
