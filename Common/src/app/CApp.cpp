/*
 * Carries the application from construction through its event loop to shutdown. The constructor
 * registers the view classes and installs the object behind several global hooks; Initialize then
 * builds the preferences, and the destructor saves them and withdraws the hooks. A step of the
 * loop first deletes the dialogs queued earlier, then handles an event, and an exception from
 * either goes to ReportException. Documents are opened and made through virtual functions that
 * return null here and are meant for a subclass.
 */
#include "CApp.h"

#include <exception>
#include <filesystem>
#include <new>

#include "CCursorUtil.h"
#include "CDoc.h"
#include "CErr.h"
#include "CException.h"
#include "CModalDialog.h"
#include "CPreferences.h"
#include "CSmallPanes.h"
#include "EventPump.h"
#include "Gestalt.h"
#include "LCommander.h"
#include "LException.h"
#include "LUndoer.h"
#include "TextUtils.h"
#include "UDesktop.h"
#include "UFileDialogs.h"

CApp* CApp::gLastApp = nullptr;
ProcessSerialNumber CApp::sProcess;
FSSpec CApp::sAppSpec;

namespace {

std::function<void()>& ClassRegistration() {
    // A static inside the function is built on first use, so SetClassRegistration works even when
    // called from another file's static initialiser.
    static std::function<void()> registration;
    return registration;
}

}  // namespace

void CApp::SetClassRegistration(std::function<void()> inRegister) { ClassRegistration() = std::move(inRegister); }

CApp::CApp(OSType inCreator, short inSplashPPob, double inSplashSeconds, std::string inVersion, std::string inMessage,
           bool inSplashStopsIdling, bool inSingleDocument)
    : CSplashHandler(this, inSplashPPob, inSplashSeconds, std::move(inVersion), std::move(inMessage),
                     inSplashStopsIdling),
      mCreator(inCreator),
      mSingleDocument(inSingleDocument) {
    SetOwnProcessSignature(inCreator);
    // At rest the loop sleeps until an event or the soonest periodical's deadline, with no naps between.
    SetSleepTime(UEventPump::kSleepForever);
    if (ClassRegistration()) ClassRegistration()();
    AddAttachment(new LUndoer);
    gLastApp = this;
    ADialogDisposer::Install(this);
    ADocumentCreator::Install(this);
    GetCurrentProcess(&sProcess);
    std::error_code ec;
    // The link names the running executable whatever the working directory is;
    // FindApplicationFolder later searches beside it.
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) FileSystem::MakeSpec(self.string(), sAppSpec);

    // The hooks look up gLastApp when they run instead of capturing this, so they do nothing once
    // it is null.
    CErr::SetUserInteractionHook([] {
        if (gLastApp != nullptr) gLastApp->AppForceUserInteraction();
    });
    UDesktop::SetDesktopHooks(
        [] {
            if (gLastApp != nullptr) gLastApp->DesktopDeactivateSelf();
        },
        [] {
            if (gLastApp != nullptr) gLastApp->DesktopActivateSelf();
        });
}

CApp::~CApp() {
    DoSafeDialogDeletes();
    // A virtual call in a destructor runs CApp's own version, so a subclass's override is not
    // reached from here.
    FinalizePreferences();
    if (gLastApp == this) {
        gLastApp = nullptr;
        CErr::SetUserInteractionHook(nullptr);
        UDesktop::SetDesktopHooks(nullptr, nullptr);
    }
    // Another object may have been installed since, so the registration is withdrawn only if it is
    // still this one.
    if (ADialogDisposer::Installed() == this) ADialogDisposer::Install(nullptr);
    if (ADocumentCreator::Installed() == this) ADocumentCreator::Install(nullptr);
}

void CApp::Initialize() {
    LDocApplication::Initialize();
    // Stored before InitializePreferences runs, so the object stays owned and reachable when that
    // call throws.
    mPreferences = MakeNewPreferences();
    try {
        mPreferences->InitializePreferences();
    } catch (...) {
        // Without a file of its own the application still runs, on the defaults, and saves nothing.
        ReportException(std::current_exception());
        mPreferences->Initialize();
    }
    LCommander::SwitchTarget(this);
}

CPreferences* CApp::MakeNewPreferences() { return new CPreferences; }

void CApp::FinalizePreferences() {
    if (mPreferences == nullptr) return;
    CPreferences* prefs = mPreferences;
    // Cleared before saving, so a second call, such as the destructor's after an explicit one,
    // returns at once.
    mPreferences = nullptr;
    prefs->SavePreferences();
    delete prefs;
}

bool CApp::ReadyToRun() { return EnvironmentIsAcceptable(); }

bool CApp::EnvironmentIsAcceptable() {
    SInt32 version = 0;
    // A Gestalt call that fails is treated like too old a system.
    if (Gestalt(gestaltSystemVersion, &version) == noErr && version >= kOldestSystemVersion) return true;
    CErr(err_SystemTooOld, 0x01910002).DisplayError();
    return false;
}

SInt32 CApp::MapErrorCode(SInt32 inCode) {
    if (inCode == err_AssertFailed) return 1;
    if (inCode == err_NilPointer) return memFullErr;
    return inCode;
}

