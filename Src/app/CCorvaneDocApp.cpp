#include "CCorvaneDocApp.h"

#include <cstdio>
#include <cstring>

#include "AppCommands.h"
#include "CAnnotationLink.h"
#include "CAppCommandTable.h"
#include "CAppPublishing.h"
#include "CAppServices.h"
#include "CAppSnapExport.h"
#include "CBoardStatusNotifier.h"
#include "CChangePreferencesAction.h"
#include "CCorvaneCommandDoc.h"
#include "CCorvanePrefs.h"
#include "CCorvaneSettings.h"
#include "CCorvaneTrayMenu.h"
#include "CFullScreen.h"
#include "CPenList.h"
#include "CProjectorLink.h"
#include "CScreenSelectDialog.h"
#include "CSysUtilWindowEventAttachment.h"
#include "CTouchBoardParser.h"
#include "CWhiteboard.h"
#include "CWindow.h"
#include "Diagnostics.h"
#include "Files.h"
#include "LEventDispatcher.h"
#include "LException.h"
#include "LMenuBar.h"
#include "LWindow.h"
#include "MacRoman.h"
#include "ResourceStore.h"
#include "ScreenChoice.h"
#include "ScreenGrab.h"
#include "SnapMessages.h"
#include "Ticks.h"
#include "UDesktop.h"
#include "UFileDialogs.h"
#include "ViewServices.h"

namespace {

// Until a projector is installed: off, and every request refused.
class CNoProjector : public ACorvaneProjector {
public:
    bool IsOn() const override { return false; }
    bool IsAutomatic() const override { return false; }
    bool IsCalibrating() const override { return false; }
    bool IsAnnotating() const override { return false; }
    bool IsSpotlighting() const override { return false; }
    bool IsRevealing() const override { return false; }
    bool IsDashboardVisible() const override { return false; }
    void EnableProjector(bool) override {}
    void TurnOn() override {}
    void TurnOff() override {}
    void ToggleDashboard() override {}
    void ToggleKeyboard() override {}
    void SuspendedApplication() override {}
    void ResumedApplication() override {}
    void SetModalState(bool) override {}
    LBroadcaster* GetBroadcaster() override { return nullptr; }
};

CNoProjector gNoProjector;

}  // namespace

CCorvaneDocApp::CCorvaneDocApp(const SCorvaneAppSetup& inSetup)
    : CCorvaneApp(kSplashWindow, inSetup.splashSeconds, GetVersionString(), GetAppPhraseString(), false, true,
                  inSetup.panelFifoPath),
      mNotifierDue(TickCount() + kNotifierDelay),
      mProjector(&gNoProjector) {
    mWhiteboard = std::make_unique<CWhiteboard>(inSetup.panelFolder, inSetup.shmKey);
    SWhiteboardServices services;
    services.application = &mWhiteboardAppLink;
    mWhiteboard->SetServices(services);
    mLiveBoardLink = std::make_unique<CLiveBoardLink>(*mWhiteboard);
    mBoardManagerLink = std::make_unique<CBoardManagerLink>(*mWhiteboard);
    mAnnotationLink = std::make_unique<CAnnotationLink>(*this);
    mSnapExport = std::make_unique<CAppSnapExport>();
    mPublishing = std::make_unique<CAppPublishing>(mSnapExport->GetGraphics());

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
        if (!keep && mWhiteboard != nullptr) mWhiteboard->GetLivePage().Erase(true);
    } catch (...) {
        LogCaughtFailure("~CCorvaneDocApp: the live page could not be erased");
    }
    mPortManager.KillAllNodesExcept(nullptr);
    FinalizePreferences();
    mNotifier.reset();
    mServices.reset();
    SetProjector(nullptr);
    // The ports are closed: no input thread reaches the projector's input host any more.
    mProjectorLink.reset();
    mBoardManagerLink.reset();
    mLiveBoardLink.reset();
    mWhiteboard.reset();
    mTrayMenu.reset();
    mMenuBar.reset();
}

void CCorvaneDocApp::HoldServices(std::unique_ptr<CAppServices> inServices) { mServices = std::move(inServices); }

// ---- start-up

