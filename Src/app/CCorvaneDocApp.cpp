#include "CCorvaneDocApp.h"

#include "AlertIDs.h"
#include "AlertSink.h"
#include "AppCommands.h"
#include "CAppPublishing.h"
#include "CAppServices.h"
#include "CAppSnapExport.h"
#include "CBoardStatusNotifier.h"
#include "CChangePreferencesAction.h"
#include "CCheckedDocumentFile.h"
#include "CCorvaneDoc.h"
#include "CCorvanePrefs.h"
#include "CCorvaneSettings.h"
#include "CCorvaneTrayMenu.h"
#include "CFullScreen.h"
#include "CPenList.h"
#include "CProjectorLink.h"
#include "CScreenSelectDialog.h"
#include "CSysUtilWindowEventAttachment.h"
#include "CWhiteboard.h"
#include "Diagnostics.h"
#include "Files.h"
#include "LEventDispatcher.h"
#include "LException.h"
#include "LMenuBar.h"
#include "ScreenChoice.h"
#include "ScreenGrab.h"
#include "SnapMessages.h"
#include "Ticks.h"
#include "UDesktop.h"

namespace {

// Until a projector is installed: off, and every request refused.
AProjectorMode gNoProjector;

}  // namespace

CCorvaneDocApp::CCorvaneDocApp(const SCorvaneAppSetup& inSetup)
    : CCorvaneApp(kSplashWindow, inSetup.splashSeconds, GetVersionString(), GetAppPhraseString(), false, true,
                  inSetup.panelFifoPath),
      mNotifierDue(TickCount() + kNotifierDelay),
      mProjector(&gNoProjector) {
    // Comes first because both links below are made with a reference to it; likewise the export
    // service precedes the publishing that draws through it.
    mWhiteboard = std::make_unique<CWhiteboard>(inSetup.panelFolder, inSetup.shmKey);
    SWhiteboardServices services;
    services.application = &mWhiteboardAppLink;
    mWhiteboard->SetServices(services);
    mLiveBoardLink = std::make_unique<CLiveBoardLink>(*mWhiteboard);
    mBoardManagerLink = std::make_unique<CBoardManagerLink>(*mWhiteboard);
    mSnapExport = std::make_unique<CAppSnapExport>();
    mPublishing = std::make_unique<CAppPublishing>(mSnapExport->GetGraphics());

    // The tray menu is optional: when making it fails, the application logs that and runs without
    // one.
    if (inSetup.trayMenu) {
        try {
            mTrayMenu = std::make_unique<CCorvaneTrayMenu>(
                MENU_Tray, [this](CommandT command) { return DoHandleTrayCommand(command); }, true);
        } catch (...) {
            LogDiagnostic("No tray menu: menu resource 6000 is missing");
        }
    }
}

CCorvaneDocApp::~CCorvaneDocApp() {
    // Nothing below may escape a destructor; each step goes on after a failure of the one before.
    try {
        mProjector->TurnOff();
    } catch (...) {
        LogCaughtFailure("~CCorvaneDocApp: turning projector mode off failed");
    }
    // Rendered while the preferences that size the picture are still there: the clipboard keeps the pages
    // for other programs after this one has gone.
    try {
        CallInScrapPromises();
    } catch (...) {
        LogCaughtFailure("~CCorvaneDocApp: the pages promised to the clipboard could not be rendered");
    }
    try {
        CCorvanePrefs* prefs = GetCorvanePrefs();
        const bool keep = prefs != nullptr && prefs->mSettings.mGeneral.mKeepBoardContent;
        // Without preferences the live page is erased, as if keeping it had been turned off.
        if (!keep && mWhiteboard != nullptr) mWhiteboard->GetLivePage().Erase(true);
    } catch (...) {
        LogCaughtFailure("~CCorvaneDocApp: the live page could not be erased");
    }
    mPortManager.KillAllNodesExcept(nullptr);
    FinalizePreferences();
    mNotifier.reset();
    // Documents still listed hold the services' host, which is destroyed below, so they have to
    // let go of it first.
    for (LDocument* document : LDocument::sDocumentList) {
        if (auto* doc = dynamic_cast<CCorvaneDoc*>(document)) doc->ForgetHost();
    }
    SetProjector(nullptr);
    // The ports are closed: no input thread reaches the projector's input host any more. The projector's
    // link reads the settings through the services' document host, so it goes first.
    mProjectorLink.reset();
    mServices.reset();
    // Both links refer to the board manager and so go before it.
    mBoardManagerLink.reset();
    mLiveBoardLink.reset();
    mWhiteboard.reset();
    mTrayMenu.reset();
    mMenuBar.reset();
}

