/*
 * Loads, saves and closes a whiteboard document and keeps the live board, the snapshot pages, the
 * windows and the replay in step with it. Opening runs from the constructor through Construct,
 * which reads the file, makes the window and then lets Synchronize tell the views of the pages and
 * the pen line type. Reading and writing both start with PrepareBody, which hands the stream
 * object the current board and settings. New ink, changed titles and changes to the list end in
 * DocSetModified. The host is reached through GetHost, which throws after ForgetHost; the
 * destructor and GetPaneServices test mHost themselves.
 */
#include "CCorvaneDoc.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>

#include "ALiveBoard.h"
#include "AlertIDs.h"
#include "AlertSink.h"
#include "CBoardView.h"
#include "CCorvaneSettings.h"
#include "CCorvaneTempItems.h"
#include "CCorvaneWindow.h"
#include "CException.h"
#include "CFullBoardScreen.h"
#include "CPenList.h"
#include "CSnapGroup.h"
#include "CSnapListView.h"
#include "CSnapPane.h"
#include "CStreamable.h"
#include "CWindow.h"
#include "Diagnostics.h"
#include "DocumentMessages.h"
#include "DocumentWindowPlace.h"
#include "EventPump.h"
#include "Events.h"
#include "LException.h"
#include "LFileStream.h"
#include "LHandleStream.h"
#include "LPrintSpec.h"
#include "PaneServices.h"
#include "RecoveredDocuments.h"
#include "ResourceStore.h"
#include "StWatchCursor.h"
#include "StringListIDs.h"
#include "TextUtils.h"
#include "ToolPenKinds.h"
#include "UDesktop.h"
#include "ViewMessages.h"

namespace {

constexpr SInt16 kLivePageTitleItem = 9;
constexpr SInt16 kUntitledNameItem = 19;

// The views take the line type as the payload's value.
void* LineTypePayload(OSType lineType) { return reinterpret_cast<void*>(std::uintptr_t(lineType)); }

}  // namespace

// Returns one static buffer that each call fills again, so a caller that keeps the name has to
// copy it, as GetUntitledSaveAsName does. Byte 0 of a Pascal string is its length, so zero there
// means that no text was found.
StringPtr GetUntitledDocName() {
    static Str255 sName;
    GetIndString(sName, STRx_CorvaneTexts, kUntitledNameItem);
    // A document must never be nameless, even when the text is missing from the resources.
    if (sName[0] == 0) GetIndString(sName, STRx_UntitledName, 1);
    return sName;
}

bool MakeTempFolder(FSSpec& outSpec) { return CCorvaneTempItems::GetCorvaneTempFolder(outSpec, true); }

// Members are initialised in the order the header declares them, not the order written here.
// mSnaps has to stay declared before mBody, mFullScreen and mSnapping, which are handed a
// reference to it.
CCorvaneDoc::CCorvaneDoc(LCommander* inSuper, const SCorvaneDocParts& inParts, FSSpec* inSpec,
                         std::unique_ptr<CCheckedDocumentFile> inChecked)
    : CDoc(inSuper, inSpec, kCorvaneCreator, kCorvaneDocType, GetUntitledDocName()),
      CTimedPeriodical(60),
      mHost(&inParts.host),
      mPublishing(inParts.publishing),
      mSnaps(*this),
      mBody(mSnaps, inParts.host.GetSettings().mPen.mDefaultLineType),
      mCheckedFile(std::move(inChecked)),
      mTimers(*this),
      mReplay(*this),
      mFullScreen(*this, mSnaps),
      mSnapping(*this, mSnaps) {
    // When a constructor throws, the class's own destructor does not run, so the clean-up is
    // repeated here: the pages go, the window is unlisted before it is deleted, and AbortOpen runs
    // before the exception reaches the caller.
    try {
        Construct(inSpec, inParts.windowMaker);
    } catch (...) {
        mSnaps.DumpSnaps();
        if (mWindow != nullptr) {
            RemoveWindow(mWindow);
            delete mWindow;
            mWindow = nullptr;
        }
        AbortOpen();
        throw;
    }
}

