// The classic modal dialog's item accessors and its deferred deletion, and
// the wizard stepping through pages read from view resources: buttons
// shown, titled and enabled per page, steps refused on incomplete pages,
// the window grown to the largest page, and the default group box.
#include <gtest/gtest.h>

#include "CApp.h"
#include "CDefaultGroupView.h"
#include "CDialog.h"
#include "CModalDialog.h"
#include "CMultiPanelView.h"
#include "CWizardHandler.h"
#include "CWizardPanelView.h"
#include "DisplayList.h"
#include "DocumentTestSupport.h"
#include "EventPump.h"
#include "LControl.h"
#include "LEditText.h"
#include "LException.h"
#include "LMultiPanelView.h"
#include "ResourceStore.h"
#include "UReanimator.h"

namespace {

constexpr ResIDT kWizardDialog = 2100;
constexpr ResIDT kSettingsDialog = 2110;
// Pane ID of the view that holds the pages. Its frame is the page area that the fitting test
// measures.
constexpr PaneIDT kPanels = FourCC("Pnls");

// A page that may be marked incomplete, and that records the wizard's calls.
struct TestPage : CWizardPanelView {
    // Registration files the class under this ID, so a view resource that names it is built as a
    // TestPage.
    static constexpr ClassIDT class_ID = FourCC("tPag");
    using CWizardPanelView::CWizardPanelView;
    // Each of these three calls appends one letter, so the string keeps their order as well as
    // their number: "ipu" is a page initialised once, prepared, then left.
    void InitializePanel() override { calls += "i"; }
    void PreparePanel() override { calls += "p"; }
    void UnPreparePanel() override { calls += "u"; }
    bool IsPanelComplete() override { return complete; }
    // The message is changed in place. Anything but "ping" passes through untouched, so the
    // wizard's own messages keep their meaning.
    void Message(long& ioMessage) override {
        if (ioMessage == FourCC("ping")) ioMessage = FourCC("pong");
    }
    bool complete = true;
    std::string calls;
};

struct CountedDialog : CModalDialog {
    using CModalDialog::CModalDialog;
    ~CountedDialog() override { ++sDeleted; }
    bool RespondToOK() override { return sAgree; }
    // Static, so that it can still be read once the dialog is gone. It runs on from test to test,
    // and a test that counts deletions must set it to 0 first.
    static inline int sDeleted = 0;
    static inline bool sAgree = true;
};

class HeadlessApp : public CApp {
public:
    HeadlessApp() : CApp(FourCC("Tvox"), 0, 0.0, "", "", true, false) {}
    void MakeMenuBar() override {}
};

// A Str255 keeps its length in byte 0 and its characters from byte 1, with no terminator needed:
// "Next" is 4, then the four letters.
std::string TitleOf(LPane* inPane) {
    Str255 title;
    inPane->GetDescriptor(title);
    return std::string(reinterpret_cast<char*>(title + 1), title[0]);
}

class WizardDialogs : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite. The classes must be registered before a
    // window is built from a resource that names them.
    static void SetUpTestSuite() {
        TestQtApp();
        URegistrar::RegisterFrameworkClasses();
        TRegistrar<CDialog>::Register();
        TRegistrar<CMultiPanelView>::Register();
        TRegistrar<TestPage>::Register();
        TRegistrar<CDefaultGroupView>::Register();
        // The dialog is both a pane and a commander, so the one new object is handed back through
        // both pointers. Windows made from kSettingsDialog can then be cast to CountedDialog.
        URegistrar::RegisterClass(FourCC("tMdl"), [](LStream* inStream) {
            auto* dialog = new CountedDialog(inStream);
            SReanimated made;
            made.pane = dialog;
            made.commander = dialog;
            return made;
        });
    }
    void SetUp() override {
        UViewResources::SetFolder(DIALOG_VIEWS);
        ResourceStore::SetRoot(CORVANE_SOURCE_DIR "/Resources");
        // A Rect lists top, left, bottom, right, so this display is 1920 wide and 1080 high.
        mDisplays.AddDisplay(Rect{0, 0, 1080, 1920}, true);
    }
    // Both settings are static and outlive the fixture, so they are put back before another test
    // runs.
    void TearDown() override {
        ResourceStore::SetRoot("");
        UViewResources::SetFolder("");
    }
    FakeDisplayList mDisplays;
};

