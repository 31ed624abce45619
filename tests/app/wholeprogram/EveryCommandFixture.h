// The fixture of the every-command tests: the program as main builds it
// (projector mode and the bus adaptor installed), with a simulated board
// attached, and a stand-in user who answers the dialogs a command opens. The
// rows of each command group, in the files named for the groups, say what each
// command, tray item and D-Bus method must do.
#pragma once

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
#include "PaneServices.h"
#include "PrivateBus.h"
#include "ProjectorTestSupport.h"
#include "RecordingViewer.h"
#include "RunCommand.h"
#include "SnapMessages.h"
#include "TempFolder.h"
#include "TouchBoardSimProcess.h"
#include "UFileDialogs.h"
#include "UFrontProcess.h"
#include "UPrinting.h"
#include "WhiteboardMessages.h"
#include "XvfbServer.h"

// Closes every modal dialog as soon as it shows, as a user pressing Escape, and remembers which came
// (and, for the preferences, the panel they opened at).
struct DialogCanceller : LPeriodical {
    DialogCanceller() { StartRepeating(); }
    void SpendTime(const EventRecord&) override {
        for (LWindow* window : LWindow::GetWindowList()) {
            auto* dialog = dynamic_cast<LDialogBox*>(window);
            if (dialog == nullptr || !dialog->IsVisible()) continue;
            ++mShown;
            mLast = typeid(*dialog);
            if (auto* panels = dynamic_cast<CPrefsPanelSwitch*>(dialog->FindPaneByID(FourCC("SwCH")))) {
                mPrefsPanel = panels->GetCurrentPanel() != nullptr ? panels->GetCurrentPanel()->GetPaneID() : 0;
            }
            dialog->AttemptClose();
        }
    }
    int mShown = 0;
    std::type_index mLast = typeid(void);
    PaneIDT mPrefsPanel = 0;
};