void CCorvaneDoc::Construct(FSSpec* inSpec, const std::function<CWindow*(LCommander*)>& inWindowMaker) {
    // A new document starts with the print record the host last remembered. Reading a file may
    // replace it, and a record that is not empty then becomes the host's last one in turn.
    mBody.SetPrintRecord(GetHost().GetLastPrintRecord());
    ALiveBoard& board = LiveBoard();
    mReplay.SetPenList(&board.GetLivePage(), false);
    if (LBroadcaster* liveInk = board.GetBroadcaster()) liveInk->AddListener(&mReplay);
    {
        StWatchCursor watch;
        // The file is read before the window exists. ReadTheData therefore finds mWindow null and
        // skips Synchronize, which runs further down once there is a window.
        if (inSpec != nullptr) {
            OpenFile(*inSpec);
            if (!mBody.GetPrintRecord().empty()) GetHost().SetLastPrintRecord(mBody.GetPrintRecord());
        }
    }
    mWindow = inWindowMaker ? CreateDocWindow(inWindowMaker, true) : CreateDocWindow(PPob_DocumentWindow, true);
    if (FSSpec spec; GetFileSpec(&spec)) SetCFDescriptor(CopyCFDescriptor());
    board.GetLivePage().AddListener(this);
    Synchronize();
    // The window is centred when the preference is off (the stored place is then not even looked
    // up), or when the document has no file, no stored place or a damaged one. This comes before
    // Show, so the window does not jump on screen.
    if (!GetHost().GetSettings().mGeneral.mRestoreWindowPlaces || !TryGetWindowLocation()) CentreWindowOnItsScreen();
    if (LBroadcaster* prefs = GetHost().GetPrefsBroadcaster()) prefs->AddListener(this);
    mWindow->Show();
    RefreshAutoSave();
    RefreshAutoSnap();
    StartIdling();
}

CCorvaneDoc::~CCorvaneDoc() {
    // The window comes back and the projector hears of it before the windows go.
    try {
        // Full-screen mode calls back into this object, so it has to end while the members and the
        // window still exist. A destructor must not let an exception out, hence the catch for
        // everything.
        SetFullScreenMode(false, nullptr);
    } catch (...) {
        // Closing goes on: the windows are deleted with the document all the same.
        LogCaughtFailure("~CCorvaneDoc: leaving full-screen mode failed");
    }
    mReplay.SetOwnerDoc(nullptr);
    mReplay.StopReplay(false);
    StopIdling();
    FSSpec spec;
    if (GetFileSpec(&spec)) {
        // The application is made a listener just before the message is sent, so that it hears of
        // the closing. The message carries a pointer to the local spec, good only while the
        // broadcast lasts; a document without a file sends nothing.
        if (LListener* app = mHost != nullptr ? mHost->GetApplicationListener() : nullptr) AddListener(app);
        BroadcastMessage(msg_DocumentClosing, &spec);
    }
    TryPutWindowLocation();
    // Called from a destructor, this runs the version of this class, even when a subclass
    // overrides DumpSnaps.
    DumpSnaps();
}

const SPaneServices& CCorvaneDoc::GetPaneServices() const {
    return mHost != nullptr ? mHost->GetPaneServices() : PaneServices::None();
}

ACorvaneDocHost& CCorvaneDoc::GetHost() const {
    ThrowIfNil_(mHost);
    return *mHost;
}

void CCorvaneDoc::ForgetHost() {
    mHost = nullptr;
    mPublishing = nullptr;
}

// For callers that cannot go on without a board: it throws when the host or the board is absent.
// Code that can do without one asks the host for the pointer and tests it, as
// IdentifySnapSelection does.
ALiveBoard& CCorvaneDoc::LiveBoard() const {
    ALiveBoard* board = GetHost().GetLiveBoard();
    ThrowIfNil_(board);
    return *board;
}

CCorvaneDoc* CCorvaneDoc::FindOwnerDoc(LPane* inPane) {
    if (inPane == nullptr) return nullptr;
    return dynamic_cast<CCorvaneDoc*>(CWindow::FindOwnerDoc(inPane));
}

// A front window that belongs to no document of this class does not end the search: the first
// entry of the document list is tried next. Only that entry is tried, so another kind of document
// there gives nullptr.
CCorvaneDoc* CCorvaneDoc::FindFrontDoc() {
    if (LWindow* front = UDesktop::FetchTopRegular()) {
        if (CCorvaneDoc* doc = FindOwnerDoc(front)) return doc;
    }
    if (LDocument::sDocumentList.empty()) return nullptr;
    return dynamic_cast<CCorvaneDoc*>(LDocument::sDocumentList.front());
}

bool CCorvaneDoc::IsValidCorvaneDocument(CCorvaneDoc* inDoc) { return inDoc != nullptr && IsValidDocument(inDoc); }

// ---- file

