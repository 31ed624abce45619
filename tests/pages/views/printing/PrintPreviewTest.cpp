// The print preview from view resource 2006 over a document of our own,
// answered by a stand-in user who reads the caption and the buttons, presses
// them and types the navigation keys from inside the dialog loop.
#include <algorithm>
#include <functional>

#include "APrintDocument.h"
#include "CCorvanePrintPreviewDialog.h"
#include "CDialog.h"
#include "EventPump.h"
#include "FrameworkMessages.h"
#include "LApplication.h"
#include "LControl.h"
#include "LPeriodical.h"
#include "LWindow.h"
#include "PrintFixture.h"
#include "TextUtils.h"

namespace {

using namespace PrintTest;

// The document the dialog is opened on. It answers from its public members, so a test sets the
// pages simply by filling mPages. It holds plain pointers and owns no page, which means the test
// must keep the pages alive until HandleDialog returns.
class FakeDocument : public APrintDocument {
public:
    explicit FakeDocument(LCommander* super) : mSuper(super) {}
    LPrintSpec& GetPrintSpec() override { return mSpec; }
    std::vector<CPenList*> GetPagesToPrint() override { return mPages; }
    bool TryPageSetup() override { return false; }
    bool AskPagesToPrint(LCommander*) override { return false; }
    // A Pascal string: the first byte, 5, is the length of the five letters after it.
    StringPtr GetPrintTitle(Str255 outTitle) const override {
        PString::Copy(outTitle, reinterpret_cast<ConstStringPtr>("\x05"
                                                                 "Notes"));
        return outTitle;
    }
    LCommander* GetPrintCommander() override { return mSuper; }

    LPrintSpec mSpec;
    std::vector<CPenList*> mPages;
    LCommander* mSuper;
};

// The dialog on screen. The creator registered in SetUp sets it and TearDown clears it. While it
// is null the scripted user waits.
LWindow* sPreview = nullptr;

// Runs one step each few passes of the dialog loop, so that what a step posted is handled before the next.
struct ScriptedUser : LPeriodical {
    // Must be built before HandleDialog is called, because that call returns only when the dialog
    // is done and the steps run from inside it.
    explicit ScriptedUser(std::vector<std::function<void(LWindow&)>> steps) : mSteps(std::move(steps)) {
        StartRepeating();
    }
    void SpendTime(const EventRecord&) override {
        // The order of the tests matters: passes are counted only once the dialog exists and steps
        // remain. The steps then run on passes 3, 6, 9 and so on.
        if (sPreview == nullptr || mNext >= mSteps.size() || ++mPasses % 3 != 0) return;
        // mNext moves on before the step runs, so a step that led to another pass of the loop
        // would not be started twice.
        mSteps[mNext++](*sPreview);
    }
    std::vector<std::function<void(LWindow&)>> mSteps;
    std::size_t mNext = 0;
    int mPasses = 0;
};

// Byte 0 of the Str255 is the length and the text starts at byte 1. An empty caption gives an
// empty string.
std::string Caption(LWindow& dialog) {
    Str255 text;
    dialog.FindPaneByID(FourCC("Pgtx"))->GetDescriptor(text);
    return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

bool Enabled(LWindow& dialog, PaneIDT id) { return dialog.FindPaneByID(id)->IsEnabled(); }

// The pane must exist and be a control, since the cast is not checked.
void Press(LWindow& dialog, PaneIDT id) {
    dynamic_cast<LControl*>(dialog.FindPaneByID(id))->SimulateHotSpotClick(1, 0);
}

// Only posts the key. The dialog sees it when its loop takes the event, so the effect has to be
// looked at in a later step.
void Type(UInt8 key) {
    EventRecord event{};
    event.what = keyDown;
    event.message = key;
    UEventPump::PostRecord(event);
}

class PreviewFixture : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterPrintingClasses();
        // The creator is replaced to get hold of the dialog that HandleDialog builds for itself.
        // It is entered as both pane and commander because it is both.
        URegistrar::RegisterClass(CCorvanePrintPreviewDialog::class_ID, [](LStream* stream) {
            auto* dialog = new CCorvanePrintPreviewDialog(stream);
            sPreview = dialog;
            SReanimated made;
            made.pane = dialog;
            made.commander = dialog;
            return made;
        });
        SetLetterPDF(mDoc.mSpec, mDir.File("unused.pdf"));
    }
    void TearDown() override { sPreview = nullptr; }

    // The application is declared before the document, which takes it as its commander, so it is
    // built first and destroyed last.
    LApplication mApp;
    FakeDocument mDoc{&mApp};
    PDFTest::TempDir mDir;
};

TEST_F(PreviewFixture, WithoutPagesTheCaptionIsEmptyAndNeitherWayLeads) {
    // The starting values are the opposite of what is expected, so the test also fails if the step
    // never ran.
    std::string caption = "unread";
    bool previous = true, next = true;
    ScriptedUser user({[&](LWindow& dialog) {
        caption = Caption(dialog);
        previous = Enabled(dialog, FourCC("Ppag"));
        next = Enabled(dialog, FourCC("Npag"));
        Press(dialog, FourCC("Cncl"));
    }});
    // Cancel ends the dialog with false, OK in the next test with true.
    EXPECT_FALSE(CCorvanePrintPreviewDialog::HandleDialog(&mDoc));
    EXPECT_EQ(caption, "");
    EXPECT_FALSE(previous);
    EXPECT_FALSE(next);
}