bool CCorvaneDocApp::EnvironmentIsAcceptable() {
    if (!CApp::EnvironmentIsAcceptable()) return false;
    mHasWindowManager = true;
    mHasDragImages = true;
    mHasInternetConfig = true;
    mHasURLAccess = true;
    mProjectorFeature = true;
    mDashboardFeature = true;
    mImageFeature = true;
    ViewServices::SetCapabilities({mProjectorFeature, mImageFeature});
    return true;
}

void CCorvaneDocApp::MakeMenuBar() {
    try {
        mMenuBar = std::make_unique<LMenuBar>(128);
    } catch (...) {
        LogDiagnostic("No menu bar: menu bar resource 128 is missing");
    }
}

CExportGraphics& CCorvaneDocApp::GetExportGraphics() { return mSnapExport->GetGraphics(); }

void CCorvaneDocApp::Initialize() {
    CCorvaneApp::Initialize();
    CCorvanePrefs* prefs = GetCorvanePrefs();
    ThrowIfNil_(prefs);
    gMerrowindRemoteIDFilter = prefs->mSettings.mGeneral.mRemoteIDFilter;
    if (const std::string about = ResourceStore::GetIndString(STRx_CorvaneTexts, 10);
        mMenuBar != nullptr && !about.empty())
        mMenuBar->SetCommandText(cmd_About, about);
    mWhiteboard->SetServices(
        {&mWhiteboardAppLink, mProjectorLink ? &mProjectorLink->GetProjector() : nullptr, prefs, &mBoardDialogs});
    prefs->AddListener(mWhiteboard.get());
    prefs->AddListener(mSnapExport.get());
    if (mProjectorLink) prefs->AddListener(&mProjectorLink->GetProjector());
    prefs->Synchronize();
    ThrowIfNil_(prefs->GetWhiteboard());
    prefs->GetWhiteboard()->StartIdling();
    if (mPortManager.IsMerrowindRunning()) mWhiteboard->SendReleaseCommandOnStartUp();
    mStep = EStartupStep::Initialized;
}

void CCorvaneDocApp::StartUp() {
    mStartupPending = true;
    mStep = EStartupStep::StartupPending;
}

void CCorvaneDocApp::SpendTime(const EventRecord& inMacEvent) {
    CSplashHandler::SpendTime(inMacEvent);
    if (mStartupPending && RequireWhiteboard().Ready()) {
        FinalStartup();
        mWaitingForActiveBoard = true;
    }
    if (mWaitingForActiveBoard && RequireWhiteboard().GetBoardConfiguration().HaveActiveBoard()) {
        mWaitingForActiveBoard = false;
        HackFinalStartupPartTwo();
    }
    if (mNotifierDue != 0 && SInt32(TickCount() - mNotifierDue) >= 0) MakeStatusNotifier();
    if (mMenusUpdated) {
        UpdateDockItems();
        mMenusUpdated = false;
    }
    // The menus live in the document window here, so closing the last document ends the run.
    if (mHadDocument && LDocument::sDocumentList.empty() && !IsQuitting()) DoQuit();
}

void CCorvaneDocApp::MakeStatusNotifier() {
    mNotifier =
        std::make_unique<CBoardStatusNotifier>(mBoardStatus, [this] { return RequireWhiteboard().HaveBoards(); });
    AddListener(mNotifier.get());
    if (mSuppressNotifications) mNotifier->Suppress(true);
    if (mBoardStatus == kRecordNothingYet) SetBoardStatus(kRecordBoardRemoved);
    mNotifierDue = 0;
}

void CCorvaneDocApp::FinalStartup() {
    mStartupPending = false;
    if (!RequireWhiteboard().HaveBoards()) WaitForSplash();
    CCorvanePrefs* prefs = GetCorvanePrefs();
    // A document opened meanwhile (handed over on the bus by a later start) is the one the user asked for.
    bool opened = !LDocument::sDocumentList.empty();
    if (!opened && prefs != nullptr && prefs->mSettings.mGeneral.mReopenDocuments) {
        try {
            for (CFSSpec& file : prefs->mReopenDocuments) {
                if (!file.ResolveSpec() || file.AliasChanged()) continue;
                if (TryOpenDocument(file.GetSpec()) != nullptr) opened = true;
            }
        } catch (...) {
            // A document that cannot be opened ends the reopening; the others stay closed.
        }
    }
    mStep = EStartupStep::DocumentsReady;
    if (!opened) ProcessCommand(cmd_New, nullptr);
}

