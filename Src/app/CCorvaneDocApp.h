// The one application object: it builds and owns the board manager, the
// board views' and documents' links to it, the status notifier and the tray
// menu, and holds the services that CDesktopSession::WireApplication makes
// (CAppServices), whose links, the documents' host among them, reach it
// through the narrow interfaces it implements; it runs the start-up that
// waits for the board manager (documents reopened or a new one made,
// projector mode at start when asked, the status notifier after 660 ticks)
// and records the documents open at quit. Its menu commands go through its
// table (CAppCommandTable); its received events, tray items and projector
// switch go to its command handler (CAppCommandHandler).
#pragma once

#include <sys/types.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AApplicationControls.h"
#include "AApplicationParts.h"
#include "AProjectorMode.h"
#include "AReceivedEvents.h"
#include "AlertIDs.h"
#include "BoardMessages.h"
#include "CCorvaneApp.h"
#include "CCorvaneScrap.h"
#include "CCorvaneTempItems.h"
#include "CDownloadManager.h"
#include "CMerrowindCommunication.h"
#include "CWhiteboardAppLink.h"
#include "CWhiteboardDialogs.h"
#include "CWhiteboardLinks.h"
#include "LBroadcaster.h"
#include "LListener.h"
#include "MacOS102Shm.h"
#include "PaneServices.h"

class ACorvaneDocHost;
class CBoardStatusNotifier;
class CCheckedDocumentFile;
class CSysUtilWindowEventAttachment;
class CAppPublishing;
class CAppServices;
class CAppSnapExport;
class CExportGraphics;
class CProjectorLink;
class CCorvaneDoc;
class CCorvaneSettings;
struct SCorvaneDocParts;
class CCorvaneTrayMenu;
class CWhiteboard;
class LMenuBar;

// Where the application meets the outside: tests move these aside.
struct SCorvaneAppSetup {
    std::string panelFolder = CMerrowindCommunication::kDefaultFolder;
    key_t shmKey = MacOS102Shm::kDefaultKey;
    std::string panelFifoPath = CPortManager::kPanelFifoPath;
    double splashSeconds = 2.0;
    bool trayMenu = true;
};