TEST_F(PreviewFixture, ButtonsAndKeysWalkThePagesAndPrintEndsIt) {
    auto a = InkedPage("A");
    auto b = InkedPage("B");
    auto c = InkedPage("C");
    mDoc.mPages = {a.get(), b.get(), c.get()};
    std::vector<std::string> seen;
    // Notes one line for each look: the caption, "<" if the previous button is enabled, ">" if the
    // next one is, and the letter of the page shown. The first page of three gives "1 of 3 > A". A
    // sheet without a board view, or with a page not from this test, gives "?".
    const auto look = [&](LWindow& dialog) {
        auto* sheet = dynamic_cast<CCorvanePrintView*>(dialog.FindPaneByID(FourCC("Tvpr")));
        const CPenList* shown = sheet->GetBoardView() != nullptr ? sheet->GetBoardView()->GetPenList() : nullptr;
        seen.push_back(Caption(dialog) + (Enabled(dialog, FourCC("Ppag")) ? " <" : "") +
                       (Enabled(dialog, FourCC("Npag")) ? " >" : "") +
                       (shown == a.get()   ? " A"
                        : shown == b.get() ? " B"
                        : shown == c.get() ? " C"
                                           : " ?"));
    };
    // Looks and actions take turns, so each action has been handled before the next look. Judged
    // by the expected list, 0x1D goes a page forward and 0x1C a page back.
    ScriptedUser user({look, [](LWindow&) { Type(0x01); }, look,  // Home on the first page: nothing
                       [](LWindow& d) { Press(d, FourCC("Npag")); }, look, [](LWindow&) { Type(0x1D); }, look,
                       [](LWindow&) { Type(0x04); }, look,  // End on the last page: nothing
                       [](LWindow&) { Type(0x1C); }, look, [](LWindow&) { Type(0x01); }, look,
                       [](LWindow&) { Type(0x04); }, look, [](LWindow& d) { Press(d, FourCC("OK  ")); }});
    EXPECT_TRUE(CCorvanePrintPreviewDialog::HandleDialog(&mDoc));
    // One entry for each of the eight looks. The repeated entries are the keys that had nowhere to
    // go.
    const std::vector<std::string> expected = {"1 of 3 > A", "1 of 3 > A",   "2 of 3 < > B", "3 of 3 < C",
                                               "3 of 3 < C", "2 of 3 < > B", "1 of 3 > A",   "3 of 3 < C"};
    EXPECT_EQ(seen, expected);
}

}  // namespace

// Measures the letters in the pixels of the window as well as asking for the text size, since a
// size alone does not show what was drawn.
TEST_F(PreviewFixture, TheHeaderOfTheSmallSheetStaysReadable) {
    auto page = InkedPage("The title of the page");
    mDoc.mPages = {page.get()};
    SInt32 textSize = 0;
    int tallest = 0;
    ScriptedUser user({[&](LWindow& dialog) {
                           auto* sheet = dynamic_cast<CCorvanePrintView*>(dialog.FindPaneByID(FourCC("Tvpr")));
                           textSize = sheet->GetTextSize();
                           Rect band;
                           sheet->CalcPortFrameRect(band);
                           // Cuts the sheet's frame down to its header strip, still in port
                           // coordinates, which are then used as pixel positions in the backing
                           // image.
                           band.bottom = SInt16(band.top + sheet->GetHeaderHeight());
                           // Draws what is still waiting to be drawn, so that the image read next
                           // is up to date.
                           dialog.UpdatePort();
                           const QImage& image = dialog.GetBackingImage();
                           // The tallest run of rows with ink: the height of the header's letters.
                           int run = 0;
                           for (int y = band.top; y < band.bottom; ++y) {
                               bool ink = false;
                               // Leaves out the outermost column on each side, so that a line
                               // along the edge of the sheet does not count as ink. The search of
                               // a row ends at its first dark pixel.
                               for (int x = band.left + 1; x < band.right - 1 && !ink; ++x)
                                   ink = qGray(image.pixel(x, y)) < 160;
                               // A row without ink starts the count again. Rows of ink, ink,
                               // blank, ink, ink, ink count 1, 2, 0, 1, 2, 3, so tallest ends at
                               // 3.
                               run = ink ? run + 1 : 0;
                               tallest = std::max(tallest, run);
                           }
                       },
                       [](LWindow& d) { Press(d, FourCC("Cncl")); }});
    CCorvanePrintPreviewDialog::HandleDialog(&mDoc);
    EXPECT_GE(textSize, kPreviewHeaderTextSize) << "not the sheet's 9 points scaled down to a few dots";
    EXPECT_GE(tallest, 6) << "letters, not dots";
}