void CCorvaneDocApp::HackFinalStartupPartTwo() {
    CWhiteboard& board = RequireWhiteboard();
    CCorvanePrefs* prefs = GetCorvanePrefs();
    const bool atStart = prefs != nullptr && prefs->mSettings.mProjector.mProjectorAtStart;
    if (atStart || board.GetBoardConfiguration().HaveNimboBoard()) mProjector->TurnOn();
    mStep = EStartupStep::Running;
}

// ---- documents

CPreferences* CCorvaneDocApp::MakeNewPreferences() { return new CCorvanePrefs(mWhiteboard.get()); }

namespace {

// A new document's window comes to the front and takes the keyboard, so its commands are the menus'.
CDoc* Fronted(CCorvaneDoc* inDoc) {
    if (CWindow* window = inDoc->GetDocWindow()) window->Select();
    return inDoc;
}

}  // namespace

CDoc* CCorvaneDocApp::InternalOpenDocument(FSSpec* inSpec) {
    auto* doc = new CCorvaneCommandDoc(this, inSpec, mWhiteboard.get());
    mHadDocument = true;
    return Fronted(doc);
}

void CCorvaneDocApp::CheckDocumentFile(FSSpec& inSpec) { CCorvaneDoc::CheckFile(inSpec); }

CDoc* CCorvaneDocApp::InternalMakeNewDocument() {
    CCorvanePrefs* prefs = GetCorvanePrefs();
    const bool keep = prefs != nullptr && prefs->mSettings.mGeneral.mKeepBoardContent;
    if (!keep) RequireWhiteboard().GetLivePage().Erase(true);
    auto* doc = new CCorvaneCommandDoc(this, nullptr, mWhiteboard.get());
    mHadDocument = true;
    return Fronted(doc);
}

void CCorvaneDocApp::RegisterDocumentType() {
    std::string description;
    if (!ResourceStore::GetStringResource(FourCC("STR "), STR_DocumentKind, description)) description = "Corvane";
    UFileDialogs::RegisterFileType(kCorvaneDocType, {MacRoman::ToUtf8(description), kCorvaneDocExtension, {}});
}

void CCorvaneDocApp::GetDocTypeList(OSType (&outTypes)[4], long* ioCount) {
    outTypes[0] = kCorvaneDocType;
    *ioCount = 1;
}

CCorvaneDoc* CCorvaneDocApp::FindFrontDoc() {
    if (LWindow* front = UDesktop::FetchTopRegular()) {
        if (CCorvaneDoc* doc = CCorvaneDoc::FindOwnerDoc(front)) return doc;
    }
    if (LDocument::sDocumentList.empty()) return nullptr;
    return dynamic_cast<CCorvaneDoc*>(LDocument::sDocumentList.front());
}

void CCorvaneDocApp::DoQuit(SInt32 inSaveOption) {
    CCorvanePrefs* prefs = GetCorvanePrefs();
    mRecordingClosingDocs = prefs != nullptr && prefs->mSettings.mGeneral.mReopenDocuments;
    if (prefs != nullptr) prefs->mReopenDocuments.clear();
    try {
        CCorvaneApp::DoQuit(inSaveOption);
    } catch (...) {
        mRecordingClosingDocs = false;
        throw;
    }
    mRecordingClosingDocs = false;
}

void CCorvaneDocApp::ListenToMessage(MessageT inMessage, void* ioParam) {
    if (inMessage != msg_DocumentClosing || !mRecordingClosingDocs || ioParam == nullptr) return;
    if (CCorvanePrefs* prefs = GetCorvanePrefs()) {
        prefs->mReopenDocuments.emplace_back(*static_cast<FSSpec*>(ioParam));
    }
}

// ---- settings

void CCorvaneDocApp::ChangedPreferences() {
    CCorvanePrefs* prefs = GetCorvanePrefs();
    if (prefs == nullptr) return;
    prefs->Synchronize();
    prefs->SavePreferences();
}