void CCorvaneDoc::PrepareBody() {
    // Runs before each read and each write, so that the body follows the settings as they stand at
    // that moment and not as they were when the document was made. The board pointer is passed on
    // as it is, null included.
    mBody.SetLiveBoard(GetHost().GetLiveBoard());
    mBody.SetKeepBoardContent(GetHost().GetSettings().mGeneral.mKeepBoardContent);
    mBody.SetDefaultPenLineType(GetHost().GetSettings().mPen.mDefaultLineType);
    mBody.SetLivePageTitle(CString(STRx_CorvaneTexts, kLivePageTitleItem));
}

bool CCorvaneDoc::ReadTheData(LFileStream* inStream) {
    StWatchCursor watch;
    RefuseOtherKindsOfFile(*inStream);
    PrepareBody();
    mBody.SetAllModified(false);
    FSSpec spec;
    inStream->GetSpecifier(spec);
    std::optional<CCorvaneDocStream::SReadBody> checked;
    // What CheckFile read serves once: the holder is dropped whether or not it still fitted the
    // file, so a later read goes to the file itself.
    if (mCheckedFile != nullptr) checked = mCheckedFile->TakeFor(spec);
    mCheckedFile.reset();
    if (checked) {
        mBody.TakeRead(std::move(*checked));
    } else {
        inStream->SetMarker(0, streamFrom_Start);
        mBody.StreamIn(*inStream, false);
    }
    if (mWindow != nullptr) Synchronize();
    // The flag comes from mBody instead of simply being cleared, so a document can count as
    // changed straight after it was read.
    DocSetModified(mBody.ReadChangedDocument());
    return true;
}

std::unique_ptr<CCheckedDocumentFile> CCorvaneDoc::CheckFile(FSSpec& inSpec) {
    // Tells the report in the handler which step failed: anything up to OpenDataFork counts as
    // opening, anything from the kind check on as reading.
    SInt32 action = kDocActionOpening;
    try {
        // Lives inside the try block, so it is destroyed before the handler shows its report.
        StWatchCursor watch;
        // A torn save is offered its backup before the check finds the file damaged.
        OfferTornSaveBackup(inSpec);
        auto checked = std::make_unique<CCheckedDocumentFile>(inSpec);
        LFileStream file(inSpec);
        file.OpenDataFork(fsCurPerm);
        action = kDocActionReading;
        RefuseOtherKindsOfFile(file);
        checked->Keep(CCorvaneDocStream::CheckReads(file));
        return checked;
    } catch (...) {
        ReportDocumentFailure(std::current_exception(), action, inSpec);
        Throw_(err_AlreadyReported);
    }
}

// Versions grow by small steps: a first word beyond any that a document could carry (the letters of a text
// file, a picture's signature) means the file is something else, not a document of a newer version.
void CCorvaneDoc::RefuseOtherKindsOfFile(LFileStream& inStream) {
    // A text file that begins with "Less" gives 0x4C657373, far above 0xFFFF, and is refused. A
    // file shorter than four bytes leaves the version at 0 and passes on to the real reader, which
    // has to deal with it.
    constexpr UInt32 kHighestPlausibleVersion = 0xFFFF;
    UInt32 version = 0;
    inStream.SetMarker(0, streamFrom_Start);
    if (inStream.GetLength() >= SInt32(sizeof version)) inStream >> version;
    // Back to the first byte, because the caller goes on to read the whole document from here;
    // CheckFile does so without rewinding itself.
    inStream.SetMarker(0, streamFrom_Start);
    if (version > kHighestPlausibleVersion) throw CException(err_StreamNotOurs, 0);
}

void CCorvaneDoc::WriteTheData(LFileStream* outStream) {
    StWatchCursor watch;
    PrepareBody();
    mBody.StreamOut(*outStream, false);
}

// A running replay has the page half drawn: it is stopped, the page whole again, before the page is written.
// The changes count as saved only once the new file stands in the old one's place: a save that fails at its
// last step (a rename refused, a sync that fails) leaves them changed, to be asked about and kept.
void CCorvaneDoc::DoSave() {
    mReplay.StopReplay(false);
    CDoc::DoSave();
    mBody.SetAllModified(false);
    DocSetModified(false);
    TryPutWindowLocation();
}

void CCorvaneDoc::DoRevert() {
    // The base class reverts first and the flag is cleared after it, so a changed mark set during
    // the revert does not survive.
    CDoc::DoRevert();
    DocSetModified(false);
}

bool CCorvaneDoc::IsModified() { return mModified; }

