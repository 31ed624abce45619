// Every menu command, tray item and D-Bus method of the program as main
// builds it (projector mode and the bus adaptor installed), with a simulated
// board attached: each is enabled in the states it should be, and choosing it
// does what it names. A dialog a command opens is answered by a stand-in user.
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <chrono>
#include <functional>
#include <map>
#include <set>
#include <typeindex>

#include "AdaptorCall.h"
#include "AppCommands.h"
#include "AppTestSupport.h"
#include "CBoardSelectDialog.h"
#include "CBoardView.h"
#include "CCarbonXSerialPort.h"
#include "CCorvaneCommandDoc.h"
#include "CCorvaneDBusAdaptor.h"
#include "CCorvaneDocApp.h"
#include "CCorvaneHelp.h"
#include "CCorvanePrefs.h"
#include "CCorvanePrefsDialog.h"
#include "CCorvanePrintPreviewDialog.h"
#include "CCorvaneTrayMenu.h"
#include "CCorvaneWindow.h"
#include "CFullBoardScreen.h"
#include "CMailSettingsDialog.h"
#include "CPenList.h"
#include "CPenListReplay.h"
#include "CProjectorLink.h"
#include "CPublishDialog.h"
#include "CSnapGroup.h"
#include "CSnapListView.h"
#include "CSplashHandler.h"
#include "CVirtualBoard.h"
#include "CWhiteboard.h"
#include "CWindowHeader.h"
#include "DisplayList.h"
#include "DocumentMessages.h"
#include "EventPump.h"
#include "Files.h"
#include "ImageWriterSettings.h"
#include "LControl.h"
#include "LDialogBox.h"
#include "LMenuBar.h"
#include "LPeriodical.h"
#include "LPrintSpec.h"
#include "PrivateBus.h"
#include "ProjectorTestSupport.h"
#include "RecordingViewer.h"
#include "RunCommand.h"
#include "SnapMessages.h"
#include "SnapServices.h"
#include "TempFolder.h"
#include "TouchBoardSimProcess.h"
#include "UFileDialogs.h"
#include "UFrontProcess.h"
#include "UPrinting.h"
#include "WhiteboardMessages.h"
#include "XvfbServer.h"

namespace {

// Closes every modal dialog as soon as it shows, as a user pressing Escape, and remembers which came
// (and, for the preferences, the panel they opened at).
struct DialogCanceller : LPeriodical {
    // Registering as a repeater here means that dialogs are answered from the construction of the
    // fixture on, so one that comes up during the launch in SetUp is cancelled too and not only
    // those that the rows open.
    DialogCanceller() { StartRepeating(); }
    // A dialog still visible on the next pass is counted again, so mShown can grow by more than
    // one for a single command. That is why the checks ask for more than before and not for
    // exactly one more.
    void SpendTime(const EventRecord&) override {
        for (LWindow* window : LWindow::GetWindowList()) {
            auto* dialog = dynamic_cast<LDialogBox*>(window);
            if (dialog == nullptr || !dialog->IsVisible()) continue;
            ++mShown;
            // typeid of the object, not of the pointer, gives the dialog's own class, which Opens
            // compares exactly. The class and the panel are noted before AttemptClose because the
            // dialog may be gone after it.
            mLast = typeid(*dialog);
            // A dialog without this pane leaves mPrefsPanel as it was, so the value counts only
            // when mLast is the preferences dialog. OpensPreferencesAt checks the class first for
            // that reason. A switch with no current panel gives 0.
            if (auto* panels = dynamic_cast<CPrefsPanelSwitch*>(dialog->FindPaneByID(FourCC("SwCH")))) {
                mPrefsPanel = panels->GetCurrentPanel() != nullptr ? panels->GetCurrentPanel()->GetPaneID() : 0;
            }
            dialog->AttemptClose();
        }
    }
    int mShown = 0;
    // typeid(void) matches no dialog class, so a check made before any dialog came can't succeed
    // by accident.
    std::type_index mLast = typeid(void);
    PaneIDT mPrefsPanel = 0;
};

// The user's side of the file, print and image settings dialogs: each ask is counted and answered
// from what is set (the settings confirmed as they stand).
struct SystemDialogs : NavDialogProvider, APrintDialogProvider, AImageSettingsDialog {
    // Each Set call hands back the provider installed before, which is kept so that the destructor
    // can put it back. Without that, the program would be left asking an object that no longer
    // exists.
    SystemDialogs()
        : mNav(UFileDialogs::SetProvider(this)),
          mPrint(UPrinting::SetProvider(this)),
          mImageSettings(SetImageSettingsDialog(this)) {}
    ~SystemDialogs() override {
        UFileDialogs::SetProvider(mNav);
        UPrinting::SetProvider(mPrint);
        SetImageSettingsDialog(mImageSettings);
    }
    // With mSaveTo empty the answer is Cancel. Otherwise the path is split: mHome / "Lesson.tvfl"
    // gives mHome as the folder and "Lesson.tvfl" as the file name. mSaveTo is not used up by an
    // ask, so a test that wants the next Save dialog cancelled must clear it.
    bool StartPutFile(const NavDialogRequest& inRequest, NavPutFileDone inDone) override {
        ++mPutAsks;
        NavReplyRecord reply;
        NavUserAction action = kNavUserActionCancel;
        if (!mSaveTo.empty()) {
            reply.folderPath = mSaveTo.parent_path().string();
            reply.fileName = QString::fromStdString(mSaveTo.filename().string()).toStdU16String();
            action = kNavUserActionSaveAs;
        }
        // The format is looked up by its description, so "PNG" gives the index at which the
        // program offers it. A name that isn't offered leaves formatIndex at its default.
        for (size_t i = 0; i < inRequest.formats.size(); ++i)
            if (inRequest.formats[i].description == mSaveFormat) reply.formatIndex = i;
        // The answer is posted and not given in place, so the caller gets it as a separate
        // framework call. The lambda copies the reply because the locals here are gone by the time
        // it runs.
        UEventPump::PostFrameworkCall([action, reply, inDone] { inDone(action, reply); });
        return true;
    }
    // A modified document is closed without being written, so a row that closes or quits neither
    // stops at the question nor leaves a file that another check might find.
    bool StartAskSaveChanges(const NavDialogRequest&, NavSaveChangesDone inDone) override {
        ++mSaveChangesAsks;
        UEventPump::PostFrameworkCall([inDone] { inDone(kNavUserActionDontSaveChanges); });
        return true;
    }
    // This one answers at once, unlike the two above. An empty mChoose is a cancelled chooser, so
    // rows that set a path clear it afterwards to get back to cancelling.
    bool ChooseOneFile(OSType, std::string& outPath) override {
        ++mChooseAsks;
        outPath = mChoose;
        return !mChoose.empty();
    }
    // False is a cancelled dialog, so the page setup stays as it was and a test can check only
    // that the question came.
    bool AskPageSetup(LPrintSpec&) override {
        ++mPageSetupAsks;
        return false;
    }
    // Sending the job to a file lets the print row examine the result without a printer. The spec
    // is changed only when the job goes ahead.
    bool AskPrintJob(LPrintSpec& ioSpec, const SPrintDialogHooks&) override {
        ++mPrintAsks;
        if (mPrintTo.empty()) return false;
        ioSpec.SetOutputFile(mPrintTo.string());
        return true;
    }
    // noErr with the settings untouched means that they were confirmed as offered. The format's
    // name is kept so that a test can tell whose settings were asked for.
    OSErr RequestSettings(const std::string& inFormatName, const ImageWriterOptions&, ImageWriterSettings&) override {
        ++mSettingsAsks;
        mSettingsFormat = inFormatName;
        return noErr;
    }
    // The counters are not set back during a test. Rows therefore compare with a value taken just
    // before the command; a test that checks plain numbers relies on the fixture being new for
    // each test.
    int mPutAsks = 0, mSaveChangesAsks = 0, mChooseAsks = 0, mPageSetupAsks = 0, mPrintAsks = 0, mSettingsAsks = 0;
    std::filesystem::path mSaveTo;
    std::string mSaveFormat;  // the format chosen in the Save dialog, by name; empty: as offered
    std::string mSettingsFormat;
    std::filesystem::path mPrintTo;  // a PDF file in place of the printer; empty: the dialog is cancelled
    std::string mChoose;

private:
    NavDialogProvider* mNav;
    APrintDialogProvider* mPrint;
    AImageSettingsDialog* mImageSettings;
};

// RunRows takes a vector of rows by reference, for which this declaration is enough. Its body
// comes after the full struct, because going through the vector needs the complete type.
struct SCommandRow;

// The rows are lambdas outside the class that take the fixture as a parameter, so what they use is
// public and the using lines open up the inherited members. GoogleTest makes a new fixture for
// each test: rows share state within one test, not between tests.
class EveryCommand : public AppTest::AppFixture {
public:
    using AppFixture::Idle;
    using AppFixture::mAlerts;
    using AppFixture::mApp;
    using AppFixture::mHome;
    using AppFixture::RunUntil;
    // The order matters: the environment and the screen come before the base SetUp, the tray
    // setting and the board's port before Make builds the program, and the projector and the bus
    // adaptor before the launch. A failed ASSERT leaves SetUp early and skips the test body, but
    // TearDown still runs, so it has to cope with members that were not made yet.
    void SetUp() override {
        mUseFakeClock = false;  // the board's port and the input task run on real time
        // Projector mode posts the pointer through an X server: a private one, the display list its screen.
        mX = std::make_unique<XvfbServer>("1024x768");
        // DISPLAY is replaced even when it is already set, so pointer events go to the private
        // server and not to the desktop of whoever runs the tests. The two Wayland session
        // variables are removed so that code reading them doesn't take this for a Wayland session.
        setenv("DISPLAY", mX->Display().c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("XDG_SESSION_TYPE");
        mDisplays.emplace();
        // Rect takes top, left, bottom, right, so {0, 0, 768, 1024} is 1024 wide and 768 high, the
        // size given to the X server above. Change both together, or pointer positions on the two
        // will no longer agree.
        mScreen = mDisplays->AddDisplay(Rect{0, 0, 768, 1024}, true);
        AppFixture::SetUp();
        // Code that acts only while the program is in front would otherwise depend on what the
        // test machine has in front. TearDown removes the oracle because it is set for the whole
        // process and not for this fixture.
        UFrontProcess::SetOracle([] { return true; });
        mSetup.trayMenu = true;  // offscreen there is no tray: the menu is kept, not shown
        mSim = std::make_unique<TouchBoardSimProcess>();
        CCarbonXSerialPort::SetExtraPortPaths({mSim->PortPath()});
        Make();
        mApp->InstallProjector();  // as main does
        // An empty address means that there is no bus to connect to. The connections and the
        // adaptor then stay null and the bus tests skip, while the menu tests run as usual.
        if (!mBus.Address().isEmpty()) {
            // Server and client are two connections, so a call travels over the bus as one from
            // another program would. Qt keeps both under these names, and TearDown needs the same
            // names to close them.
            mServer = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(mBus.Address(), "corvane-app"));
            mClient =
                std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(mBus.Address(), "corvane-client"));
            mAdaptor = std::make_unique<CCorvaneDBusAdaptor>(*mApp, *mServer);
            mAdaptor->Register(false);
        }
        ASSERT_TRUE(mApp->ReadyToRun());
        // What the run loop and main's first posted call do: the menu bar, the services, the launch.
        mApp->MakeMenuBar();
        mApp->Initialize();
        bool launched = false;
        // The launch runs as a framework call, and the flag tells when it is over. Capturing the
        // flag by reference works because this function waits for it before going on.
        UEventPump::PostFrameworkCall([&] {
            mApp->HandleAppleEvent(ae_OpenApplication);
            launched = true;
        });
        ASSERT_TRUE(RunUntil([&] { return launched; }, std::chrono::seconds(20)));
        Idle();
        mSim->Send("wait GP5");
        // The simulator is a process of its own, so the board is adopted some time after the
        // launch and in real time. Rows that draw need it, and 2 is also the status that the
        // Configure Board row expects to find kept.
        ASSERT_TRUE(RunUntil([&] { return mApp->GetBoardStatus() == 2; }, std::chrono::seconds(20)))
            << "the simulated board was not adopted";
        AppTest::KeepWholeBoardCalibration(*mApp, mScreen);
        // mDoc and mWindow are set here once and are not updated by themselves. A row that
        // reverts, creates or opens a document must call FollowFrontDocument before it uses them.
        mDoc = dynamic_cast<CCorvaneCommandDoc*>(CCorvaneDoc::FindFrontDoc());
        ASSERT_NE(mDoc, nullptr);
        mWindow = dynamic_cast<CCorvaneWindow*>(mDoc->GetDocWindow());
        ASSERT_NE(mWindow, nullptr);
        ASSERT_NE(LMenuBar::GetCurrentMenuBar(), nullptr);
    }
    // The modifiers are cleared first because the event pump keeps them for the whole process and
    // a failed row may leave Shift held. The adaptor goes before the program and the connection it
    // was built on. The program is taken down while the simulator and the X server still run,
    // since it may use both until its end.
    void TearDown() override {
        UEventPump::NoteModifiers(0);
        mAdaptor.reset();
        if (mServer) QDBusConnection::disconnectFromBus("corvane-app");
        if (mClient) QDBusConnection::disconnectFromBus("corvane-client");
        AppFixture::TearDown();
        mSim.reset();
        CCarbonXSerialPort::SetExtraPortPaths({});
        UFrontProcess::SetOracle(nullptr);
        mDisplays.reset();
        mX.reset();
    }