// The user's side of the file, print and image settings dialogs: each ask is counted and answered
// from what is set (the settings confirmed as they stand).
struct SystemDialogs : NavDialogProvider, APrintDialogProvider, AImageSettingsDialog {
    SystemDialogs()
        : mNav(UFileDialogs::SetProvider(this)),
          mPrint(UPrinting::SetProvider(this)),
          mImageSettings(SetImageSettingsDialog(this)) {}
    ~SystemDialogs() override {
        UFileDialogs::SetProvider(mNav);
        UPrinting::SetProvider(mPrint);
        SetImageSettingsDialog(mImageSettings);
    }
    bool StartPutFile(const NavDialogRequest& inRequest, NavPutFileDone inDone) override {
        ++mPutAsks;
        NavReplyRecord reply;
        NavUserAction action = kNavUserActionCancel;
        if (!mSaveTo.empty()) {
            reply.folderPath = mSaveTo.parent_path().string();
            reply.fileName = QString::fromStdString(mSaveTo.filename().string()).toStdU16String();
            action = kNavUserActionSaveAs;
        }
        for (size_t i = 0; i < inRequest.formats.size(); ++i)
            if (inRequest.formats[i].description == mSaveFormat) reply.formatIndex = i;
        UEventPump::PostFrameworkCall([action, reply, inDone] { inDone(action, reply); });
        return true;
    }
    bool StartAskSaveChanges(const NavDialogRequest&, NavSaveChangesDone inDone) override {
        ++mSaveChangesAsks;
        UEventPump::PostFrameworkCall([inDone] { inDone(kNavUserActionDontSaveChanges); });
        return true;
    }
    bool ChooseOneFile(OSType, std::string& outPath) override {
        ++mChooseAsks;
        outPath = mChoose;
        return !mChoose.empty();
    }
    bool AskPageSetup(LPrintSpec&) override {
        ++mPageSetupAsks;
        return false;
    }
    bool AskPrintJob(LPrintSpec& ioSpec, const SPrintDialogHooks&) override {
        ++mPrintAsks;
        if (mPrintTo.empty()) return false;
        ioSpec.SetOutputFile(mPrintTo.string());
        return true;
    }
    OSErr RequestSettings(const std::string& inFormatName, const ImageWriterOptions&, ImageWriterSettings&) override {
        ++mSettingsAsks;
        mSettingsFormat = inFormatName;
        return noErr;
    }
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

struct SCommandRow;

class EveryCommand : public AppTest::AppFixture {
public:
    using AppFixture::Idle;
    using AppFixture::mAlerts;
    using AppFixture::mApp;
    using AppFixture::mHome;
    using AppFixture::RunUntil;
    void SetUp() override {
        mUseFakeClock = false;  // the board's port and the input task run on real time
        // Projector mode posts the pointer through an X server: a private one, the display list its screen.
        mX = std::make_unique<XvfbServer>("1024x768");
        setenv("DISPLAY", mX->Display().c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("XDG_SESSION_TYPE");
        mDisplays.emplace();
        mScreen = mDisplays->AddDisplay(Rect{0, 0, 768, 1024}, true);
        AppFixture::SetUp();
        UFrontProcess::SetOracle([] { return true; });
        mSetup.trayMenu = true;  // offscreen there is no tray: the menu is kept, not shown
        mSim = std::make_unique<TouchBoardSimProcess>();
        CCarbonXSerialPort::SetExtraPortPaths({mSim->PortPath()});
        Make();
        mApp->InstallProjector();  // as main does
        if (!mBus.Address().isEmpty()) {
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
        UEventPump::PostFrameworkCall([&] {
            mApp->HandleAppleEvent(ae_OpenApplication);
            launched = true;
        });
        ASSERT_TRUE(RunUntil([&] { return launched; }, std::chrono::seconds(20)));
        Idle();
        mSim->Send("wait GP5");
        ASSERT_TRUE(RunUntil([&] { return mApp->GetBoardStatus() == 2; }, std::chrono::seconds(20)))
            << "the simulated board was not adopted";
        AppTest::KeepWholeBoardCalibration(*mApp, mScreen);
        mDoc = dynamic_cast<CCorvaneCommandDoc*>(CCorvaneDoc::FindFrontDoc());
        ASSERT_NE(mDoc, nullptr);
        mWindow = dynamic_cast<CCorvaneWindow*>(mDoc->GetDocWindow());
        ASSERT_NE(mWindow, nullptr);
        ASSERT_NE(LMenuBar::GetCurrentMenuBar(), nullptr);
    }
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
        bar.UpdateMenus();
        for (const SMenu& menu : bar.GetMenus()) {
            for (const SMenuItem& item : menu.items) {
                if (item.command == command) return item.enabled;
            }
        }
        ADD_FAILURE() << "no menu item for " << command;
        return false;
    }
    // As the user sees it: the item of a window's menu, once that menu has opened.
    bool ShownEnabled(const QString& item) {
        for (QAction* title : mWindow->GetWidget()->findChild<QMenuBar*>()->actions()) {
            QMenu* menu = title->menu();
            for (QAction* action : menu != nullptr ? menu->actions() : QList<QAction*>()) {
                if (!action->text().startsWith(item)) continue;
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
        QKeyEvent event(type, key, type == QEvent::KeyPress ? Qt::NoModifier : Qt::KeyboardModifiers(ModifierOf(key)));
        QCoreApplication::sendEvent(mWindow->GetWidget(), &event);
    }
    static Qt::KeyboardModifier ModifierOf(Qt::Key key) {
        return key == Qt::Key_Shift ? Qt::ShiftModifier : key == Qt::Key_Meta ? Qt::MetaModifier : Qt::NoModifier;
    }
    // As a menu choice arrives: on the target, inside a framework step.
    void Choose(CommandT command) {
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
    void Settle() {
        Passes(5);
        Idle();
    }
    // A stroke drawn on the simulated board, once it has reached the live page.
    void Ink() {
        const size_t before = Live().GetPens().size();
        mSim->Send("stroke 3000,12000 9000,12000 9000,6000");
        ASSERT_TRUE(RunUntil([&] { return Live().GetPens().size() >= before + 3 && !Live().GetPens().back().mPenDown; },
                             std::chrono::seconds(20)))
            << "no ink arrived";
        Settle();
    }
    CPenList& Live() { return mApp->GetWhiteboard()->GetLivePage(); }
    SInt32 Snaps() const { return mDoc->GetSnapList().Count(); }
    bool ShowsLive() { return mWindow->GetMainBoardView()->GetPenList() == &Live(); }
    UInt16 MenuMark(CommandT command) {
        Boolean enabled = false, usesMark = false;
        UInt16 mark = 0;
        Str255 name = {0};
        LCommander::GetTarget()->ProcessCommandStatus(command, enabled, usesMark, mark, name);
        return usesMark ? mark : UInt16(0xFFFF);
    }
    // The document in front and its window become the ones the rows act on; false when there is none.
    bool FollowFrontDocument() {
        mDoc = dynamic_cast<CCorvaneCommandDoc*>(CCorvaneDoc::FindFrontDoc());
        mWindow = mDoc == nullptr ? nullptr : dynamic_cast<CCorvaneWindow*>(mDoc->GetDocWindow());
        return mWindow != nullptr;
    }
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
        auto* bar = dynamic_cast<CWindowHeader*>(mWindow->FindPaneByID(header));
        ASSERT_NE(bar, nullptr) << "the panel header is not a header bar";
        bar->SimulateHotSpotClick(1, 0);
        Settle();
    }
    CSnapListView& SnapList() { return *dynamic_cast<CSnapListView*>(mWindow->FindPaneByID(FourCC("ThmL"))); }
    size_t Selected() { return SnapList().GetSnapGroup()->GetPages().size(); }
    bool ClipboardHoldsSnaps() const {
        ASnapClipboard* clipboard = PaneServices::Of(mWindow).mClipboard;
        return clipboard != nullptr && clipboard->HasVectorData();
    }
    // The files export wrote under a name: the format adds its extension, many pages their numbers.
    size_t ExportedFiles(const std::string& name) const {
        size_t files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(mHome)) {
            const std::string file = entry.path().filename().string();
            if (entry.is_regular_file() && entry.file_size() > 0 && file.find(name) != std::string::npos) ++files;
        }
        return files;
    }
    // Export with a name given: it asks for the file and writes one a page.
    static std::function<void(EveryCommand&, CommandT)> ExportsPages(const char* name, size_t pages) {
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
        return [](EveryCommand& f, CommandT command) {
            const int before = f.mDialogs.mShown;
            f.Choose(command);
            EXPECT_GT(f.mDialogs.mShown, before) << "no dialog came";
            EXPECT_EQ(f.mDialogs.mLast, std::type_index(typeid(Dialog))) << f.mDialogs.mLast.name();
        };
    }
    // The preferences, opened at a panel.
    static std::function<void(EveryCommand&, CommandT)> OpensPreferencesAt(PaneIDT panel) {
        return [panel](EveryCommand& f, CommandT command) {
            Opens<CCorvanePrefsDialog>()(f, command);
            EXPECT_EQ(f.mDialogs.mPrefsPanel, panel);
        };
    }
    // Runs the rows in order on this one program; each row's state builds on the rows before.
    void RunRows(const std::vector<SCommandRow>& rows);

    // Calls the method on the bus and runs framework steps until the answer comes.
    QDBusMessage Call(const QString& method, const QVariantList& args = {}) {
        return AppTest::CallAdaptor(*mApp, *mServer, *mClient, method, args);
    }

    std::unique_ptr<XvfbServer> mX;
    std::optional<FakeDisplayList> mDisplays;
    GDHandle mScreen = nullptr;
    std::unique_ptr<TouchBoardSimProcess> mSim;
    AppTest::PrivateBus mBus;
    std::unique_ptr<QDBusConnection> mServer;
    std::unique_ptr<QDBusConnection> mClient;
    std::unique_ptr<CCorvaneDBusAdaptor> mAdaptor;
    CCorvaneCommandDoc* mDoc = nullptr;
    CCorvaneWindow* mWindow = nullptr;
    DialogCanceller mDialogs;
    SystemDialogs mSystem;
    AppTest::RecordingViewer mHelp;
};

// One menu command in one state: how to reach the state, whether the item is enabled there, and, when it
// is, what choosing it must have done (the check chooses it itself, so that it can compare before and after).
struct SCommandRow {
    CommandT command;
    const char* state;
    std::function<void(EveryCommand&)> arrange;
    bool enabled;
    std::function<void(EveryCommand&, CommandT)> effect;
};

using F = EveryCommand;

inline void Nothing(F&) {}

// A tray item or a D-Bus method: how to reach its state and what it must have done.
struct SCallRow {
    const char* call;
    std::function<void(EveryCommand&)> arrange;
    std::function<void(EveryCommand&)> effect;
};

inline void Tray(F& f, CommandT item) { EXPECT_EQ(f.mApp->GetTrayMenu()->Choose(item), kEventHandled); }
inline void Bus(F& f, const char* method) {
    const QDBusMessage reply = f.Call(method);
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    f.Settle();
}
inline bool ProjectorBecomes(F& f, bool on) {
    // Turning on runs the calibration's exchange with the board: on a busy machine that takes seconds.
    return f.RunUntil([&] { return f.mApp->GetProjector().IsOn() == on; }, std::chrono::seconds(30));
}

// The rows of the command groups, each in the file of its group.
extern const std::vector<SCommandRow> kBoardRows;
extern const std::vector<SCommandRow> kViewRows;
extern const std::vector<SCommandRow> kApplicationRows;
extern const std::vector<SCommandRow> kFileRows;
extern const std::vector<SCommandRow> kSnapListRows;
extern const std::vector<SCallRow> kCallRows;
extern const std::vector<SCallRow> kProjectorAndExportRows;