// IsModified answers from mModified alone, while the stream object, the base class and the window
// title each hold a mark of their own. Changing the state anywhere but here would let them drift
// apart. The window is null while a file is read during construction.
void CCorvaneDoc::DocSetModified(bool inModified) {
    mModified = inModified;
    mBody.SetModified(inModified);
    LDocument::SetModified(inModified);
    if (mWindow != nullptr) mWindow->SetModifiedMark(inModified);
}

// A copy among the recovered documents says so until it is saved elsewhere: a save there would put the
// lesson in a hidden folder.
void CCorvaneDoc::SetCFDescriptor(const std::string& inDisplayName) {
    const std::string ending = std::string(".") + kCorvaneDocExtension;
    // The size has to be strictly greater, so a name that consists of the ending alone is kept
    // whole instead of becoming empty.
    const bool endsWithIt = inDisplayName.size() > ending.size() &&
                            inDisplayName.compare(inDisplayName.size() - ending.size(), ending.size(), ending) == 0;
    const std::string name = endsWithIt ? inDisplayName.substr(0, inDisplayName.size() - ending.size()) : inDisplayName;
    CDoc::SetCFDescriptor(IsRecoveredCopy() ? name + " (recovered copy)" : name);
}

bool CCorvaneDoc::IsRecoveredCopy() const {
    FSSpec file;
    return GetFileSpec(&file) && RecoveredDocuments::Holds(FileSystem::PathOf(file));
}

// A recovered copy is saved where the lesson it stands for was, under its name.
void CCorvaneDoc::GetSaveAsPlace(std::string& outFolder, std::string& ioFileName) const {
    FSSpec file;
    // Here, and when no original is known, both arguments stay as the caller filled them.
    if (!GetFileSpec(&file)) return;
    const std::filesystem::path original = RecoveredDocuments::OriginalOf(FileSystem::PathOf(file));
    if (original.empty()) return;
    outFolder = original.parent_path().string();
    ioFileName = original.filename().string();
}

// Save asks where a recovered copy goes, as it asks for a lesson without a file.
bool CCorvaneDoc::ObeyCommand(CommandT inCommand, void* ioParam) {
    if (inCommand != cmd_Save || !IsRecoveredCopy()) return CDoc::ObeyCommand(inCommand, ioParam);
    FSSpec spec;
    // The outcome of the dialog is not looked at: the command counts as obeyed either way, and the
    // base class does not handle it a second time.
    AskSaveAs(spec, true);
    return true;
}

void CCorvaneDoc::MakeCurrent() {
    // In full-screen mode the document window is hidden and must not be selected; ComeForward
    // picks the full-screen board instead.
    if (!mFullScreen.IsOn() && mWindow != nullptr) mWindow->Select();
}

void CCorvaneDoc::ComeForward() {
    LWindow* inUse = mFullScreen.IsOn() ? static_cast<LWindow*>(mFullScreen.GetBoard()) : mWindow;
    if (inUse == nullptr) return;
    inUse->Unminimize();
    UDesktop::SelectDeskWindow(inUse);
}

SInt16 CCorvaneDoc::AskSaveChanges(bool inQuitting) {
    MakeCurrent();
    return CDoc::AskSaveChanges(inQuitting);
}

void CCorvaneDoc::GetUntitledSaveAsName(Str255 outName) { PString::Copy(outName, GetUntitledDocName()); }

void CCorvaneDoc::DumpSnaps() {
    mFullScreen.ForgetTemporaryPage();
    mSnaps.DumpSnaps();
}

void CCorvaneDoc::SetPenLineType(OSType inLineType) {
    mBody.SetPenLineType(inLineType);
    LiveBoard().SetPenLineType(inLineType);
    // Sent last, so a view that asks GetPenLineType while it handles the message already gets the
    // new type.
    BroadcastMessage(msg_PenLineTypeChanged, LineTypePayload(inLineType));
}

void CCorvaneDoc::SelectPenTool(SInt32 inPenKind) {
    if (const SToolPenKinds* pen = FindToolOfBoardPenKind(EPenKind(inPenKind)))
        BroadcastMessage(MessageT(pen->tool), nullptr);
}

void CCorvaneDoc::Synchronize() {
    // Without listening to each page, ink drawn on a page read from a file would not mark the
    // document as changed.
    for (CPenList* page : mSnaps.GetSnaps()) page->AddListener(this);
    const OSType lineType = mBody.GetPenLineType();
    LiveBoard().SetPenLineType(lineType);
    BroadcastMessage(msg_SnapListChanged, nullptr);
    BroadcastMessage(msg_PenLineTypeChanged, LineTypePayload(lineType));
}