    // As the menu shows it: the target asked for the status of every item.
    bool MenuEnabled(CommandT command) {
        LMenuBar& bar = *LMenuBar::GetCurrentMenuBar();
        // The item states are those of the last update, so without this call the result would
        // describe the program as it was before the row's arrange step.
        bar.UpdateMenus();
        for (const SMenu& menu : bar.GetMenus()) {
            for (const SMenuItem& item : menu.items) {
                if (item.command == command) return item.enabled;
            }
        }
        // The false returned with this failure could otherwise pass for the right answer in a row
        // that expects a disabled item, so the missing item is reported by itself.
        ADD_FAILURE() << "no menu item for " << command;
        return false;
    }
    // As the user sees it: the item of a window's menu, once that menu has opened.
    bool ShownEnabled(const QString& item) {
        // The item is matched by the start of its text because a shortcut or an ellipsis may
        // follow the name. The first match wins, so the text given must be long enough to tell the
        // item from its neighbours: "Save" also begins "Save As".
        for (QAction* title : mWindow->GetWidget()->findChild<QMenuBar*>()->actions()) {
            QMenu* menu = title->menu();
            for (QAction* action : menu != nullptr ? menu->actions() : QList<QAction*>()) {
                if (!action->text().startsWith(item)) continue;
                // popup returns at once, unlike exec, and lets the menu refresh its items as it
                // opens; the state is read after that. Hiding the menu again makes the next call
                // open it afresh.
                menu->popup(QPoint(0, 0));
                const bool enabled = action->isEnabled();
                menu->hide();
                return enabled;
            }
        }
        ADD_FAILURE() << "no menu item " << item.toStdString();
        return false;
    }
    // A modifier key pressed or let go in the document window, as the window system hands it over: with the
    // modifiers held before it (Qt's event then tells those held after it).
    void ModifierKey(QEvent::Type type, Qt::Key key) {
        // For Shift the press carries no modifier and the release carries ShiftModifier. Just the
        // key's own modifier is filled in, so a test must let go of one modifier before it presses
        // another. sendEvent delivers at once, so the event has been handled on return.
        QKeyEvent event(type, key, type == QEvent::KeyPress ? Qt::NoModifier : Qt::KeyboardModifiers(ModifierOf(key)));
        QCoreApplication::sendEvent(mWindow->GetWidget(), &event);
    }
    // Keys other than Shift and Meta give NoModifier. To use ModifierKey with another modifier,
    // add it here, or its release will look as if the key had not been held.
    static Qt::KeyboardModifier ModifierOf(Qt::Key key) {
        return key == Qt::Key_Shift ? Qt::ShiftModifier : key == Qt::Key_Meta ? Qt::MetaModifier : Qt::NoModifier;
    }
    // As a menu choice arrives: on the target, inside a framework step.
    void Choose(CommandT command) {
        // The target is looked up inside the step, so the command goes to whatever is the target
        // when it runs. A failed ASSERT in the lambda leaves only the lambda: done stays false,
        // and the wait below then fails after 20 seconds. Whether the item is enabled is not asked
        // here; RunRows checks that beforehand.
        bool done = false;
        UEventPump::PostFrameworkCall([&] {
            LCommander* target = LCommander::GetTarget();
            ASSERT_NE(target, nullptr);
            target->ProcessCommand(command);
            done = true;
        });
        ASSERT_TRUE(RunUntil([&] { return done; }, std::chrono::seconds(20))) << "command " << command << " hung";
        Settle();
    }
    // Choose, Ink, ClickHeader and Bus end with this, so that work a step has left for later is
    // done before a row looks at the outcome.
    void Settle() {
        Passes(5);
        Idle();
    }
    // A stroke drawn on the simulated board, once it has reached the live page.
    void Ink() {
        // The size is taken before sending because the simulator answers in its own time. The
        // stroke has three points: starting from 0 pens, the wait ends with at least 3 and the
        // last one up. Waiting for the count alone could let the next command run in the middle of
        // the stroke.
        const size_t before = Live().GetPens().size();
        mSim->Send("stroke 3000,12000 9000,12000 9000,6000");
        ASSERT_TRUE(RunUntil([&] { return Live().GetPens().size() >= before + 3 && !Live().GetPens().back().mPenDown; },
                             std::chrono::seconds(20)))
            << "no ink arrived";
        Settle();
    }
    CPenList& Live() { return mApp->GetWhiteboard()->GetLivePage(); }
    SInt32 Snaps() const { return mDoc->GetSnapList().Count(); }
    // The same object is meant, not equal contents: right after a snapshot both pages may hold the
    // same ink, and comparing the contents couldn't tell them apart.
    bool ShowsLive() { return mWindow->GetMainBoardView()->GetPenList() == &Live(); }
    // This asks the target directly and not the menu bar. 0xFFFF stands for a command that says
    // nothing about marks, which keeps it apart from noMark, the answer of an item that can be
    // marked and isn't.
    UInt16 MenuMark(CommandT command) {
        Boolean enabled = false, usesMark = false;
        UInt16 mark = 0;
        Str255 name = {0};
        LCommander::GetTarget()->ProcessCommandStatus(command, enabled, usesMark, mark, name);
        return usesMark ? mark : UInt16(0xFFFF);
    }
    // The document in front and its window become the ones the rows act on; false when there is none.
    bool FollowFrontDocument() {
        // Both pointers are borrowed, so they are worthless once the document has closed. When
        // there is no front document both become null, and a row must check the result before it
        // uses them.
        mDoc = dynamic_cast<CCorvaneCommandDoc*>(CCorvaneDoc::FindFrontDoc());
        mWindow = mDoc == nullptr ? nullptr : dynamic_cast<CCorvaneWindow*>(mDoc->GetDocWindow());
        return mWindow != nullptr;
    }
    // The descriptor is a Pascal string: the first byte is the length and the text starts at the
    // second. It is the name of mDoc, so call FollowFrontDocument first when another document may
    // have come to the front.
    std::string FrontName() const {
        Str255 name = {0};
        mDoc->GetDescriptor(name);
        return std::string(reinterpret_cast<const char*>(name + 1), name[0]);
    }
    static bool AboutShown() {
        for (LWindow* window : LWindow::GetWindowList()) {
            if (auto* splash = dynamic_cast<CSplashScreen*>(window); splash != nullptr && splash->IsVisible())
                return true;
        }
        return false;
    }
    size_t Documents() const { return LDocument::sDocumentList.size(); }
    // A click on a panel's header bar, as the user gives it.
    void ClickHeader(PaneIDT header) {
        // The click also makes the panel the target, which decides where Select All, the other
        // edit commands and Export go. A failed ASSERT ends only this function; RunRows notices it
        // when the row returns.
        auto* bar = dynamic_cast<CWindowHeader*>(mWindow->FindPaneByID(header));
        ASSERT_NE(bar, nullptr) << "the panel header is not a header bar";
        bar->SimulateHotSpotClick(1, 0);
        Settle();
    }
    CSnapListView& SnapList() { return *dynamic_cast<CSnapListView*>(mWindow->FindPaneByID(FourCC("ThmL"))); }
    size_t Selected() { return SnapList().GetSnapGroup()->GetPages().size(); }
    static bool ClipboardHoldsSnaps() {
        ASnapClipboard* clipboard = SnapServices::GetClipboard();
        return clipboard != nullptr && clipboard->HasVectorData();
    }
    // The files export wrote under a name: the format adds its extension, many pages their numbers.
    size_t ExportedFiles(const std::string& name) const {
        // The name may stand anywhere in the file name, and upper and lower case differ: "Small
        // board" doesn't count as "Board", but "Board in PNG" does. The "Board" export must
        // therefore run before the PNG one, or it would count 2 files instead of 1. Empty files
        // are left out, so a file that was created but not written counts as missing.
        size_t files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(mHome)) {
            const std::string file = entry.path().filename().string();
            if (entry.is_regular_file() && entry.file_size() > 0 && file.find(name) != std::string::npos) ++files;
        }
        return files;
    }
    // Export with a name given: it asks for the file and writes one a page.
    static std::function<void(EveryCommand&, CommandT)> ExportsPages(const char* name, size_t pages) {
        // The lambda keeps the pointer and not a copy of the text, so name must outlive the row
        // tables, as a string literal does. The path is set just for this command and cleared
        // again, so that a later Save dialog is cancelled.
        return [name, pages](EveryCommand& f, CommandT command) {
            const int asked = f.mSystem.mPutAsks;
            f.mSystem.mSaveTo = f.mHome / name;
            f.Choose(command);
            f.mSystem.mSaveTo.clear();
            EXPECT_EQ(f.mSystem.mPutAsks, asked + 1) << "no file asked for";
            EXPECT_EQ(f.ExportedFiles(name), pages);
        };
    }
    bool KeyboardOpen() { return mApp->GetProjectorLink()->GetProjector().IsKeyboardOpen(); }
    // The check of a command that opens a dialog: the one it names came (and was cancelled).
    template <class Dialog>
    static std::function<void(EveryCommand&, CommandT)> Opens() {
        // Choose lets the program run on after the command, which gives the canceller its turn to
        // see the dialog. mLast holds the last dialog that came, so the one named must be the
        // last, and of exactly that class.
        return [](EveryCommand& f, CommandT command) {
            const int before = f.mDialogs.mShown;
            f.Choose(command);
            EXPECT_GT(f.mDialogs.mShown, before) << "no dialog came";
            EXPECT_EQ(f.mDialogs.mLast, std::type_index(typeid(Dialog))) << f.mDialogs.mLast.name();
        };
    }
    // The preferences, opened at a panel.
    static std::function<void(EveryCommand&, CommandT)> OpensPreferencesAt(PaneIDT panel) {
        // Opens runs first so that the panel read below was recorded from this dialog and not left
        // over from an earlier one.
        return [panel](EveryCommand& f, CommandT command) {
            Opens<CCorvanePrefsDialog>()(f, command);
            EXPECT_EQ(f.mDialogs.mPrefsPanel, panel);
        };
    }
    // Runs the rows in order on this one program; each row's state builds on the rows before.
    void RunRows(const std::vector<SCommandRow>& rows);

    // Calls the method on the bus and runs framework steps until the answer comes.
    QDBusMessage Call(const QString& method, const QVariantList& args = {}) {
        // Both connections must exist, so a test that gets here first skips itself when mServer is
        // null.
        return AppTest::CallAdaptor(*mApp, *mServer, *mClient, method, args);
    }

    std::unique_ptr<XvfbServer> mX;
    std::optional<FakeDisplayList> mDisplays;
    GDHandle mScreen = nullptr;
    std::unique_ptr<TouchBoardSimProcess> mSim;
    AppTest::PrivateBus mBus;
    // The connections and the adaptor stay null when there is no bus; the tests use mServer and
    // mAdaptor to decide whether to skip.
    std::unique_ptr<QDBusConnection> mServer;
    std::unique_ptr<QDBusConnection> mClient;
    std::unique_ptr<CCorvaneDBusAdaptor> mAdaptor;
    CCorvaneCommandDoc* mDoc = nullptr;
    CCorvaneWindow* mWindow = nullptr;
    DialogCanceller mDialogs;
    SystemDialogs mSystem;
    // The help rows and the F1 test count what was opened from zero, so nothing in a test may open
    // help before them.
    AppTest::RecordingViewer mHelp;
};

