// The application's start-up: the environment and menu bar, the services set
// up once the preferences are read, and the steps that wait for the boards.
#include <filesystem>
#include <string>
#include <vector>

#include "AlertIDs.h"
#include "AlertSink.h"
#include "AppCommands.h"
#include "CAppServices.h"
#include "CAppSnapExport.h"
#include "CBoardStatusNotifier.h"
#include "CCorvaneDoc.h"
#include "CCorvaneDocApp.h"
#include "CCorvanePrefs.h"
#include "CCorvaneSettings.h"
#include "CProjectorLink.h"
#include "CTouchBoardParser.h"
#include "CWhiteboard.h"
#include "Diagnostics.h"
#include "LDocument.h"
#include "LException.h"
#include "LMenuBar.h"
#include "MacRoman.h"
#include "RecoveredDocuments.h"
#include "ResourceStore.h"
#include "Ticks.h"

namespace {

AlertRequest SavedInsteadAlert(const RecoveredDocuments::SSavedInstead& inNote) {
    const std::filesystem::path original(inNote.original);
    AlertRequest request;
    request.kind = AlertKind::Caution;
    request.alertID = ALRT_SavedInstead;
    request.params[0] = MacRoman::FromUtf8(original.filename().string());
    request.params[1] = MacRoman::FromUtf8(inNote.copy);
    request.params[2] = inNote.reason;
    request.params[3] = MacRoman::FromUtf8(original.parent_path().string());
    return request;
}

// A line a copy, the first ones only: the rest are counted.
AlertRequest SavedInsteadListAlert(const std::vector<RecoveredDocuments::SSavedInstead>& inNotes) {
    constexpr std::size_t kMostListed = 10;
    std::string list;
    for (std::size_t i = 0; i < inNotes.size() && i < kMostListed; ++i) {
        const std::filesystem::path original(inNotes[i].original);
        list +=
            "\n“" + original.filename().string() + "” in " + original.parent_path().string() + ": " + inNotes[i].copy;
    }
    if (inNotes.size() > kMostListed) list += "\nand " + std::to_string(inNotes.size() - kMostListed) + " more";
    AlertRequest request;
    request.kind = AlertKind::Caution;
    request.alertID = ALRT_SavedInsteadList;
    request.params[0] = std::to_string(inNotes.size());
    request.params[1] = MacRoman::FromUtf8(list);
    return request;
}

}  // namespace

bool CCorvaneDocApp::EnvironmentIsAcceptable() {
    if (!CApp::EnvironmentIsAcceptable()) return false;
    mHasWindowManager = true;
    mHasDragImages = true;
    mHasInternetConfig = true;
    mHasURLAccess = true;
    mProjectorFeature = true;
    mDashboardFeature = true;
    mImageFeature = true;
    if (mServices != nullptr) mServices->SetCapabilities({mProjectorFeature, mImageFeature});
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
    mNotifier = std::make_unique<CBoardStatusNotifier>(
        mBoardStatus, [this] { return RequireWhiteboard().HaveBoards(); }, &CAppServices::DescribeBoardProblem);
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
    if (TellOfSavedInstead(!opened)) opened = true;
    mStep = EStartupStep::DocumentsReady;
    if (!opened) ProcessCommand(cmd_New, nullptr);
}

// Many copies (a class's lessons on a share that failed) are told in one alert that lists them, not one
// alert each; the first copy opens.
bool CCorvaneDocApp::TellOfSavedInstead(bool inMayOpen) {
    const std::vector<RecoveredDocuments::SSavedInstead> notes = RecoveredDocuments::TakeNotes();
    bool opened = false;
    FSSpec copy;
    if (inMayOpen && !notes.empty() && FileSystem::MakeSpec(notes.front().copy, copy) == noErr) {
        try {
            opened = TryOpenDocument(&copy) != nullptr;
        } catch (...) {
            // Reported as any document that does not open; the alert still says where the changes are.
        }
    }
    if (notes.size() == 1) ShowAlertRequest(SavedInsteadAlert(notes.front()));
    if (notes.size() > 1) ShowAlertRequest(SavedInsteadListAlert(notes));
    return opened;
}

void CCorvaneDocApp::HackFinalStartupPartTwo() {
    CWhiteboard& board = RequireWhiteboard();
    CCorvanePrefs* prefs = GetCorvanePrefs();
    const bool atStart = prefs != nullptr && prefs->mSettings.mProjector.mProjectorAtStart;
    if (atStart || board.GetBoardConfiguration().HavePointerOnlyBoard()) mProjector->TurnOn();
    mStep = EStartupStep::Running;
}