// ---- window place

void CCorvaneDoc::TryPutWindowLocation() {
    FSSpec spec;
    if (mWindow == nullptr || !GetFileSpec(&spec)) return;
    LHandleStream place;
    mWindow->SavePlace(&place);
    Handle h = place.GetDataHandle();
    const UInt8* bytes = reinterpret_cast<const UInt8*>(*h);
    // The bytes are copied into a vector because the handle belongs to the stream and goes with
    // it.
    DocumentWindowPlace::Put(spec, std::vector<UInt8>(bytes, bytes + GetHandleSize(h)));
}

bool CCorvaneDoc::TryGetWindowLocation() {
    if (mWindow == nullptr) return false;
    FSSpec spec;
    std::vector<UInt8> bytes;
    if (!GetFileSpec(&spec) || !DocumentWindowPlace::Get(spec, bytes) || bytes.empty()) return false;
    Handle h = NewHandle(SInt32(bytes.size()));
    if (h == nullptr) return false;
    std::copy(bytes.begin(), bytes.end(), reinterpret_cast<UInt8*>(*h));
    // The stream owns the handle from here on, so neither the failing nor the normal return
    // disposes of it.
    LHandleStream place(h);
    try {
        mWindow->RestorePlace(&place);
    } catch (const LException&) {
        // A damaged place leaves the window where it is.
        return false;
    }
    return true;
}

void CCorvaneDoc::CentreWindowOnItsScreen() {
    if (mWindow == nullptr) return;
    GDHandle screen = mWindow->FindHomeDevice();
    if (screen == nullptr) screen = GetMainDevice();
    if (screen == nullptr) return;
    // Worked example: on a second screen from 1920 to 3840, a window 800 wide gets left = 1920 +
    // (1920 - 800) / 2 = 2480. A window 2000 wide would give -40, which max raises to 0, so left
    // stays 1920.
    const Rect& area = screen->gdRect;
    Rect bounds;
    mWindow->GetGlobalBounds(bounds);
    // A window larger than its screen keeps its top-left corner on it.
    const int left = area.left + std::max(0, ((area.right - area.left) - (bounds.right - bounds.left)) / 2);
    const int top = area.top + std::max(0, ((area.bottom - area.top) - (bounds.bottom - bounds.top)) / 2);
    mWindow->MoveWindowTo(SInt16(left), SInt16(top));
}

// ---- snapping

CPenList& CCorvaneDoc::GetActivePenList() const {
    CPenList* shown = nullptr;
    CFullBoardScreen* board = mFullScreen.GetBoard();
    // Needs both the mode and the board. When only the flag is set, as NoteFullScreenMode does,
    // the window's source is asked instead. A board that shows no page leads straight to the live
    // page.
    if (mFullScreen.IsOn() && board != nullptr) {
        if (CBoardView* view = board->GetBoardView()) shown = view->GetPenList();
    } else if (mActivePageSource) {
        shown = mActivePageSource();
    }
    // LiveBoard is called only when no page is shown, so a shown page can be returned without a
    // board manager.
    return shown != nullptr ? *shown : LiveBoard().GetLivePage();
}

Handle CCorvaneDoc::GrabScreen() { return GetHost().GrabScreen(); }

bool CCorvaneDoc::GetScreenQuad(SScreenQuad& outCorners) { return GetHost().GetScreenQuad(outCorners); }

bool CCorvaneDoc::PassCommand(CommandT inCommand, void* ioParam) { return ProcessCommand(inCommand, ioParam); }

// ---- full screen

SProjectorState CCorvaneDoc::GetProjectorState() const { return GetHost().GetProjectorState(); }

bool CCorvaneDoc::WantsHorizontalToolbar() const { return GetHost().GetSettings().mGeneral.mToolbarOrientation; }

CWindow* CCorvaneDoc::MakeHiddenWindow(ResIDT inPPob) { return CreateDocWindow(inPPob, false); }

void CCorvaneDoc::DeleteWindow(CWindow* inWindow) {
    // Unlisted first, so that the document does not keep a pointer to a deleted window.
    RemoveWindow(inWindow);
    delete inWindow;
}

// ---- messages

void CCorvaneDoc::ListenToMessage(MessageT inMessage, void* /*ioParam*/) {
    switch (inMessage) {
        case msg_PrefsChanged:
            mFullScreen.CheckToolbarOrientation();
            RefreshAutoSave();
            RefreshAutoSnap();
            break;
        case msg_PenListTitleChanged:
            DocSetModified(true);
            break;
        default:
            break;
    }
}