// One menu command in one state: how to reach the state, whether the item is enabled there, and, when it
// is, what choosing it must have done (the check chooses it itself, so that it can compare before and after).
struct SCommandRow {
    CommandT command;
    // This text only labels a failure. The state itself comes from the rows before and from
    // arrange, so nothing notices when the text and the real state differ.
    const char* state;
    std::function<void(EveryCommand&)> arrange;
    bool enabled;
    // Null in the rows that expect a disabled item, since RunRows doesn't choose those.
    std::function<void(EveryCommand&, CommandT)> effect;
};

}  // namespace

// An ASSERT inside a row leaves only the row's lambda, so HasFatalFailure is asked after both
// steps: going on from a half-reached state would bring misleading failures in the rows that
// follow. A failed EXPECT doesn't stop the run. The fatal state belongs to the whole test, so a
// later RunRows call in the same test also stops at its first row.
void EveryCommand::RunRows(const std::vector<SCommandRow>& rows) {
    for (const SCommandRow& row : rows) {
        SCOPED_TRACE(testing::Message() << "command " << row.command << ", " << row.state);
        if (row.arrange) row.arrange(*this);
        if (HasFatalFailure()) return;
        EXPECT_EQ(MenuEnabled(row.command), row.enabled);
        // This goes by what the row expects and not by what the menu just said, so the command is
        // run and checked even when the item was wrongly disabled.
        if (row.enabled && row.effect) row.effect(*this, row.command);
        if (HasFatalFailure()) return;
    }
}