// The wizard of three pages: two test pages and a plain view larger than the page area.
struct Wizard : CWizardHandler {
    // inFit is passed for both of the last two flags, so a test turns them on or off together.
    Wizard(LCommander* inSuper, bool inFit)
        : CWizardHandler(inSuper, LStr255("Set Up"), {2101, 2102, 2103}, kWizardDialog, kPanels, inFit, inFit) {}
    LControl& Button(PaneIDT inID) const { return dynamic_cast<LControl&>(*GetDialog()->FindPaneByID(inID)); }
    // Counts from 0. Only pages 0 and 1 are TestPages; asking for page 2, the plain view, throws
    // std::bad_cast.
    TestPage& Page(int inIndex) const { return dynamic_cast<TestPage&>(*GetNthView(inIndex)); }
    // Presses a button and runs passes until one answers something.
    MessageT Press(PaneIDT inID) {
        // The click's result is not returned here: it reaches the caller as the answer of
        // DoDialog, which is 0 when the step was refused.
        Button(inID).SimulateHotSpotClick(10);
        return DoDialog();
    }
};

}  // namespace

TEST_F(WizardDialogs, ItemAccessorsFindTheirPanesOrThrow) {
    LApplication app;
    auto* dialog = dynamic_cast<CountedDialog*>(LWindow::CreateWindow(kSettingsDialog, &app));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->CountAttachments(), 1) << "an undoer";
    // Written out instead of EXPECT_THROW because the error code is checked as well as the type.
    try {
        dialog->FindPaneByIDOrFail(FourCC("none"));
        ADD_FAILURE() << "a missing pane throws";
    } catch (const LException& e) {
        EXPECT_EQ(e.GetErrorCode(), err_NilPointer);
    }
    EXPECT_THROW(dialog->SetFirstEditField(FourCC("none")), LException);
    dialog->SetFirstEditField(FourCC("name"));
    // The pane and commander bases of one object may lie at different addresses, so the pane is
    // cast across to LCommander before the pointers are compared.
    EXPECT_EQ(dialog->GetLatentSub(), dynamic_cast<LCommander*>(dialog->FindPaneByID(FourCC("name"))));

    char text[64];
    PaneIDT bad = 0;
    dialog->SetCItemText(FourCC("name"), "four");
    // The maximum counts the terminating zero: "four" takes 5 bytes, so 4 is refused and 5
    // accepted. A refusal also stores the field's ID in bad.
    EXPECT_FALSE(dialog->ReadCTextField(FourCC("name"), text, 4, &bad, false)) << "as long as the maximum";
    EXPECT_EQ(bad, PaneIDT(FourCC("name")));
    EXPECT_TRUE(dialog->ReadCTextField(FourCC("name"), text, 5, &bad, false));
    EXPECT_STREQ(text, "four");
    dialog->SetCItemText(FourCC("name"), nullptr);
    // Cleared so that the check below proves this call set it, not the earlier refusal.
    bad = 0;
    EXPECT_FALSE(dialog->ReadCTextField(FourCC("name"), text, 5, &bad, false)) << "empty";
    EXPECT_EQ(bad, PaneIDT(FourCC("name")));
    EXPECT_TRUE(dialog->ReadCTextField(FourCC("name"), text, 5, &bad, true));
    EXPECT_STREQ(text, "");

    dialog->SetFloatItemValue(FourCC("name"), 2.345, 1);
    dialog->GetCItemText(FourCC("name"), text);
    EXPECT_STREQ(text, "2.3");
    // Reading skips the leading blank and stops at the unit, giving 12.5; text with no number in
    // it gives 0.
    dialog->SetCItemText(FourCC("name"), " 12.5 cm");
    EXPECT_DOUBLE_EQ(dialog->GetFloatItemValue(FourCC("name")), 12.5);
    dialog->SetCItemText(FourCC("name"), "cm");
    EXPECT_DOUBLE_EQ(dialog->GetFloatItemValue(FourCC("name")), 0.0);

    Str255 item;
    // Items are matched without regard to case, so this selects the third, "Gamma". A text that
    // matches none leaves the selection alone.
    dialog->SetPopUpString(FourCC("kind"), LStr255("gAMMA"));
    EXPECT_EQ(dialog->GetItemValue(FourCC("kind")), 3);
    dialog->SetPopUpString(FourCC("kind"), LStr255("Delta"));
    EXPECT_EQ(dialog->GetItemValue(FourCC("kind")), 3) << "no item has that text";
    dialog->GetPopUpString(FourCC("kind"), item);
    EXPECT_EQ(LStr255(item).ToString(), "Gamma");

    dialog->SetItemValue(FourCC("chek"), 1);
    EXPECT_EQ(dialog->GetItemValue(FourCC("chek")), 1);
    dialog->ControlEnable(FourCC("chek"), false);
    EXPECT_FALSE(dialog->FindPaneByID(FourCC("chek"))->IsEnabled());
    dialog->ItemShowHide(FourCC("chek"), false);
    EXPECT_FALSE(dialog->FindPaneByID(FourCC("chek"))->IsVisible());
    dialog->SetCItemTextMax(FourCC("name"), "abc", 8);
    EXPECT_EQ(TitleOf(dialog->FindPaneByID(FourCC("name"))), "abc");

    Boolean enabled = false, usesMark = false;
    UInt16 mark = 0;
    dialog->FindCommandStatus(cmd_About, enabled, usesMark, mark, item);
    EXPECT_TRUE(enabled);
    // enabled is still true from the call above, so the dialog must clear it actively for Close.
    dialog->FindCommandStatus(cmd_Close, enabled, usesMark, mark, item);
    EXPECT_FALSE(enabled);
    delete dialog;
}