// A replay draws its page again as it was, and the temporary page is no part of the lesson: neither changes it.
void CCorvaneDoc::PenPositionAdded(CPenList& page) {
    // Only the page being replayed is excused: ink on another page during a replay still marks the
    // document as changed.
    const bool replayed = mReplay.IsRunning() && mReplay.GetPenList() == &page;
    if (replayed || &page == mFullScreen.GetTemporaryPage()) return;
    DocSetModified(true);
}

void CCorvaneDoc::BroadcastSnapMessage(MessageT inMessage, void* ioParam) { BroadcastMessage(inMessage, ioParam); }

void CCorvaneDoc::FollowSnapPage(CPenList* inPage) { inPage->AddListener(this); }

void CCorvaneDoc::DeselectSnapPage(CPenList* inPage) {
    if (auto* window = dynamic_cast<CCorvaneWindow*>(mWindow)) window->DontSelectBoard(inPage);
    CFullBoardScreen* board = mFullScreen.GetBoard();
    // The full-screen board changes its page only if it shows the one that is leaving; otherwise
    // its display is left alone.
    if (board != nullptr && board->GetBoardView() != nullptr && board->GetBoardView()->GetPenList() == inPage) {
        board->DisplayCurrentBoard();
    }
}

void CCorvaneDoc::HiliteSmallBoard(bool inOn) {
    if (auto* window = dynamic_cast<CCorvaneWindow*>(mWindow)) window->HiliteSmallBoard(inOn);
}

// ---- selections

std::vector<CPenList*> CCorvaneDoc::IdentifySnapSelection(SInt32* outKind) const {
    // These starting values are also the answer when nothing below recognises the target: the kind
    // says live page, but the vector is empty.
    SInt32 kind = kSnapSelection_LivePage;
    std::vector<CPenList*> pages;
    ALiveBoard* board = GetHost().GetLiveBoard();
    // Without a board this is null, so whichever page is found counts as a selected snapshot.
    const CPenList* live = board == nullptr ? nullptr : &board->GetLivePage();
    const auto onePage = [&](CPenList* page) {
        if (page == nullptr) return;
        pages.push_back(page);
        kind = page == live ? kSnapSelection_LivePage : kSnapSelection_Selected;
    };
    if (mFullScreen.IsOn()) {
        onePage(&GetActivePenList());
    } else {
        LCommander* decider = LCommander::GetTarget();
        // While the window is off duty, the current target lies outside it, in a dialog for
        // example. The chain of latent subcommanders is then followed to its end, to the one that
        // would become the target again: window, list view, pane gives the pane. Without such a
        // chain the current target decides.
        if (mWindow != nullptr && !mWindow->IsOnDuty()) {
            LCommander* latent = mWindow->GetLatentSub();
            while (latent != nullptr && latent->GetLatentSub() != nullptr) latent = latent->GetLatentSub();
            if (latent != nullptr) decider = latent;
        }
        if (auto* view = dynamic_cast<CBoardView*>(decider)) {
            onePage(view->GetPenList());
        } else if (auto* pane = dynamic_cast<CSnapPane*>(decider)) {
            onePage(pane->GetPenList());
        } else if (dynamic_cast<CSnapListView*>(decider) != nullptr) {
            pages = mSnaps.GetSnaps();
            kind = kSnapSelection_All;
        } else if (auto* group = dynamic_cast<CSnapGroup*>(decider)) {
            pages = group->GetPages();
            kind = kSnapSelection_Selected;
        }
    }
    if (outKind != nullptr) *outKind = kind;
    return pages;
}

SInt32 CCorvaneDoc::FindDefaultSnapSelection() const {
    SInt32 kind = kSnapSelection_LivePage;
    IdentifySnapSelection(&kind);
    return kind;
}

std::vector<CPenList*> CCorvaneDoc::GetSnapSelection(SInt32 inKind) const {
    ALiveBoard* board = GetHost().GetLiveBoard();
    CPenList* live = board == nullptr ? nullptr : &board->GetLivePage();
    // The target is examined only for the selected kind. Its pages are taken whatever kind was
    // found, so with the live board in use they hold the live page.
    const std::vector<CPenList*> selected =
        inKind == kSnapSelection_Selected ? IdentifySnapSelection(nullptr) : std::vector<CPenList*>{};
    return mSnaps.GetSnapSelection(inKind, live, selected);
}