void CCorvaneDocApp::HoldServices(std::unique_ptr<CAppServices> inServices) { mServices = std::move(inServices); }

const SPaneServices& CCorvaneDocApp::GetPaneServices() const {
    return mServices != nullptr ? mServices->GetPaneServices() : PaneServices::None();
}

ACorvaneDocHost& CCorvaneDocApp::GetDocumentHost() const {
    ThrowIfNil_(mServices);
    return mServices->GetDocumentHost();
}

// ---- settings

void CCorvaneDocApp::ChangedPreferences() {
    CCorvanePrefs* prefs = GetCorvanePrefs();
    if (prefs == nullptr) return;
    prefs->Synchronize();
    prefs->SavePreferences();
}

void CCorvaneDocApp::DoPreferences(int inPanel) {
    // With no dialog installed the command does nothing; with one, missing preferences throw.
    if (!mPreferencesDialog) return;
    CCorvanePrefs* prefs = GetCorvanePrefs();
    ThrowIfNil_(prefs);
    // The dialog edits this copy, so a cancel leaves the live settings untouched.
    CCorvaneSettings copy(prefs->mSettings);
    if (!mPreferencesDialog(copy, inPanel)) return;
    // Posting performs it at once; Undo puts the old settings back.
    PostAction(new CChangePreferencesAction(prefs->mSettings, copy, [this] { ChangedPreferences(); }));
}

CCorvaneSettings& CCorvaneDocApp::GetSettings() {
    CCorvanePrefs* prefs = GetCorvanePrefs();
    ThrowIfNil_(prefs);
    return prefs->mSettings;
}

// ---- board status and pens

void CCorvaneDocApp::SetBoardStatus(SInt32 inStatus) {
    // A repeated status stops here, so listeners hear of changes only.
    if (inStatus == mBoardStatus) return;
    mBoardStatus = inStatus;
    BroadcastMessage(msg_BoardStatusChanged, reinterpret_cast<void*>(intptr_t(inStatus)));
}

void CCorvaneDocApp::SuppressStatusNotifier(bool inSuppress) {
    // Remembered as well as passed on, since the notifier is made some time after the start;
    // MakeStatusNotifier applies the flag then.
    mSuppressNotifications = inSuppress;
    if (mNotifier) mNotifier->Suppress(inSuppress);
}

void CCorvaneDocApp::BroadcastGlobalColor(SInt32 inPenKind) {
    // A listener that answers the broadcast by calling this again returns at once instead of
    // looping. The flag is cleared on an exception too, or one failure would block every later
    // colour change.
    if (mInBroadcastGlobalColor) return;
    mInBroadcastGlobalColor = true;
    try {
        BroadcastMessage(msg_GlobalPenColor, reinterpret_cast<void*>(intptr_t(inPenKind)));
        RequireWhiteboard().SetBoardColor(inPenKind);
    } catch (...) {
        mInBroadcastGlobalColor = false;
        throw;
    }
    mInBroadcastGlobalColor = false;
}

// ---- projector and modal state

void CCorvaneDocApp::SetProjector(AProjectorMode* inProjector) {
    mProjector = inProjector != nullptr ? inProjector : &gNoProjector;
}