TEST_F(WizardDialogs, OKHidesTheDialogAndTheNextLoopStepDeletesIt) {
    HeadlessApp app;
    auto* dialog = dynamic_cast<CountedDialog*>(LWindow::CreateWindow(kSettingsDialog, &app));
    ASSERT_NE(dialog, nullptr);
    dialog->Show();
    CountedDialog::sDeleted = 0;
    CountedDialog::sAgree = false;
    dialog->ListenToMessage(msg_ModalOK, nullptr);
    EXPECT_TRUE(dialog->IsVisible()) << "RespondToOK refused";
    CountedDialog::sAgree = true;
    // OK only hides the dialog at this point, so the pointer stays valid for the next check. After
    // ProcessNextEvent it dangles, and only the static count may be read.
    dialog->ListenToMessage(msg_ModalOK, nullptr);
    EXPECT_FALSE(dialog->IsVisible());
    EXPECT_EQ(CountedDialog::sDeleted, 0) << "not from inside its own handling";
    // At rest a loop step sleeps until something comes: an event ends this one.
    UEventPump::PostFrameworkCall([] {});
    app.ProcessNextEvent();
    EXPECT_EQ(CountedDialog::sDeleted, 1);
}

TEST_F(WizardDialogs, ThePagesStepWithButtonsTitledAndShownForEachPage) {
    LApplication app;
    Wizard wizard(&app, false);
    // Show counts pages from 1 while the indexes count from 0, so Show(1) gives index 0.
    wizard.Show(1);
    EXPECT_EQ(TitleOf(wizard.GetDialog()), "Set Up");
    ASSERT_EQ(wizard.GetViewCount(), 3);
    EXPECT_EQ(wizard.GetCurrentIndex(), 0);
    EXPECT_EQ(wizard.Page(0).calls, "ip") << "initialised, then the first page prepared";
    EXPECT_EQ(wizard.Page(1).calls, "i");
    EXPECT_EQ(wizard.Page(0).GetWizard(), &wizard);
    EXPECT_FALSE(wizard.Button(FourCC("Prev")).IsVisible());
    EXPECT_EQ(TitleOf(&wizard.Button(FourCC("Next"))), "Next");
    EXPECT_EQ(wizard.FindPanel(FourCC("pag2")), wizard.GetNthView(1));
    EXPECT_EQ(wizard.GetNthView(3), nullptr);

    wizard.Page(0).complete = false;
    wizard.ResetButtons();
    EXPECT_FALSE(wizard.Button(FourCC("Next")).IsEnabled());
    EXPECT_EQ(wizard.Press(FourCC("Next")), MessageT(0)) << "an incomplete page stays";
    EXPECT_EQ(wizard.GetCurrentIndex(), 0);
    // ResetButtons is not called again, yet the next press goes through: the test need not refresh
    // the buttons for the step to be allowed.
    wizard.Page(0).complete = true;

    EXPECT_EQ(wizard.Press(FourCC("Next")), msg_WizardNext);
    EXPECT_EQ(wizard.GetCurrentIndex(), 1);
    EXPECT_EQ(wizard.Page(0).calls, "ipu");
    EXPECT_EQ(wizard.Page(1).calls, "ip");
    EXPECT_TRUE(wizard.Button(FourCC("Prev")).IsVisible());
    EXPECT_TRUE(wizard.GetNthView(1)->IsVisible());
    EXPECT_FALSE(wizard.GetNthView(0)->IsVisible());

    EXPECT_EQ(wizard.Press(FourCC("Next")), msg_WizardNext);
    EXPECT_EQ(wizard.GetCurrentIndex(), 2);
    EXPECT_EQ(TitleOf(&wizard.Button(FourCC("Next"))), "Finish") << "the last page";
    EXPECT_TRUE(wizard.Button(FourCC("Next")).IsEnabled()) << "a plain view counts as complete";
    // The key follows the button's present title: F for "Finish", N for "Next". HandleButtonKeys
    // only accepts the key; the message comes out of the following DoDialog.
    EXPECT_TRUE(wizard.HandleButtonKeys(true, 'f')) << "Command-F finishes";
    EXPECT_FALSE(wizard.HandleButtonKeys(true, 'n'));
    EXPECT_EQ(wizard.DoDialog(), msg_OK);

    EXPECT_EQ(wizard.Press(FourCC("Prev")), msg_WizardPrevious);
    EXPECT_EQ(wizard.GetCurrentIndex(), 1);
    EXPECT_EQ(TitleOf(&wizard.Button(FourCC("Next"))), "Next");
    EXPECT_TRUE(wizard.HandleButtonKeys(true, 'n'));
    EXPECT_EQ(wizard.DoDialog(), msg_WizardNext);

    // Back from index 2 to index 1, because the message test below needs a TestPage on show and
    // the last page is a plain view.
    wizard.Press(FourCC("Prev"));
    wizard.ListenToMessage(FourCC("ping"), nullptr);
    EXPECT_EQ(wizard.DoDialog(), MessageT(FourCC("pong"))) << "the page may change other messages";

    wizard.SetCancelButtonAsQuit(true);
    EXPECT_EQ(TitleOf(&wizard.Button(FourCC("cncl"))), "Quit");
    EXPECT_TRUE(wizard.HandleButtonKeys(true, 'q'));
    EXPECT_EQ(wizard.DoDialog(), msg_Cancel);
}