class CCorvaneDocApp : public CCorvaneApp,
                       public LBroadcaster,
                       public LListener,
                       public AServicesHost,
                       public AApplicationParts,
                       public AApplicationControls,
                       public AReceivedEvents {
public:
    // The steps of start-up, in the order they are reached.
    enum class EStartupStep {
        Constructed,
        Initialized,
        StartupPending,
        DocumentsReady,  // documents reopened or a new one made; waiting for an active board
        Running,         // an active board was seen; projector mode switched on when asked
    };
    static constexpr UInt32 kNotifierDelay = 660;

    explicit CCorvaneDocApp(const SCorvaneAppSetup& inSetup = {});
    ~CCorvaneDocApp() override;

    // Once, straight after construction: holds the installed services until the destructor removes them,
    // after the preferences are finalised.
    void HoldServices(std::unique_ptr<CAppServices> inServices);

    // Start-up.
    bool EnvironmentIsAcceptable() override;
    void MakeMenuBar() override;
    void Initialize() override;
    // The launch without documents to open: the rest waits for the board manager.
    virtual void StartUp();
    void SpendTime(const EventRecord& inMacEvent) override;
    void FinalStartup();
    // Opens (where inMayOpen) and tells of each lesson whose changes the last session's end saved into a
    // copy, its own file being unwritable; true when it opened one.
    bool TellOfSavedInstead(bool inMayOpen);
    void HackFinalStartupPartTwo();
    EStartupStep GetStartupStep() const { return mStep; }

    // Documents.
    CPreferences* MakeNewPreferences() override;
    // Takes what CheckDocumentFile read of the file, when it read that file.
    CDoc* InternalOpenDocument(FSSpec* inSpec) override;
    void CheckDocumentFile(FSSpec& inSpec) override;
    bool OpenDocumentFile(FSSpec& inSpec) override { return TryOpenDocument(&inSpec) != nullptr; }
    void ForgetCheckedDocumentFile() override;
    CDoc* InternalMakeNewDocument() override;
    void GetDocTypeList(OSType (&outTypes)[4], long* ioCount) override;
    void DoQuit(SInt32 inSaveOption = 0) override;
    // The session ends (a TERM, a hang-up) and nobody is there to answer: every document's unsaved
    // changes are written where the next start opens them, and the run quits without a question.
    void EndSession();
    void ListenToMessage(MessageT inMessage, void* ioParam) override;

    // Settings.
    // Tells every listener of the preferences (msg_PrefsChanged) and saves the file.
    void ChangedPreferences() override;
    virtual void DoPreferences(int inPanel);
    // The preferences dialog edits a copy and answers true on OK; without one the commands stay disabled.
    using PreferencesDialog = std::function<bool(CCorvaneSettings& ioCopy, int inPanel)>;
    void SetPreferencesDialog(PreferencesDialog inDialog) { mPreferencesDialog = std::move(inDialog); }
    bool HasPreferencesDialog() const { return bool(mPreferencesDialog); }
    // The image export service: its formats, the export and the import of pictures.
    CExportGraphics& GetExportGraphics();
    CCorvaneSettings& GetSettings();

    // Board status and pens.
    void SetBoardStatus(SInt32 inStatus) override;
    SInt32 GetBoardStatus() const override { return mBoardStatus; }
    void SuppressStatusNotifier(bool inSuppress) override;
    bool IsPrinting() const override { return CCorvaneApp::IsPrinting(); }
    void SetPrinting(bool inPrinting) override { CCorvaneApp::SetPrinting(inPrinting); }
    void OpenNewDocument() override { MakeNewDocument(); }
    CBoardStatusNotifier* GetStatusNotifier() const { return mNotifier.get(); }
    void BroadcastGlobalColor(SInt32 inPenKind) override;

    // Commands, received events and the tray menu.
    bool ObeyCommand(CommandT inCommand, void* ioParam) override;
    void FindCommandStatus(CommandT inCommand, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                           Str255 outName) override;
    // One received event by its number; false for a number nobody answers.
    bool HandleAppleEvent(SInt32 inNumber) override;
    // A tray item's command.
    OSStatus DoHandleTrayCommand(CommandT inCommand);
    void ToggleProjector(bool inBroadcast) override;
    void UpdateDockItems() override;
    CCorvaneTrayMenu* GetTrayMenu() const { return mTrayMenu.get(); }

    // The projector; the stand-in answers that it is off and does nothing.
    void SetProjector(AProjectorMode* inProjector);
    // Builds the real projector mode, owned by the application, and installs it here and in the board manager;
    // after HoldServices, since its link reads the settings through the document host.
    void InstallProjector();
    CProjectorLink* GetProjectorLink() const { return mProjectorLink.get(); }
    AProjectorMode& GetProjector() const override { return *mProjector; }
    CCorvanePrefs* GetCorvanePrefs() override { return CCorvaneApp::GetCorvanePrefs(); }
    bool HasProjector() const;

    bool AllowSleep() override;
    // A modal dialog or alert is up, or gone again: the projector follows.
    void DesktopDeactivateSelf() override;
    void DesktopActivateSelf() override;
    CWhiteboard* GetWhiteboard() const override { return mWhiteboard.get(); }
    // The board manager, or err_NilPointer.
    CWhiteboard& RequireWhiteboard() const;
    // Shows the running firmware downloads.
    CDownloadManager& GetDownloadManager() { return mDownloadManager; }
    // The clipboard bridge: copy and cut put pages there, paste takes copies back.
    CCorvaneScrap& GetScrap() { return mScrap; }

    // Capability flags (set by the start gate).
    bool mHasWindowManager = false;
    bool mHasDragImages = false;
    bool mProjectorFeature = false;
    bool mDashboardFeature = false;
    bool mHasInternetConfig = false;
    bool mHasURLAccess = false;
    bool mImageFeature = false;

    bool HasImageFeature() const override { return mImageFeature; }
    // The presenter is told only the first time, since every later try fails alike and would otherwise do
    // nothing without a word.
    Handle PictureOfScreen(GDHandle inScreen) override;

    // Those CAppServices built; none before it and after it went. Dialogs made under the application find
    // them here.
    const SPaneServices& GetPaneServices() const override;
    // The host every document is made with, the services' own; err_NilPointer without them.
    ACorvaneDocHost& GetDocumentHost() const;

protected:
    void EventSuspend(const EventRecord& inMacEvent) override;
    void EventResume(const EventRecord& inMacEvent) override;

private:
    friend class CAppServices;

    void MakeStatusNotifier();
    // What every document is made with: the services' document host, and the publishing service.
    SCorvaneDocParts DocumentParts();
    // The dialogs show documents by the name and file-name ending of their type.
    static void RegisterDocumentType();

    SInt32 mBoardStatus = kRecordNothingYet;
    UInt32 mNotifierDue;
    bool mInBroadcastGlobalColor = false;
    bool mRecordingClosingDocs = false;
    // The board manager has its link from the start; the other links are the services' own.
    CWhiteboardAppLink mWhiteboardAppLink{*this, *this};
    std::unique_ptr<CWhiteboard> mWhiteboard;  // the board manager
    CDownloadManager mDownloadManager{this};
    std::unique_ptr<CLiveBoardLink> mLiveBoardLink;
    std::unique_ptr<CBoardManagerLink> mBoardManagerLink;
    CWhiteboardDialogs mBoardDialogs;
    std::unique_ptr<CBoardStatusNotifier> mNotifier;
    // Made on the first modal dialog and kept; on the dispatcher of that dialog's loop while it runs.
    std::unique_ptr<CSysUtilWindowEventAttachment> mUtilityWindowClicks;
    std::unique_ptr<CAppSnapExport> mSnapExport;
    std::unique_ptr<CAppPublishing> mPublishing;  // writes its images through the export service
    CCorvaneTempItems mTempItems;                 // the disk copies of the pages' pictures
    CCorvaneScrap mScrap;                         // after the disk copies: its last promises may still draw pages
    AProjectorMode* mProjector;
    std::unique_ptr<CProjectorLink> mProjectorLink;
    bool mStartupPending = false;
    bool mWaitingForActiveBoard = false;
    bool mSuppressNotifications = false;
    bool mMenusUpdated = false;
    bool mHadDocument = false;
    std::unique_ptr<CCheckedDocumentFile> mCheckedFile;  // between the check and the open it is for
    bool mToldScreenNotGrabbed = false;
    std::unique_ptr<CCorvaneTrayMenu> mTrayMenu;
    std::unique_ptr<LMenuBar> mMenuBar;
    EStartupStep mStep = EStartupStep::Constructed;
    PreferencesDialog mPreferencesDialog;
    std::unique_ptr<CAppServices> mServices;
};