// Every item of the menu bar: a test fails when an item has no row.
std::set<CommandT> MenuCommands() {
    // A set, so a command that appears in two menus needs covering once. Items with cmd_Nothing
    // have no command to choose and need no row.
    std::set<CommandT> commands;
    for (const SMenu& menu : LMenuBar::GetCurrentMenuBar()->GetMenus()) {
        for (const SMenuItem& item : menu.items) {
            if (item.command != cmd_Nothing) commands.insert(item.command);
        }
    }
    return commands;
}

using F = EveryCommand;

// The arrange step of a row whose state is what the rows before it have left. Moving or removing
// such a row can change what the next ones find.
void Nothing(F&) {}

// The board, the snapshots and the replay.
const std::vector<SCommandRow> kBoardRows = {
    {cmd_Snap, "the live board is empty", Nothing, false, nullptr},
    {cmd_EraseAll, "the live board is empty", Nothing, false, nullptr},
    {cmd_PreviousSnap, "no snapshot", Nothing, false, nullptr},
    {cmd_RemoveAllBackdrops, "no snapshot and no backdrop", Nothing, false, nullptr},
    {cmd_Snap, "ink drawn on the board", [](F& f) { f.Ink(); }, true,
     [](F& f, CommandT c) {
         // The snapshot counts in this table are absolute and run on: 1 here, 2 after Snap and
         // Erase, still 2 after Erase All and the cancelled import, and 3 after the imported
         // picture. A new row that takes a snapshot shifts the numbers below it.
         f.Choose(c);
         EXPECT_EQ(f.Snaps(), 1);
         EXPECT_FALSE(f.Live().GetPens().empty()) << "a snapshot keeps the board";
     }},
    {cmd_Snap, "nothing drawn since the snapshot", Nothing, false, nullptr},
    {cmd_SnapAndErase, "more ink", [](F& f) { f.Ink(); }, true,
     [](F& f, CommandT c) {
         f.Choose(c);
         EXPECT_EQ(f.Snaps(), 2);
         EXPECT_TRUE(f.Live().GetPens().empty());
     }},
    {cmd_EraseAll, "more ink", [](F& f) { f.Ink(); }, true,
     [](F& f, CommandT c) {
         f.Choose(c);
         EXPECT_EQ(f.Snaps(), 2) << "erasing takes no snapshot";
         EXPECT_TRUE(f.Live().GetPens().empty());
     }},
    {cmd_NextSnap, "the live board is shown", Nothing, false, nullptr},
    {cmd_ShowLiveBoard, "the live board is shown", Nothing, false, nullptr},
    {cmd_PreviousSnap, "two snapshots, the live board shown", Nothing, true,
     [](F& f, CommandT c) {
         f.Choose(c);
         EXPECT_FALSE(f.ShowsLive());
     }},
    {cmd_NextSnap, "a snapshot shown", Nothing, true,
     [](F& f, CommandT c) {
         // The row before went back one step from the live board, so with two snapshots there is
         // one more step back. Going there and forward again must end at the same object, which
         // shows that the two commands undo each other.
         CPenList* const shown = f.mWindow->GetShownSnap();
         f.Choose(cmd_PreviousSnap);
         EXPECT_NE(f.mWindow->GetShownSnap(), shown);
         f.Choose(c);
         EXPECT_EQ(f.mWindow->GetShownSnap(), shown);
     }},
    {cmd_ShowLiveBoard, "a snapshot shown", Nothing, true,
     [](F& f, CommandT c) {
         f.Choose(c);
         EXPECT_TRUE(f.ShowsLive());
     }},
    {cmd_PenWidthThin, "any", Nothing, true,
     [](F& f, CommandT c) {
         f.Choose(c);
         EXPECT_EQ(f.mDoc->GetPenLineType(), FourCC("ThnB"));
         EXPECT_EQ(f.MenuMark(c), checkMark);
     }},
    {cmd_PenWidthMedium, "any", Nothing, true,
     [](F& f, CommandT c) {
         f.Choose(c);
         EXPECT_EQ(f.mDoc->GetPenLineType(), FourCC("MedB"));
         // noMark and not 0xFFFF is expected: the Thin item must still answer that it uses a mark
         // and say that it is off now. This shows that choosing one width unmarks the other.
         EXPECT_EQ(f.MenuMark(cmd_PenWidthThin), noMark);
     }},
    {cmd_PenWidthFat, "any", Nothing, true,
     [](F& f, CommandT c) {
         f.Choose(c);
         EXPECT_EQ(f.mDoc->GetPenLineType(), FourCC("FatB"));
     }},
    {cmd_ImportImageAsSnap, "any (the chooser cancelled)", Nothing, true,
     [](F& f, CommandT c) {
         // mChoose is still empty here, so the chooser is cancelled and the count of 2 must not
         // change.
         const int asked = f.mSystem.mChooseAsks;
         f.Choose(c);
         EXPECT_EQ(f.mSystem.mChooseAsks, asked + 1) << "no image file asked for";
         EXPECT_EQ(f.Snaps(), 2);
     }},
    {cmd_RemoveAllBackdrops, "snapshots, no backdrop", Nothing, true,
     [](F& f, CommandT c) {
         // Clearing the list makes the alert found below this command's own. The item is enabled
         // as soon as there are snapshots, even when none has a backdrop; the command then says so
         // instead of doing nothing.
         f.mAlerts.mShown.clear();
         f.Choose(c);
         ASSERT_EQ(f.mAlerts.mShown.size(), 1u);
         EXPECT_EQ(f.mAlerts.mShown.front().alertID, 1008) << "the note that there is no backdrop";
     }},
    {cmd_ImportImageAsSnap, "a picture file chosen",
     [](F& f) {
         // A real picture file is written so that the import goes through the actual reading of an
         // image. If saving fails, the ASSERT stops the table here and not later with a puzzling
         // count.
         QImage picture(64, 48, QImage::Format_RGB32);
         picture.fill(Qt::darkGreen);
         const std::filesystem::path file = f.mHome / "Picture.png";
         ASSERT_TRUE(picture.save(QString::fromStdString(file.string())));
         f.mSystem.mChoose = file.string();
     },
     true,
     [](F& f, CommandT c) {
         f.Choose(c);
         f.mSystem.mChoose.clear();
         // An ASSERT because the next line takes the last snapshot of the list to be the imported
         // one, which holds only if the import added it.
         ASSERT_EQ(f.Snaps(), 3);
         EXPECT_TRUE(f.mDoc->GetSnapList().GetSnaps().back()->GetBackdrop()->HoldsPicture());
     }},
    {cmd_RemoveAllBackdrops, "an imported picture, removal confirmed", Nothing, true,
     [](F& f, CommandT c) {
         // Confirming takes one alert. The snapshot itself must stay, so the count is still 3
         // while its picture is gone.
         f.mAlerts.mShown.clear();
         f.Choose(c);
         ASSERT_EQ(f.mAlerts.mShown.size(), 1u) << "the removal is confirmed first";
         EXPECT_FALSE(f.mDoc->GetSnapList().GetSnaps().back()->GetBackdrop()->HoldsPicture());
         EXPECT_EQ(f.Snaps(), 3);
     }},
    {cmd_ShowLiveBoard, "the imported snapshot shown", Nothing, true,
     [](F& f, CommandT c) {
         f.Choose(c);
         EXPECT_TRUE(f.ShowsLive());
     }},
    {cmd_ConfigureBoard, "a board attached", Nothing, true,
     [](F& f, CommandT c) {
         F::Opens<CBoardSelectDialog>()(f, c);
         EXPECT_EQ(f.mApp->GetBoardStatus(), 2) << "cancelling kept the board";
     }},
    {cmd_CalibrateHardware, "Shift not held", Nothing, false, nullptr},
    {cmd_ToggleProjector, "projector mode off", Nothing, true,
     [](F& f, CommandT c) {
         // Turning on takes time, so it is waited for; turning off must be done by the time Choose
         // returns. The row leaves the mode off, which the rows after it rely on.
         f.Choose(c);
         EXPECT_TRUE(f.RunUntil([&] { return f.mApp->GetProjector().IsOn(); }, std::chrono::seconds(5)));
         EXPECT_EQ(f.MenuMark(c), checkMark);
         f.Choose(c);
         EXPECT_FALSE(f.mApp->GetProjector().IsOn());
     }},
    {cmd_ToggleProjector, "projector mode automatic, as a board may ask",
     [](F&) { GetBoardRecordHost().SetProjectorAutomatic(true); }, false, nullptr},
    {cmd_ToggleProjector, "automatic mode ended", [](F&) { GetBoardRecordHost().SetProjectorAutomatic(false); }, true,
     [](F& f, CommandT) { EXPECT_FALSE(f.mApp->GetProjector().IsOn()); }},
    {cmd_StartReplay, "ink on the board", [](F& f) { f.Ink(); }, true,
     [](F& f, CommandT c) {
         f.Choose(c);
         EXPECT_TRUE(f.mDoc->GetReplay().IsRunning());
     }},
    {cmd_PauseReplay, "the replay runs", Nothing, true,
     [](F& f, CommandT c) {
         // This row, the one before and the one after work on one replay: started, paused, then
         // stopped while paused. The two disabled rows that follow need it stopped.
         f.Choose(c);
         EXPECT_TRUE(f.mDoc->GetReplay().IsPaused());
     }},
    {cmd_StopReplay, "the replay paused", Nothing, true,
     [](F& f, CommandT c) {
         f.Choose(c);
         EXPECT_FALSE(f.mDoc->GetReplay().IsRunning());
     }},
    {cmd_PauseReplay, "no replay", Nothing, false, nullptr},
    {cmd_StopReplay, "no replay", Nothing, false, nullptr},
    {cmd_ToggleReplayAdvance, "any", Nothing, true,
     [](F& f, CommandT c) {
         // Compared with the value before, so the row doesn't depend on what the preference starts
         // as. It leaves the preference changed.
         const bool before = f.mApp->GetCorvanePrefs()->mSettings.mReplay.mAdvanceThroughSnaps;
         f.Choose(c);
         EXPECT_NE(f.mApp->GetCorvanePrefs()->mSettings.mReplay.mAdvanceThroughSnaps, before);
     }},
    {cmd_ToggleReplayLoop, "any", Nothing, true,
     [](F& f, CommandT c) {
         const bool before = f.mApp->GetCorvanePrefs()->mSettings.mReplay.mLoop;
         f.Choose(c);
         EXPECT_NE(f.mApp->GetCorvanePrefs()->mSettings.mReplay.mLoop, before);
     }},
    {cmd_ReplayPreferences, "any", Nothing, true, F::OpensPreferencesAt(FourCC("PfRP"))},
};