TEST_F(WizardDialogs, FittingGrowsTheWindowToTheLargestPageAndCentresThePages) {
    LApplication app;
    Rect before;
    {
        // The inner scope destroys this wizard before the fitted one is made, leaving only its
        // bounds for comparison.
        Wizard plain(&app, false);
        plain.GetDialog()->GetGlobalBounds(before);
    }
    Wizard wizard(&app, true);
    wizard.Show(2);
    EXPECT_EQ(wizard.GetCurrentIndex(), 1) << "shown at the page asked for";
    Rect after;
    wizard.GetDialog()->GetGlobalBounds(after);
    EXPECT_EQ(after.right - after.left, before.right - before.left + 60) << "300 wide, the largest page 360";
    EXPECT_EQ(after.bottom - after.top, before.bottom - before.top + 20);
    // The 60 of extra width is shared equally, 30 to each side. Of the 20 of extra height only 6
    // goes above, so the bottom edge moves down 14.
    EXPECT_EQ(after.left, before.left - 30);
    EXPECT_EQ(after.top, before.top - 6);
    SDimension16 area;
    wizard.GetDialog()->FindPaneByID(kPanels)->GetFrameSize(area);
    EXPECT_EQ(area.width, 360);
    EXPECT_EQ(area.height, 170);
    SPoint32 at;
    wizard.GetNthView(1)->GetFrameLocation(at);
    SPoint32 origin;
    wizard.GetDialog()->FindPaneByID(kPanels)->GetFrameLocation(origin);
    // Centring halves the space left over: (360 - 200) / 2 = 80 across and (170 - 100) / 2 = 35
    // down, measured from the page area's own corner.
    EXPECT_EQ(at.h - origin.h, 80) << "the 200 x 100 page centred in 360 x 170";
    EXPECT_EQ(at.v - origin.v, 35);
    EXPECT_TRUE(wizard.GetNthView(1)->IsVisible());
    EXPECT_FALSE(wizard.GetNthView(0)->IsVisible());
}

TEST_F(WizardDialogs, ADefaultGroupAsksTheWizardForItsButtonOnlyWhileOnDuty) {
    LApplication app;
    Wizard wizard(&app, false);
    wizard.Show(1);
    auto* dialog = dynamic_cast<CDialog*>(wizard.GetDialog());
    auto& group = dynamic_cast<CDefaultGroupView&>(*dialog->FindPaneByID(FourCC("grup")));
    EXPECT_EQ(TitleOf(&group), "Choices");
    // The group has been given no wizard yet, so going off duty must leave the default button as
    // it was.
    group.TakeOffDuty();
    EXPECT_EQ(dialog->GetDefaultButton(), PaneIDT(FourCC("Next"))) << "nothing changed, nothing asked";

    group.SetWizard(&wizard, FourCC("cncl"));
    // Going on duty makes the button named in SetWizard the default; going off duty gives the role
    // back to Next.
    group.PutOnDuty(nullptr);
    EXPECT_EQ(dialog->GetDefaultButton(), PaneIDT(FourCC("cncl")));
    group.TakeOffDuty();
    EXPECT_EQ(dialog->GetDefaultButton(), PaneIDT(FourCC("Next")));

    // Next is the default by now, so a request naming Prev is refused, while -1 is accepted
    // without naming a button.
    EXPECT_FALSE(wizard.RestoreDefaultButton(FourCC("Prev"))) << "not the default button";
    EXPECT_TRUE(wizard.RestoreDefaultButton(-1));
}