void CApp::ReportException(std::exception_ptr inException) {
    SInt32 code = 0;
    // CException derives from LException and so must be caught before it; the LException handler
    // keeps only the error code and would drop the action.
    try {
        std::rethrow_exception(inException);
    } catch (const CException& e) {
        e.DisplayError();
        return;
    } catch (const LException& e) {
        code = MapErrorCode(e.GetErrorCode());
    } catch (CErr& e) {
        // A report thrown whole carries its own text ("bad pane id ..."), so it shows itself.
        e.DisplayError();
        return;
    } catch (SInt32 e) {
        code = MapErrorCode(e);
    } catch (long e) {
        // Handlers match a thrown integer by its exact type, so long needs one of its own beside
        // SInt32.
        code = MapErrorCode(SInt32(e));
    } catch (const std::exception&) {
        code = memFullErr;
    } catch (...) {
        code = 1;
    }
    // A thrown code of 0 ends the event quietly, with no report.
    if (code != 0) CErr(code, 0).DisplayError();
}

void CApp::SafeDialogDelete(CModalDialog* inDialog) { mPendingDeletes.push_back(inDialog); }

void CApp::DoSafeDialogDeletes() {
    std::vector<CModalDialog*> pending;
    // Swapping first empties the member, so a dialog queued by one of the destructors below waits
    // for the next call instead of changing the vector being walked.
    pending.swap(mPendingDeletes);
    for (CModalDialog* dialog : pending) delete dialog;
}

void CApp::ProcessNextEvent() {
    try {
        DoSafeDialogDeletes();
        LDocApplication::ProcessNextEvent();
    } catch (...) {
        ReportException(std::current_exception());
    }
}

void CApp::UseIdleTime(const EventRecord& inMacEvent) {
    // Menu items kept for technicians follow their key, on both transitions.
    static bool sKeyWasDown = false;
    const bool keyDown = (GetCurrentKeyModifiers() & kTechnicianKey) != 0;
    // True while the key is held and for one more pass after its release, so the menus are also
    // updated when it goes up.
    if (keyDown || sKeyWasDown) {
        sKeyWasDown = keyDown;
        LCommander::SetUpdateCommandStatus(true);
    }
    LDocApplication::UseIdleTime(inMacEvent);
}

void CApp::UpdateMenus() {
    LDocApplication::UpdateMenus();
    // Command buttons follow the same status as the menus, at once rather than at their next idle call.
    EventRecord idle;
    UEventPump::MakeNullEvent(idle);
    for (CCmdBevelButton* button : CCmdBevelButton::sList) button->SpendTime(idle);
}

void CApp::EventResume(const EventRecord& inMacEvent) {
    LDocApplication::EventResume(inMacEvent);
    // Another program may have changed the cursor meanwhile.
    CCursorUtil::ForgetLastCursor();
}

void CApp::OpenDocument(FSSpec* inSpec) { TryOpenDocument(inSpec); }

CDoc* CApp::TryOpenDocument(FSSpec* inSpec) {
    // A file that is already open is found first, so asking for it again neither checks it nor
    // closes anything.
    if (CDoc* open = CDoc::FindAndSelectDocument(inSpec)) return open;
    if (!mSingleDocument) return InternalOpenDocument(inSpec);
    CheckDocumentFile(*inSpec);
    // A lesson that stays open, or a failure, must not leave the whole file read waiting in memory.
    struct StForgetChecked {
        CApp& app;
        ~StForgetChecked() { app.ForgetCheckedDocumentFile(); }
    } forget{*this};
    // A refused close returns null rather than throwing, and the destructor of forget still drops
    // what the check read.
    if (!CDoc::AttemptCloseDocs()) return nullptr;
    try {
        return InternalOpenDocument(inSpec);
    } catch (...) {
        // The open document is already closed: a new one takes its place, so the run goes on with a window.
        std::exception_ptr failure = std::current_exception();
        // The failed open may have left a document in the list; a new one is made only when there
        // is none.
        if (LDocument::sDocumentList.empty()) InternalMakeNewDocument();
        std::rethrow_exception(failure);
    }
}

LDocument* CApp::MakeNewDocument() {
    if (mSingleDocument && !CDoc::AttemptCloseDocs()) return nullptr;
    return InternalMakeNewDocument();
}

CDoc* CApp::InternalOpenDocument(FSSpec*) { return nullptr; }

CDoc* CApp::InternalMakeNewDocument() { return nullptr; }

void CApp::GetDocTypeList(OSType (&outTypes)[4], long* ioCount) {
    outTypes[0] = FourCC("TEXT");
    *ioCount = 1;
}

void CApp::ChooseDocument() {
    OSType types[4] = {0, 0, 0, 0};
    long count = 0;
    GetDocTypeList(types, &count);
    FSSpec spec;
    // A count of 0 or a false answer from the chooser opens nothing.
    if (count > 0 && UFileDialogs::ChooseOneFile(types[0], spec)) OpenDocument(&spec);
}

bool CApp::FindApplicationFolder(const unsigned char* inName, FSSpec* outSpec, long* outDirID) {
    // Byte 0 of a Pascal string is its length; names of 1 to 63 bytes go on to be copied into
    // spec.name.
    if (inName == nullptr || inName[0] == 0 || inName[0] > 63) return false;
    // Starting from the program's own spec keeps its parent folder, so changing the name points to
    // a neighbour: for /opt/game/play, the name Sounds gives /opt/game/Sounds.
    FSSpec spec = sAppSpec;
    PString::Copy(spec.name, inName);
    std::string path = FileSystem::PathOf(spec);
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_directory(path, ec)) return false;
    SInt16 vRefNum = 0;
    SInt32 dirID = 0;
    // A folder id of 0 counts as not found, so true comes with a non-zero id.
    if (!FileSystem::FolderID(path, vRefNum, dirID) || dirID == 0) return false;
    *outSpec = spec;
    *outDirID = dirID;
    return true;
}