// The window's panels and full screen.
const std::vector<SCommandRow> kViewRows = {
    {cmd_ToggleSnapListPanel, "the normal panel", Nothing, true,
     [](F& f, CommandT c) {
         // The first three rows go round the panels, from normal to the snapshot list, to the
         // selection and back to normal, each starting from the panel the row before has left.
         f.Choose(c);
         EXPECT_TRUE(f.mWindow->IsSnapListPanel());
         EXPECT_EQ(f.MenuMark(c), checkMark);
     }},
    {cmd_ToggleSelectionPanel, "the snapshot list", Nothing, true,
     [](F& f, CommandT c) {
         f.Choose(c);
         EXPECT_TRUE(f.mWindow->IsSelectionPanel());
     }},
    {cmd_ShowNormalPanel, "the selection panel", Nothing, true,
     [](F& f, CommandT c) {
         f.Choose(c);
         EXPECT_TRUE(f.mWindow->IsNormalPanel());
         EXPECT_EQ(f.MenuMark(c), checkMark);
     }},
    {cmd_ShowCurrentBoard, "the live board shown", Nothing, true,
     [](F& f, CommandT c) {
         // Unlike Show Live Board, this item stays enabled while the live board is already shown,
         // and choosing it must then change nothing.
         f.Choose(c);
         EXPECT_TRUE(f.ShowsLive());
     }},
    {cmd_ToggleFullScreen, "in the window", Nothing, true,
     [](F& f, CommandT c) {
         // The same item enters and leaves full screen, so the row chooses it twice and ends in
         // the window, where it began.
         f.Choose(c);
         EXPECT_TRUE(f.mDoc->IsFullScreen());
         ASSERT_NE(f.mDoc->GetFullBoardScreen(), nullptr);
         EXPECT_TRUE(f.mDoc->GetFullBoardScreen()->IsVisible());
         EXPECT_EQ(f.MenuMark(c), checkMark);
         f.Choose(c);
         EXPECT_FALSE(f.mDoc->IsFullScreen());
     }},
};

// The application's own items.
const std::vector<SCommandRow> kApplicationRows = {
    {cmd_About, "any", Nothing, true,
     [](F& f, CommandT c) {
         f.Choose(c);
         EXPECT_TRUE(F::AboutShown());
         // The canceller closes dialog boxes, and the splash screen is still up after Choose, so
         // the row closes it itself before the next command.
         for (LWindow* window : LWindow::GetWindowList()) {
             if (dynamic_cast<CSplashScreen*>(window) != nullptr) window->AttemptClose();
         }
         f.Settle();
     }},
    {cmd_Preferences, "the replay panel shown last", Nothing, true, F::OpensPreferencesAt(FourCC("PfRP"))},
    {CCorvaneApp::kHelpMenuCommands + 1, "any", Nothing, true,
     [](F& f, CommandT c) {
         f.Choose(c);
         // The counts 1 here and 2 in the next row tie the two help rows to this order. The first
         // item must open a local file, the second a web address.
         ASSERT_EQ(f.mHelp.mOpened.size(), 1u);
         EXPECT_NE(f.mHelp.mOpened.back().find("file:"), std::string::npos) << f.mHelp.mOpened.back();
     }},
    {CCorvaneApp::kHelpMenuCommands + 2, "any", Nothing, true,
     [](F& f, CommandT c) {
         f.Choose(c);
         ASSERT_EQ(f.mHelp.mOpened.size(), 2u);
         EXPECT_NE(f.mHelp.mOpened.back().find("http"), std::string::npos) << f.mHelp.mOpened.back();
     }},
};