Handle CCorvaneDocApp::PictureOfScreen(GDHandle inScreen) {
    std::string whyNot;
    PicHandle picture = GrabScreenPicture(inScreen, whyNot);
    if (picture == nullptr && !mToldScreenNotGrabbed) {
        // Set before the alert, so a further request made while it is up does not raise a second
        // one.
        mToldScreenNotGrabbed = true;
        ParamLongText(whyNot);
        StopAlert(ALRT_ScreenNotGrabbed);
    }
    return picture;
}

void CCorvaneDocApp::InstallProjector() {
    // The document host and the board manager are both checked here, so when either is missing
    // this throws before anything is installed.
    mProjectorLink = std::make_unique<CProjectorLink>(*this, GetDocumentHost(), *this, RequireWhiteboard());
    SetProjector(&mProjectorLink->GetProjector());
    ScreenChoice::SetChooser([this](GDHandle& ioScreen, bool inAlwaysAsk) {
        return CScreenSelectDialog::HandleDialog(this, &ioScreen, inAlwaysAsk, false);
    });
    // Replaces the set given in the constructor. Initialize passes the same four again, so
    // whichever runs later leaves the board manager with both the projector and the preferences.
    mWhiteboard->SetServices({&mWhiteboardAppLink, &mProjectorLink->GetProjector(), GetCorvanePrefs(), &mBoardDialogs});
    // The dashboard's corner follows the preferences.
    if (CCorvanePrefs* prefs = GetCorvanePrefs()) prefs->AddListener(&mProjectorLink->GetProjector());
}

bool CCorvaneDocApp::HasProjector() const { return mProjector != &gNoProjector; }

bool CCorvaneDocApp::AllowSleep() {
    if (mWhiteboard == nullptr) return true;
    // A pointer-only board keeps the machine awake; with no board manager nothing does.
    return !mWhiteboard->GetBoardConfiguration().HavePointerOnlyBoard();
}

// The dashboard stays usable while the dialog's loop runs: clicks in utility windows reach them first.
void CCorvaneDocApp::DesktopDeactivateSelf() {
    mProjector->SetModalState(true);
    if (LEventDispatcher* dispatcher = LEventDispatcher::GetCurrentEventDispatcher()) {
        if (!mUtilityWindowClicks) mUtilityWindowClicks = std::make_unique<CSysUtilWindowEventAttachment>();
        // The application keeps ownership, hence the false: the attachment is used again for the
        // next dialog and must outlive this dispatcher.
        dispatcher->AddAttachment(mUtilityWindowClicks.get(), nullptr, false);
    }
}

void CCorvaneDocApp::DesktopActivateSelf() {
    if (mUtilityWindowClicks) {
        // Taken off the host it was really put on, as the current dispatcher may be another one by
        // now; there is none if no dispatcher was running.
        if (LAttachable* host = mUtilityWindowClicks->GetOwnerHost())
            host->RemoveAttachment(mUtilityWindowClicks.get());
    }
    mProjector->SetModalState(false);
}

// ---- suspend and resume

void CCorvaneDocApp::EventSuspend(const EventRecord& inMacEvent) {
    // The base class comes last here and first in EventResume, which undoes these steps in reverse
    // order.
    RequireWhiteboard().Suspend(true);
    mProjector->SuspendedApplication();
    // A full-screen board gives the screen back, and its toolbar goes, while another program is in front.
    if (auto* board = dynamic_cast<CFullScreen*>(UDesktop::FetchTopRegular())) board->DeactivateFullScreen();
    BroadcastMessage(msg_AppSuspended);
    CCorvaneApp::EventSuspend(inMacEvent);
}

void CCorvaneDocApp::EventResume(const EventRecord& inMacEvent) {
    CCorvaneApp::EventResume(inMacEvent);
    BroadcastMessage(msg_AppResumed);
    if (auto* board = dynamic_cast<CFullScreen*>(UDesktop::FetchTopRegular())) board->ActivateFullScreen();
    // Another program may have changed the clipboard while it was in front.
    mScrap.ScrapSync();
    mProjector->ResumedApplication();
    RequireWhiteboard().Resume();
}

CWhiteboard& CCorvaneDocApp::RequireWhiteboard() const {
    ThrowIfNil_(mWhiteboard);
    return *mWhiteboard;
}