void CCorvaneDocApp::DoPreferences(int inPanel) {
    if (!mPreferencesDialog) return;
    CCorvanePrefs* prefs = GetCorvanePrefs();
    ThrowIfNil_(prefs);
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

LBroadcaster* CCorvaneDocApp::GetPrefsBroadcaster() { return GetCorvanePrefs(); }

// ---- board status and pens

void CCorvaneDocApp::SetBoardStatus(SInt32 inStatus) {
    if (inStatus == mBoardStatus) return;
    mBoardStatus = inStatus;
    BroadcastMessage(msg_BoardStatusChanged, reinterpret_cast<void*>(intptr_t(inStatus)));
}

void CCorvaneDocApp::SuppressStatusNotifier(bool inSuppress) {
    mSuppressNotifications = inSuppress;
    if (mNotifier) mNotifier->Suppress(inSuppress);
}

void CCorvaneDocApp::BroadcastGlobalColor(SInt32 inPenKind) {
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

// ---- commands, received events, tray

bool CCorvaneDocApp::ObeyCommand(CommandT inCommand, void* ioParam) {
    if (CAppCommandTable::Obey(*this, inCommand)) return true;
    return CCorvaneApp::ObeyCommand(inCommand, ioParam);
}

void CCorvaneDocApp::FindCommandStatus(CommandT inCommand, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                                       Str255 outName) {
    mMenusUpdated = true;
    if (CAppCommandTable::FindStatus(*this, inCommand, outEnabled, outUsesMark, outMark, outName)) return;
    CCorvaneApp::FindCommandStatus(inCommand, outEnabled, outUsesMark, outMark, outName);
}

bool CCorvaneDocApp::HandleAppleEvent(SInt32 inNumber) {
    switch (inNumber) {
        case ae_Snapshot:
            if (CCorvaneDoc* doc = FindFrontDoc()) doc->DoSnap();
            return true;
        case ae_ToggleProjector:
            ToggleProjector(false);
            UpdateDockItems();
            return true;
        case ae_ToggleDashboard:
            mProjector->ToggleDashboard();
            UpdateDockItems();
            return true;
        case ae_ToggleKeyboard:
            mProjector->ToggleKeyboard();
            UpdateDockItems();
            return true;
        case ae_Ignored:
            return true;
        case ae_OpenApplication:
            StartUp();
            return true;
        case ae_ReopenApplication:
            if (CCorvaneDoc* doc = FindFrontDoc()) {
                doc->ComeForward();
            } else if (mStep >= EStartupStep::DocumentsReady) {
                ProcessCommand(cmd_New, nullptr);
            }
            return true;
        case ae_Quit:
            DoQuit();
            return true;
        case ae_Preferences:
            DoPreferences(0);
            return true;
        default:
            return false;
    }
}

OSStatus CCorvaneDocApp::DoHandleTrayCommand(CommandT inCommand) {
    switch (inCommand) {
        case cmd_DockToggleProjector:
            ToggleProjector(false);
            break;
        case cmd_DockToggleDashboard:
            mProjector->ToggleDashboard();
            break;
        case cmd_DockToggleKeyboard:
            mProjector->ToggleKeyboard();
            break;
        default:
            return kEventNotHandled;
    }
    UpdateDockItems();
    return kEventHandled;
}

void CCorvaneDocApp::ToggleProjector(bool inBroadcast) {
    if (mProjector->IsCalibrating()) {
        if (LBroadcaster* projector = mProjector->GetBroadcaster()) projector->BroadcastMessage(msg_Cancel);
    } else {
        mProjector->EnableProjector(!mProjector->IsOn());
    }
    if (inBroadcast) BroadcastMessage(cmd_ToggleProjector);
}

void CCorvaneDocApp::UpdateDockItems() {
    if (!mTrayMenu) return;
    mTrayMenu->SetCommandMark(cmd_DockToggleProjector, mProjector->IsOn());
    mTrayMenu->SetCommandMark(cmd_DockToggleDashboard, mProjector->IsDashboardVisible());
}

void CCorvaneDocApp::SetProjector(ACorvaneProjector* inProjector) {
    mProjector = inProjector != nullptr ? inProjector : &gNoProjector;
}

Handle CCorvaneDocApp::GrabScreen() {
    GDHandle screen = mProjector->GetScreen();
    if (screen == nullptr) screen = GetMainDevice();
    return screen != nullptr ? GrabScreenPicture(screen) : nullptr;
}

void CCorvaneDocApp::InstallProjector() {
    mProjectorLink = std::make_unique<CProjectorLink>(*this, RequireWhiteboard());
    SetProjector(mProjectorLink.get());
    ScreenChoice::SetChooser([this](GDHandle& ioScreen, bool inAlwaysAsk) {
        return CScreenSelectDialog::HandleDialog(this, &ioScreen, inAlwaysAsk, false);
    });
    mWhiteboard->SetServices({&mWhiteboardAppLink, &mProjectorLink->GetProjector(), GetCorvanePrefs(), &mBoardDialogs});
    // The dashboard's corner follows the preferences.
    if (CCorvanePrefs* prefs = GetCorvanePrefs()) prefs->AddListener(&mProjectorLink->GetProjector());
}

bool CCorvaneDocApp::HasProjector() const { return mProjector != &gNoProjector; }

bool CCorvaneDocApp::AllowSleep() {
    if (mWhiteboard == nullptr) return true;
    return !mWhiteboard->GetBoardConfiguration().HaveNimboBoard();
}

// The dashboard stays usable while the dialog's loop runs: clicks in utility windows reach them first.
void CCorvaneDocApp::DesktopDeactivateSelf() {
    mProjector->SetModalState(true);
    if (LEventDispatcher* dispatcher = LEventDispatcher::GetCurrentEventDispatcher()) {
        if (!mUtilityWindowClicks) mUtilityWindowClicks = std::make_unique<CSysUtilWindowEventAttachment>();
        dispatcher->AddAttachment(mUtilityWindowClicks.get(), nullptr, false);
    }
}

void CCorvaneDocApp::DesktopActivateSelf() {
    if (mUtilityWindowClicks) {
        if (LAttachable* host = mUtilityWindowClicks->GetOwnerHost())
            host->RemoveAttachment(mUtilityWindowClicks.get());
    }
    mProjector->SetModalState(false);
}

// ---- services for documents

ALiveBoard* CCorvaneDocApp::GetLiveBoard() { return mLiveBoardLink.get(); }

SProjectorState CCorvaneDocApp::GetProjectorState() {
    SProjectorState state;
    state.mOn = mProjector->IsOn();
    state.mAnnotating = mProjector->IsAnnotating();
    state.mSpotlight = mProjector->IsSpotlighting();
    state.mReveal = mProjector->IsRevealing();
    return state;
}

std::vector<UInt8> CCorvaneDocApp::GetLastPrintRecord() {
    CCorvanePrefs* prefs = GetCorvanePrefs();
    if (prefs == nullptr || prefs->GetPrintRecord() == nullptr) return {};
    Handle record = prefs->GetPrintRecord();
    const SInt32 size = GetHandleSize(record);
    return std::vector<UInt8>(reinterpret_cast<UInt8*>(*record), reinterpret_cast<UInt8*>(*record) + size);
}

void CCorvaneDocApp::SetLastPrintRecord(const std::vector<UInt8>& inRecord) {
    CCorvanePrefs* prefs = GetCorvanePrefs();
    if (prefs == nullptr) return;
    if (inRecord.empty()) {
        prefs->SetPrintRecord(nullptr);
        return;
    }
    Handle record = NewHandle(SInt32(inRecord.size()));
    ThrowIfNil_(record);
    std::memcpy(*record, inRecord.data(), inRecord.size());
    prefs->SetPrintRecord(record);
}

// ---- suspend and resume

void CCorvaneDocApp::EventSuspend(const EventRecord& inMacEvent) {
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
    mScrap.ScrapSync();
    mProjector->ResumedApplication();
    RequireWhiteboard().Resume();
}

CWhiteboard& CCorvaneDocApp::RequireWhiteboard() const {
    ThrowIfNil_(mWhiteboard);
    return *mWhiteboard;
}