// The files, printing and sending, and the edit menu over the board.
const std::vector<SCommandRow> kFileRows = {
    {cmd_Undo, "nothing done", Nothing, false, nullptr},
    {cmd_Redo, "nothing undone", Nothing, false, nullptr},
    {cmd_Cut, "the board is the target", Nothing, false, nullptr},
    {cmd_Copy, "the board is the target", Nothing, false, nullptr},
    {cmd_Paste, "the board is the target", Nothing, false, nullptr},
    {cmd_Clear, "the board is the target", Nothing, false, nullptr},
    {cmd_SelectAll, "the board is the target", Nothing, false, nullptr},
    {cmd_DuplicateSnap, "no snapshot selected", Nothing, false, nullptr},
    {cmd_Revert, "never saved", Nothing, false, nullptr},
    {cmd_ExportImage, "the window is the target", Nothing, false, nullptr},
    {cmd_Save, "ink on the untitled board", [](F& f) { f.Ink(); }, true,
     [](F& f, CommandT c) {
         // The document is untitled, so Save has to ask for a file. The ink saved here is what the
         // Open row later looks for, and the unmodified state is what disables Save and Revert in
         // the next two rows.
         f.mSystem.mSaveTo = f.mHome / "Lesson.tvfl";
         f.Choose(c);
         EXPECT_TRUE(std::filesystem::exists(f.mSystem.mSaveTo));
         EXPECT_FALSE(f.mDoc->IsModified());
     }},
    {cmd_Save, "saved, nothing changed", Nothing, false, nullptr},
    {cmd_Revert, "saved, nothing changed", Nothing, false, nullptr},
    {cmd_Revert, "ink after saving", [](F& f) { f.Ink(); }, true,
     [](F& f, CommandT c) {
         const size_t asked = f.mAlerts.mShown.size();
         f.Choose(c);
         ASSERT_EQ(f.mAlerts.mShown.size(), asked + 1) << "asked first";
         EXPECT_EQ(f.mAlerts.mShown.back().kind, AlertKind::Caution);
         // Reverting may put a new document in the place of the old one, so the pointers are
         // renewed before the document is asked anything.
         ASSERT_TRUE(f.FollowFrontDocument());
         EXPECT_FALSE(f.mDoc->IsModified());
     }},
    {cmd_SaveAs, "a saved document", Nothing, true,
     [](F& f, CommandT c) {
         // The document is called "Copy.tvfl" from here on; the New row uses that name to tell
         // that another document has taken its place.
         f.mSystem.mSaveTo = f.mHome / "Copy.tvfl";
         f.Choose(c);
         EXPECT_TRUE(std::filesystem::exists(f.mSystem.mSaveTo));
     }},
    // One document at a time: a new or opened document takes the place of the one in front.
    {cmd_New, "one document", Nothing, true,
     [](F& f, CommandT c) {
         f.Choose(c);
         EXPECT_EQ(f.Documents(), 1u);
         EXPECT_TRUE(f.FollowFrontDocument());
         EXPECT_NE(f.FrontName(), "Copy.tvfl");
         EXPECT_TRUE(f.Live().GetPens().empty());
     }},
    {cmd_Close, "an untitled, unchanged document", Nothing, true,
     [](F& f, CommandT c) {
         f.Choose(c);
         // No document is left, so mDoc and mWindow must not be used until the Open row below has
         // followed the new one.
         EXPECT_EQ(f.Documents(), 0u);
     }},
    {cmd_Open, "no document, a saved file chosen", [](F& f) { f.mSystem.mChoose = (f.mHome / "Lesson.tvfl").string(); },
     true,
     [](F& f, CommandT c) {
         const int asked = f.mSystem.mChooseAsks;
         f.Choose(c);
         EXPECT_EQ(f.mSystem.mChooseAsks, asked + 1);
         EXPECT_EQ(f.Documents(), 1u);
         EXPECT_TRUE(f.FollowFrontDocument());
         // "Lesson.tvfl" was written with one stroke in it, and the board was empty after New, so
         // any pens found now came from the file.
         EXPECT_FALSE(f.Live().GetPens().empty()) << "the saved ink came back";
         f.mSystem.mChoose.clear();
     }},
    {cmd_PageSetup, "any", Nothing, true,
     [](F& f, CommandT c) {
         const int asked = f.mSystem.mPageSetupAsks;
         f.Choose(c);
         EXPECT_EQ(f.mSystem.mPageSetupAsks, asked + 1);
     }},
    {cmd_Print, "a PDF file chosen in place of the printer", [](F& f) { f.mSystem.mPrintTo = f.mHome / "Board.pdf"; },
     true,
     [](F& f, CommandT c) {
         const int asked = f.mSystem.mPrintAsks;
         f.Choose(c);
         f.mSystem.mPrintTo.clear();
         EXPECT_EQ(f.mSystem.mPrintAsks, asked + 1);
         // qpdf reads the structure of the whole file, so a missing or broken PDF gives a status
         // other than 0. Its output goes into the failure message.
         const TestSupport::CommandResult check =
             TestSupport::Run({"qpdf", "--check", (f.mHome / "Board.pdf").string()});
         EXPECT_EQ(check.status, 0) << check.output;
     }},
    {cmd_PrintPreview, "any", Nothing, true, F::Opens<CCorvanePrintPreviewDialog>()},
    {cmd_Publish, "any", Nothing, true, F::Opens<CPublishDialog>()},
    {cmd_Mail, "any (the mail settings come first)", Nothing, true, F::Opens<CMailSettingsDialog>()},
    {cmd_Quit, "saved documents", Nothing, true,
     [](F& f, CommandT c) {
         // This must stay the last row: it closes the documents and ends the program that all the
         // other rows need.
         f.Choose(c);
         EXPECT_TRUE(f.mApp->IsQuitting());
         EXPECT_EQ(f.Documents(), 0u);
     }},
};

// The header whose click makes the snapshot list the target. Without that click the edit commands
// go to the board, where the file rows show them disabled.
constexpr PaneIDT kSnapListHeader = FourCC("LHdr");

// The click comes first because Select All acts on the target. Clear and Cut then take the whole
// list, so the count after them is 0.
void SelectEverySnap(F& f) {
    f.ClickHeader(kSnapListHeader);
    f.Choose(cmd_SelectAll);
}
// The check of a command that adds or takes away snapshots: how many are left.
std::function<void(F&, CommandT)> LeavesSnaps(SInt32 count) {
    // The counts are absolute and follow the table: 2 at the start, 4 duplicated, 2 undone, 4
    // redone, 2 undone, 4 after pasting the two copied ones, 0 cleared, 4 undone, 0 cut and 4
    // pasted. A row that adds or removes snapshots changes the numbers after it.
    return [count](F& f, CommandT command) {
        f.Choose(command);
        EXPECT_EQ(f.Snaps(), count);
    };
}

// The edit menu and export over the snapshot list, made the target by a click on its header.
const std::vector<SCommandRow> kSnapListRows = {
    {cmd_SelectAll, "the list the target, two snapshots",
     [](F& f) {
         // Each snapshot needs new ink, since Snap is disabled when nothing was drawn since the
         // last one.
         for (int i = 0; i < 2; ++i) {
             f.Ink();
             f.Choose(cmd_Snap);
         }
         f.ClickHeader(kSnapListHeader);
     },
     true,
     [](F& f, CommandT c) {
         f.Choose(c);
         EXPECT_EQ(f.Selected(), 2u);
     }},
    {cmd_Copy, "two snapshots selected", Nothing, true,
     [](F& f, CommandT c) {
         f.Choose(c);
         // The copies made here stay on the clipboard through the duplicating and undoing rows,
         // and the Paste row adds them to the two snapshots left: 2 + 2 = 4.
         EXPECT_TRUE(F::ClipboardHoldsSnaps());
         EXPECT_EQ(f.Snaps(), 2);
     }},
    {cmd_DuplicateSnap, "two snapshots selected", Nothing, true, LeavesSnaps(4)},
    {cmd_Undo, "a duplication done", Nothing, true, LeavesSnaps(2)},
    {cmd_Redo, "the duplication undone", Nothing, true, LeavesSnaps(4)},
    {cmd_Undo, "the duplication redone", Nothing, true, LeavesSnaps(2)},
    {cmd_Cut, "the list the target, nothing selected", [](F& f) { f.ClickHeader(kSnapListHeader); }, false, nullptr},
    {cmd_Copy, "nothing selected", Nothing, false, nullptr},
    {cmd_Clear, "nothing selected", Nothing, false, nullptr},
    {cmd_DuplicateSnap, "nothing selected", Nothing, false, nullptr},
    {cmd_ExportImage, "the list the target, two snapshots in it", Nothing, true, F::ExportsPages("Snapshots", 2)},
    {cmd_Paste, "two snapshots on the clipboard", [](F& f) { f.ClickHeader(kSnapListHeader); }, true, LeavesSnaps(4)},
    {cmd_Clear, "every snapshot selected", SelectEverySnap, true, LeavesSnaps(0)},
    {cmd_Undo, "a clear done", Nothing, true, LeavesSnaps(4)},
    {cmd_Cut, "every snapshot selected", SelectEverySnap, true, LeavesSnaps(0)},
    {cmd_SelectAll, "the list the target, empty", [](F& f) { f.ClickHeader(kSnapListHeader); }, false, nullptr},
    {cmd_ExportImage, "the list the target, empty", Nothing, false, nullptr},
    {cmd_Paste, "the four cut snapshots on the clipboard", Nothing, true, LeavesSnaps(4)},
};

// This checks one direction, that each menu item has at least one row. A row whose command has
// left the menu is caught by MenuEnabled when the tables run.
TEST_F(EveryCommand, EveryMenuItemHasARow) {
    std::set<CommandT> covered;
    for (const auto* rows : {&kBoardRows, &kViewRows, &kApplicationRows, &kFileRows, &kSnapListRows})
        for (const SCommandRow& row : *rows) covered.insert(row.command);
    for (CommandT command : MenuCommands()) EXPECT_TRUE(covered.count(command)) << "no row for command " << command;
}

// The keys every Linux desktop program answers, pressed in the window in front as the window system hands them over.
TEST_F(EveryCommand, TheDesktopsUsualKeysChooseFullScreenHelpSaveAsUndoAndRedo) {
    // The events go straight to the window's widget, so no keyboard focus from a window manager is
    // needed. An ASSERT in here leaves only this lambda.
    const auto press = [this](LWindow* window, Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text) {
        ASSERT_NE(window, nullptr);
        QKeyEvent down(QEvent::KeyPress, key, modifiers, text);
        QCoreApplication::sendEvent(window->GetWidget(), &down);
        QKeyEvent up(QEvent::KeyRelease, key, modifiers, text);
        QCoreApplication::sendEvent(window->GetWidget(), &up);
        Settle();
    };
    std::map<QString, QString> shown;  // the key each item shows, by its text
    for (QAction* title : mWindow->GetWidget()->findChild<QMenuBar*>()->actions()) {
        // Qt separates an item's text from the shortcut it shows with a tab: "Save\tCtrl+S" gives
        // the entry "Save" with the value "Ctrl+S". An item without a tab gets an empty value.
        for (QAction* action : title->menu() != nullptr ? title->menu()->actions() : QList<QAction*>())
            shown[action->text().section('\t', 0, 0)] = action->text().section('\t', 1);
    }
    EXPECT_EQ(shown["Full Screen"], "F11");
    EXPECT_EQ(shown["Corvane Help"], "F1");
    EXPECT_EQ(shown["Save As\u2026"], "Ctrl+Shift+S");
    EXPECT_EQ(shown["Save"], "Ctrl+S");
    std::vector<QString> undoAndRedo;  // two items, whatever their texts now say
    for (const auto& [text, key] : shown) {
        if (key == "Ctrl+Z" || key == "Ctrl+Shift+Z") undoAndRedo.push_back(key);
    }
    EXPECT_EQ(undoAndRedo.size(), 2u);

    press(mWindow, Qt::Key_F11, Qt::NoModifier, "");
    ASSERT_TRUE(mDoc->IsFullScreen()) << "F11 enters full screen";
    // The full-screen board is now the window in front, so the second F11 has to go there. The
    // ASSERT above keeps the test from pressing a key in a window that didn't open.
    press(mDoc->GetFullBoardScreen(), Qt::Key_F11, Qt::NoModifier, "");
    EXPECT_FALSE(mDoc->IsFullScreen()) << "and leaves it";

    press(mWindow, Qt::Key_F1, Qt::NoModifier, "");
    ASSERT_EQ(mHelp.mOpened.size(), 1u) << "F1 opens the help";
    EXPECT_NE(mHelp.mOpened.back().find("file:"), std::string::npos) << mHelp.mOpened.back();

    // Saving once gives the document a file, so the ask count is 1. Ctrl+S must then leave it at
    // 1, and Ctrl+Shift+S must raise it to 2, although mSaveTo is cleared and that dialog ends
    // cancelled.
    mSystem.mSaveTo = mHome / "Lesson.tvfl";
    Choose(cmd_Save);
    ASSERT_EQ(mSystem.mPutAsks, 1);
    // With Ctrl held, S gives the control character 0x13 as its text (0x53 with the upper bits
    // taken off), so the event carries what a real key press does.
    press(mWindow, Qt::Key_S, Qt::ControlModifier, "\x13");
    EXPECT_EQ(mSystem.mPutAsks, 1) << "Ctrl+S saves the saved document in place";
    mSystem.mSaveTo.clear();
    press(mWindow, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, "\x13");
    EXPECT_EQ(mSystem.mPutAsks, 2) << "Ctrl+Shift+S asks where to save a copy";
}

TEST_F(EveryCommand, BoardViewAndApplicationCommandsAreEnabledWhenTheyCanActAndDoWhatTheyName) {
    // The three tables share one program and need this order: the Preferences row of the
    // application table expects the replay panel, which the last row of the board table opened.
    RunRows(kBoardRows);
    RunRows(kViewRows);
    RunRows(kApplicationRows);
}

// These rows get a program of their own because they start from a single untitled document that
// was never saved, and because the last one quits.
TEST_F(EveryCommand, FileAndEditCommandsAreEnabledWhenTheyCanActAndDoWhatTheyName) { RunRows(kFileRows); }

TEST_F(EveryCommand, EditAndExportOverTheSnapshotListAreEnabledWhenTheyCanActAndDoWhatTheyName) {
    // A new program again, since the counts in this table start from a list without snapshots.
    RunRows(kSnapListRows);
}

// A tray item or a D-Bus method: how to reach its state and what it must have done.
struct SCallRow {
    // More than a label: EveryTrayItemAndBusMethodHasARow looks for "tray " with the item's text
    // and "D-Bus " with the method's name. Rename an item or a method and its row must follow.
    const char* call;
    std::function<void(EveryCommand&)> arrange;
    // Must be set, since it is called without a check; arrange may be left empty.
    std::function<void(EveryCommand&)> effect;
};

// This doesn't settle, so a row that checks something done later must wait for it or call Idle
// itself.
void Tray(F& f, CommandT item) { EXPECT_EQ(f.mApp->GetTrayMenu()->Choose(item), kEventHandled); }
// For methods without arguments; the Open row uses Call directly. It settles after the reply
// because the answer can arrive before all the work the method started is done.
void Bus(F& f, const char* method) {
    const QDBusMessage reply = f.Call(method);
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    f.Settle();
}
// Returns at once when the projector is already in the wanted state, and false when 5 seconds pass
// without it, so callers must check the result.
bool ProjectorBecomes(F& f, bool on) {
    return f.RunUntil([&] { return f.mApp->GetProjector().IsOn() == on; }, std::chrono::seconds(5));
}

const std::vector<SCallRow> kCallRows = {
    {"tray Projector Mode", Nothing,
     [](F& f) {
         Tray(f, cmd_DockToggleProjector);
         EXPECT_TRUE(ProjectorBecomes(f, true));
         // The mark is looked at only after the program has had time to bring the tray menu up to
         // date. The row then turns the mode off again, because the D-Bus ToggleProjector row
         // expects its first call to turn it on.
         f.Idle();
         EXPECT_TRUE(f.mApp->GetTrayMenu()->IsMarked(cmd_DockToggleProjector));
         Tray(f, cmd_DockToggleProjector);
         EXPECT_TRUE(ProjectorBecomes(f, false));
     }},
    {"tray On-screen Keyboard", Nothing,
     [](F& f) {
         Tray(f, cmd_DockToggleKeyboard);
         EXPECT_TRUE(f.KeyboardOpen());
         EXPECT_FALSE(f.mApp->GetTrayMenu()->IsMarked(cmd_DockToggleKeyboard)) << "the keyboard item is never marked";
         Tray(f, cmd_DockToggleKeyboard);
         EXPECT_FALSE(f.KeyboardOpen());
     }},
    {"D-Bus Snapshot", [](F& f) { f.Ink(); },
     [](F& f) {
         const SInt32 before = f.Snaps();
         Bus(f, "Snapshot");
         EXPECT_EQ(f.Snaps(), before + 1);
     }},
    {"D-Bus ToggleProjector", Nothing,
     [](F& f) {
         Bus(f, "ToggleProjector");
         EXPECT_TRUE(ProjectorBecomes(f, true));
         Bus(f, "ToggleProjector");
         EXPECT_TRUE(ProjectorBecomes(f, false));
     }},
    {"D-Bus ToggleKeyboard", Nothing,
     [](F& f) {
         Bus(f, "ToggleKeyboard");
         EXPECT_TRUE(f.KeyboardOpen());
         Bus(f, "ToggleKeyboard");
         EXPECT_FALSE(f.KeyboardOpen());
     }},
    {"D-Bus Preferences", Nothing,
     [](F& f) {
         const int before = f.mDialogs.mShown;
         Bus(f, "Preferences");
         // The method may answer before the dialog is up, so the row waits for the canceller to
         // see it and only then looks at its class.
         EXPECT_TRUE(f.RunUntil([&] { return f.mDialogs.mShown > before; }, std::chrono::seconds(5)));
         EXPECT_EQ(f.mDialogs.mLast, std::type_index(typeid(CCorvanePrefsDialog))) << f.mDialogs.mLast.name();
     }},
    {"D-Bus Open",
     [](F& f) {
         // Saving and copying gives two files with the same contents and different names, so the
         // name of the front document alone shows whether the copy was opened.
         f.mSystem.mSaveTo = f.mHome / "Sent.tvfl";
         f.Choose(cmd_Save);
         std::filesystem::copy_file(f.mSystem.mSaveTo, f.mHome / "Sent copy.tvfl");
     },
     [](F& f) {
         const QDBusMessage reply = f.Call("Open", {QString::fromStdString((f.mHome / "Sent copy.tvfl").string())});
         EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
         f.Settle();
         ASSERT_TRUE(f.FollowFrontDocument());
         EXPECT_EQ(f.FrontName(), "Sent copy.tvfl") << "the file took the front document's place";
     }},
    {"D-Bus Activate", Nothing,
     [](F& f) {
         // A Pascal string: 5 is the length of "Other". The window stands in front of the
         // document's window, and the ASSERT makes sure of that, since otherwise Activate would
         // have nothing to change and the check would prove nothing.
         const unsigned char title[] = {5, 'O', 't', 'h', 'e', 'r'};
         LWindow other(nullptr, Rect{40, 40, 240, 340}, title);
         other.Show();
         other.Select();
         ASSERT_EQ(LWindow::FetchTopRegular(), &other);
         Bus(f, "Activate");
         EXPECT_EQ(LWindow::FetchTopRegular(), f.mDoc->GetDocWindow()) << "the document's window came forward";
     }},
    {"D-Bus Quit", Nothing,
     [](F& f) {
         // The last row, since the other calls need a running program.
         Bus(f, "Quit");
         EXPECT_TRUE(f.mApp->IsQuitting());
     }},
};

TEST_F(EveryCommand, TrayItemsAndBusMethodsDoWhatTheyName) {
    if (!mServer) GTEST_SKIP() << "dbus-daemon is not available";
    for (const SCallRow& row : kCallRows) {
        SCOPED_TRACE(row.call);
        if (row.arrange) row.arrange(*this);
        row.effect(*this);
        // The rows share one program, so after a fatal failure the state that the next ones expect
        // is no longer certain.
        if (HasFatalFailure()) return;
    }
}

constexpr CommandT kLeaveAnnotation = 1538;  // the annotation palette's and the full-screen board's own

// The dashboard, hardware calibration and export, reached as a presenter reaches them.
const std::vector<SCallRow> kProjectorAndExportRows = {
    {"File > Export with the board's header clicked",
     [](F& f) {
         // The snapshot taken here is needed again further down, where the annotating row goes
         // back to it with Previous.
         f.Ink();
         f.Choose(cmd_Snap);
         f.ClickHeader(FourCC("THdr"));
     },
     [](F& f) {
         EXPECT_TRUE(f.MenuEnabled(cmd_ExportImage));
         F::ExportsPages("Board", 1)(f, cmd_ExportImage);
     }},
    {"File > Export with the small board's header clicked", [](F& f) { f.ClickHeader(FourCC("SHdr")); },
     [](F& f) {
         EXPECT_TRUE(f.MenuEnabled(cmd_ExportImage));
         F::ExportsPages("Small board", 1)(f, cmd_ExportImage);
     }},
    {"File > Export as PNG with the board's header clicked", [](F& f) { f.ClickHeader(FourCC("THdr")); },
     [](F& f) {
         const int asked = f.mSystem.mSettingsAsks;
         // The format is set for this one export and cleared again. The path through the dialogs
         // is the Save dialog with "PNG" chosen, then one question for that format's settings.
         f.mSystem.mSaveFormat = "PNG";
         F::ExportsPages("Board in PNG", 1)(f, cmd_ExportImage);
         f.mSystem.mSaveFormat.clear();
         EXPECT_EQ(f.mSystem.mSettingsAsks, asked + 1) << "the format's settings not asked for";
         EXPECT_EQ(f.mSystem.mSettingsFormat, "PNG");
     }},
    {"tray Dashboard in projector mode",
     [](F& f) {
         // No later row in this table turns projector mode off, and the D-Bus dashboard and
         // annotating rows build on it.
         Tray(f, cmd_DockToggleProjector);
         EXPECT_TRUE(ProjectorBecomes(f, true));
     },
     [](F& f) {
         const bool before = f.mApp->GetProjector().IsDashboardVisible();
         Tray(f, cmd_DockToggleDashboard);
         f.Idle();
         EXPECT_NE(f.mApp->GetProjector().IsDashboardVisible(), before);
         // The mark must follow the new state: with the dashboard hidden before, it is visible and
         // marked now, and the other way round.
         EXPECT_EQ(f.mApp->GetTrayMenu()->IsMarked(cmd_DockToggleDashboard), !before);
     }},
    {"D-Bus ToggleDashboard", Nothing,
     [](F& f) {
         const bool before = f.mApp->GetProjector().IsDashboardVisible();
         Bus(f, "ToggleDashboard");
         EXPECT_NE(f.mApp->GetProjector().IsDashboardVisible(), before);
     }},
    {"Board > Show Live Board while annotating",
     [](F& f) {
         // A snapshot has to be shown first. Show Live Board is then enabled, so when it turns
         // disabled in the next step the cause is the annotating and not the live board being
         // shown already.
         f.Choose(cmd_PreviousSnap);
         EXPECT_TRUE(f.MenuEnabled(cmd_ShowLiveBoard)) << "a snapshot is shown";
         f.mApp->GetProjectorLink()->GetProjector().Annotate(msg_RedPen, true);
         f.Settle();
     },
     [](F& f) {
         ASSERT_TRUE(f.mApp->GetProjector().IsAnnotating());
         EXPECT_FALSE(f.MenuEnabled(cmd_ShowLiveBoard));
         f.Choose(kLeaveAnnotation);
         EXPECT_FALSE(f.mApp->GetProjector().IsAnnotating());
     }},
    {"Board > Calibrate Hardware with Shift held as the menu opens",
     [](F& f) {
         EXPECT_FALSE(f.ShownEnabled("Calibrate Hardware"));
         f.ModifierKey(QEvent::KeyPress, Qt::Key_Meta);
         // Qt's Meta key arrives as controlKey in the program's modifiers. Checking this first
         // shows that the key did get through, so the disabled item on the next line isn't just
         // the result of a lost event.
         EXPECT_EQ(UEventPump::GetModifiers() & controlKey, controlKey) << "the key did not reach the window";
         EXPECT_FALSE(f.ShownEnabled("Calibrate Hardware")) << "Super belongs to the desktop";
         f.ModifierKey(QEvent::KeyRelease, Qt::Key_Meta);
         f.ModifierKey(QEvent::KeyPress, Qt::Key_Shift);
     },
     [](F& f) {
         EXPECT_TRUE(f.ShownEnabled("Calibrate Hardware"));
         // Shift is still held from the arrange step while the command runs. It is let go
         // afterwards, and the item must be disabled the next time its menu opens.
         F::Opens<CBoardSelectDialog>()(f, cmd_CalibrateHardware);
         f.ModifierKey(QEvent::KeyRelease, Qt::Key_Shift);
         EXPECT_FALSE(f.ShownEnabled("Calibrate Hardware"));
     }},
};

TEST_F(EveryCommand, DashboardCalibrationAndExportDoWhatTheyName) {
    if (!mServer) GTEST_SKIP() << "dbus-daemon is not available";
    for (const SCallRow& row : kProjectorAndExportRows) {
        SCOPED_TRACE(row.call);
        if (row.arrange) row.arrange(*this);
        row.effect(*this);
    }
}

// Every item of the tray menu and every method the bus object offers: a test fails when one has no row.
TEST_F(EveryCommand, EveryTrayItemAndBusMethodHasARow) {
    std::set<std::string> covered;
    for (const auto* rows : {&kCallRows, &kProjectorAndExportRows})
        for (const SCallRow& row : *rows) covered.insert(row.call);
    ASSERT_NE(mApp->GetTrayMenu(), nullptr);
    for (const CCorvaneTrayMenu::SItem& item : mApp->GetTrayMenu()->GetItems()) {
        const std::string call = "tray " + item.text;
        // The dashboard's row carries " in projector mode" after the item's name, so that longer
        // form is accepted as well.
        EXPECT_TRUE(covered.count(call) || covered.count(call + " in projector mode")) << "no row for " << call;
    }
    // The skip comes after the tray check, so the tray items are covered even on a machine without
    // a bus.
    if (!mAdaptor) GTEST_SKIP() << "dbus-daemon is not available";
    const QString offered = mAdaptor->introspect(CCorvaneDBusAdaptor::kPath);
    // The adaptor describes itself in XML: <method name="Snapshot" gives "Snapshot", which becomes
    // "D-Bus Snapshot", the label its row must have.
    const QRegularExpression method(QStringLiteral("<method name=\"(\\w+)\""));
    int methods = 0;
    for (const QRegularExpressionMatch& match : method.globalMatch(offered)) {
        ++methods;
        const std::string call = "D-Bus " + match.captured(1).toStdString();
        EXPECT_TRUE(covered.count(call)) << "no row for " << call;
    }
    // Without this, an empty description or one in another form would match nothing and the test
    // would succeed without having checked a single method.
    EXPECT_GT(methods, 0);
}
