/*
 * Carries out the document's commands, which come in by two routes. Menu commands are looked up in
 * CDocumentCommandTable, whose rule says when a command is enabled, when it is marked and which
 * action runs; a command without a rule goes to CCorvaneDoc. Board buttons and palette tools
 * arrive as messages in ListenToMessage, and several menu actions and keys are sent through it
 * too, so that both routes end in the same code. They share the page the window shows, the replay
 * bound to that page and the snapshot list.
 */
#include "CCorvaneCommandDoc.h"

#include <array>
#include <cstdint>
#include <memory>

#include "ALiveBoard.h"
#include "APagePublishing.h"
#include "APreviousNextHandler.h"
#include "AlertIDs.h"
#include "AlertSink.h"
#include "BoardMessages.h"
#include "BoardRequestMessages.h"
#include "CCorvaneSettings.h"
#include "CCorvaneSounds.h"
#include "CCorvaneWindow.h"
#include "CDocViewLink.h"
#include "CFullBoardScreen.h"
#include "CPenList.h"
#include "CUserAttention.h"
#include "CWhiteboard.h"
#include "Events.h"
#include "FrameworkMessages.h"
#include "LBroadcaster.h"
#include "LException.h"
#include "PicturePages.h"
#include "ProjectorCommands.h"
#include "SnapMessages.h"
#include "SnapServices.h"
#include "Sounds.h"
#include "ToolPenKinds.h"
#include "ViewMessages.h"
#include "WhiteboardMessages.h"

namespace {

constexpr MessageT msg_PrintFromPalette = kTool_Print;

constexpr SInt16 kKeepBackdrops = 2;  // the removal alert's second button
constexpr SInt16 kRevert = 1;

constexpr MessageT msg_Back = FourCC("BakA");
constexpr MessageT msg_Forward = FourCC("FwdA");
constexpr MessageT msg_EraseAllNow = FourCC("eAll");

// A nil parameter reads as 0, which the tool and pen width messages take as not pressed: a sender
// has to pass a non-zero value for them to act.
SInt32 ValueAt(void* ioParam) { return ioParam == nullptr ? 0 : *static_cast<SInt32*>(ioParam); }

// The board pen a palette tool stands for; the arrow stands for none, sent as 0.
bool PenKindOfTool(MessageT inTool, SInt32& outKind) {
    if (inTool == kTool_Arrow) {
        outKind = 0;
        return true;
    }
    // For a tool without a board pen outKind keeps its old value, so the caller has to test the
    // result before using it.
    const SToolPenKinds* pen = FindToolPenKinds(EToolCode(inTool));
    if (pen != nullptr) outKind = SInt32(pen->boardKind);
    return pen != nullptr;
}

bool IsShapeTool(MessageT inTool) {
    return inTool == kTool_Circle || inTool == kTool_Line || inTool == kTool_Polygon || inTool == kTool_Square ||
           inTool == kTool_Text;
}

// Whatever is neither thin nor medium counts as fat, so a further width command given the PenWidth
// action would need its own case here.
OSType LineTypeOfCommand(CommandT inCommand) {
    switch (inCommand) {
        case cmd_PenWidthThin:
            return kPenLineThin;
        case cmd_PenWidthMedium:
            return kPenLineMedium;
        default:
            return kPenLineFat;
    }
}

}  // namespace

// Decides from the facts alone, without asking the document. A button that has no case is allowed.
bool CCorvaneCommandDoc::AllowsButton(MessageT inButton, const SButtonFacts& inFacts) {
    switch (inButton) {
        case msg_SnapshotButton:
            return inFacts.canSnap;
        case msg_EraseAllButton:
            return inFacts.canSnapEraseAll;
        case msg_PageUpButton:
            // Behind another program the page buttons become page keys for that program, so the
            // snapshots of this document have no say in it.
            return !inFacts.frontApp || inFacts.canGoPrevious;
        case msg_PageDownButton:
            return !inFacts.frontApp || inFacts.canGoNext;
        case msg_ToolButton:
            return inFacts.projectorOn;
        case msg_ShowBoardButton:
            if (inFacts.mode == kMode_Annotation) return false;
            // In the window and full board modes the button needs a page further on to go to. In
            // the modes left after these two tests it is allowed, since there it can also switch
            // between programs.
            if (inFacts.mode == kMode_Window || inFacts.mode == kMode_FullScreenBoard) return inFacts.canGoNext;
            return true;
        default:
            return true;
    }
}

// Window() finds something in this body only if the base constructor has already made the window.
// Without one the replay gets no owner document and page selections are not heard.
CCorvaneCommandDoc::CCorvaneCommandDoc(LCommander* inSuper, const SCorvaneDocParts& inParts, FSSpec* inSpec,
                                       LBroadcaster* inBoardEvents, std::unique_ptr<CCheckedDocumentFile> inChecked)
    : CCorvaneDoc(inSuper, inParts, inSpec, std::move(inChecked)) {
    if (inBoardEvents != nullptr) inBoardEvents->AddListener(this);
    // The replay plays the page the window shows, and walks the snapshots through this document.
    if (CCorvaneWindow* window = Window()) {
        window->AddListener(this);
        GetReplay().SetOwnerDoc(dynamic_cast<AViewDocument*>(CDocViewLink::FindForPane(window)));
    }
}

// Nil when there is no window or it is of another class, which is why the callers test it each
// time.
CCorvaneWindow* CCorvaneCommandDoc::Window() const { return dynamic_cast<CCorvaneWindow*>(GetDocWindow()); }

bool CCorvaneCommandDoc::StepSnap(bool inForward, CPenList** outPage) const {
    CPenList* shown = nullptr;
    // These starting values stand when there is no window: the search then begins as if the live
    // page were showing.
    bool live = true;
    if (CCorvaneWindow* window = Window()) window->GetCurrentBoard(shown, live);
    return GetSnapList().GetNextSnap(shown, live, inForward, outPage);
}

void CCorvaneCommandDoc::GoPreviousSnap() {
    CPenList* page = nullptr;
    if (!StepSnap(false, &page)) return;
    // If the step succeeds but leaves page nil, this selects the live page, just as
    // ShowLiveBoardByMode does with nil.
    if (CCorvaneWindow* window = Window()) window->SelectSnap(page);
    // Which steps are possible depends on the page shown, so the menu states have to be worked out
    // again after the change.
    LCommander::SetUpdateCommandStatus(true);
}

void CCorvaneCommandDoc::GoNextSnap() {
    CPenList* page = nullptr;
    if (!StepSnap(true, &page)) return;
    if (CCorvaneWindow* window = Window()) window->SelectSnap(page);
    LCommander::SetUpdateCommandStatus(true);
}

CCorvaneCommandDoc::SButtonFacts CCorvaneCommandDoc::GetButtonFacts() const {
    SButtonFacts facts;
    facts.mode = GetProgramMode();
    facts.frontApp = CUserAttention::IsFrontApp();
    facts.projectorOn = GetHost().GetProjectorState().mOn;
    facts.canSnap = CanSnap();
    facts.canSnapEraseAll = CanSnapEraseAll();
    facts.canGoPrevious = CanGoPreviousSnap();
    facts.canGoNext = CanGoNextSnap();
    return facts;
}

bool CCorvaneCommandDoc::IsEnabled(EEnable inRule) const {
    switch (inRule) {
        case EEnable::Always:
            return true;
        case EEnable::Never:
            return false;
        case EEnable::CanSnap:
            return CanSnap();
        case EEnable::CanSnapEraseAll:
            return CanSnapEraseAll();
        case EEnable::CanEraseAll:
            return CanEraseAll();
        case EEnable::CanGoPrevious:
            return CanGoPreviousSnap();
        case EEnable::CanGoNext:
            return CanGoNextSnap();
        case EEnable::ShowLiveBoard:
            // Stricter than the board's button: in the projector modes AllowsButton lets that
            // through even when there is no page further on, while the menu command still needs
            // one.
            return GetProgramMode() != kMode_Annotation && CanGoNextSnap();
        case EEnable::Replay:
            return false;  // asked of the replay itself
        case EEnable::Document:
            return false;  // asked of the framework's document
        case EEnable::RemoveBackdrops:
            return CanRemoveAllBackdrops();
        case EEnable::ImageFeature:
            return HasImageFeature();
        case EEnable::FullBoardHidden:
            return !IsFullBoardVisible();
        case EEnable::FullBoardVisible:
            return IsFullBoardVisible();
        case EEnable::Publishing:
            return GetPublishing() != nullptr;
        case EEnable::ProjectorOn:
            return GetHost().GetProjectorState().mOn;
    }
    // The switch has no default, so a compiler can point out a rule that was added without a case;
    // such a rule would come out disabled here.
    return false;
}

bool CCorvaneCommandDoc::IsMarked(EMark inMark) const {
    CCorvaneWindow* window = Window();
    switch (inMark) {
        case EMark::None:
            return false;
        case EMark::NormalPanel:
            // In full screen none of the three panels is marked, whichever one the window behind
            // it has.
            return !IsFullScreen() && window != nullptr && window->IsNormalPanel();
        case EMark::SnapListPanel:
            return !IsFullScreen() && window != nullptr && window->IsSnapListPanel();
        case EMark::SelectionPanel:
            return !IsFullScreen() && window != nullptr && window->IsSelectionPanel();
        case EMark::LineThin:
            return GetPenLineType() == kPenLineThin;
        case EMark::LineMedium:
            return GetPenLineType() == kPenLineMedium;
        case EMark::LineFat:
            return GetPenLineType() == kPenLineFat;
        case EMark::FullBoard:
            return IsFullBoardVisible();
    }
    return false;
}

void CCorvaneCommandDoc::FindCommandStatus(CommandT inCommand, Boolean& outEnabled, Boolean& outUsesMark,
                                           UInt16& outMark, Str255 outName) {
    const SRule* rule = CDocumentCommandTable::Find(inCommand);
    if (rule == nullptr) {
        CCorvaneDoc::FindCommandStatus(inCommand, outEnabled, outUsesMark, outMark, outName);
        return;
    }
    if (rule->enable == EEnable::Replay) {
        GetReplay().FindCommandStatus(inCommand, outEnabled, outUsesMark, outMark, outName);
        return;
    }
    if (rule->enable == EEnable::Document) {
        CCorvaneDoc::FindCommandStatus(inCommand, outEnabled, outUsesMark, outMark, outName);
        return;
    }
    outEnabled = IsEnabled(rule->enable);
    // A rule without a mark leaves outUsesMark and outMark as the caller set them, and outName is
    // not written for any rule answered here.
    if (rule->mark != EMark::None) {
        outUsesMark = true;
        outMark = IsMarked(rule->mark) ? checkMark : noMark;
    }
}

bool CCorvaneCommandDoc::ObeyCommand(CommandT inCommand, void* ioParam) {
    const SRule* rule = CDocumentCommandTable::Find(inCommand);
    // A command whose action is Unavailable can still have its enabling in the table, but obeying
    // it is left to the base class. The case of that name below is therefore not reached.
    if (rule == nullptr || rule->action == EAction::Unavailable) return CCorvaneDoc::ObeyCommand(inCommand, ioParam);
    CCorvaneWindow* window = Window();
    switch (rule->action) {
        case EAction::Unavailable:
            break;
        case EAction::ShowNormalPanel:
            // The panels belong to the window, so full screen is left before the panel changes.
            SetFullScreenMode(false, nullptr);
            if (window != nullptr) window->GoToNormalPanel();
            break;
        case EAction::ToggleSnapListPanel:
            SetFullScreenMode(false, nullptr);
            if (window != nullptr) window->IsSnapListPanel() ? window->GoToNormalPanel() : window->GoToSnapListPanel();
            break;
        case EAction::ToggleSelectionPanel:
            SetFullScreenMode(false, nullptr);
            if (window != nullptr)
                window->IsSelectionPanel() ? window->GoToNormalPanel() : window->GoToSelectionPanel();
            break;
        case EAction::ShowCurrentBoard:
            // The full board screen is tested as well as the mode: when there is none, the window
            // shows the current board instead.
            if (IsFullScreen() && GetFullBoardScreen() != nullptr) {
                GetFullBoardScreen()->DisplayCurrentBoard();
            } else if (window != nullptr) {
                window->DisplayCurrentBoard();
            }
            break;
        case EAction::Snap:
            DoSnap();
            break;
        case EAction::SnapAndErase:
            DoSnapEraseAll();
            break;
        case EAction::PreviousSnap:
            // Goes through the message rather than straight to GoPreviousSnap, so that the menu
            // command also turns into a page key when another program is in front.
            ListenToMessage(msg_Back, nullptr);
            break;
        case EAction::NextSnap:
            ListenToMessage(msg_Forward, nullptr);
            break;
        case EAction::PenWidth: {
            // ListenToMessage drops a pen width whose value is 0, so the command has to pass
            // itself off as a pressed button.
            SInt32 pressed = 1;
            ListenToMessage(LineTypeOfCommand(inCommand), &pressed);
            break;
        }
        case EAction::ShowLiveBoard:
            ListenToMessage(cmd_ShowLiveBoard, nullptr);
            break;
        case EAction::EraseAll:
            DoEraseAll();
            break;
        case EAction::SnapActivePage:
            SnapActivePage(inCommand == cmd_SnapActivePageWithNotes);
            break;
        case EAction::PrintPreview:
            if (HandlePrintPreview()) HandlePrintAsPreviewed();
            break;
        case EAction::PrintPenList:
            HandlePrintPenList(static_cast<CPenList*>(ioParam));
            break;
        case EAction::PrintActivePage:
            PrintActivePage(inCommand == cmd_PrintActivePageWithNotes);
            break;
        case EAction::AddScreenShotWithNotes:
            AddScreenShotWithNotes(ioParam);
            break;
        case EAction::PrintScreenWithNotes:
            PrintScreenWithNotes(ioParam);
            break;
        case EAction::Replay:
            GetReplay().ObeyCommand(inCommand, ioParam);
            break;
        case EAction::StartReplay:
            StartReplay();
            break;
        case EAction::RemoveAllBackdrops:
            TryRemoveAllBackdrops();
            break;
        case EAction::Publish:
            if (APagePublishing* publishing = GetPublishing()) publishing->Publish(*this);
            break;
        case EAction::Mail:
            if (APagePublishing* publishing = GetPublishing()) publishing->Mail(*this);
            break;
        case EAction::Revert:
            RevertAfterAsking();
            break;
        case EAction::AddPictureSnap:
            AddPicturePage(ioParam, msg_SnapAddedAndSelected);
            break;
        case EAction::ImportImageAsSnap:
            ImportImageAsSnap();
            break;
        case EAction::AddScreenShotSnap:
            // AddPicturePage skips a nil picture by itself; this test also keeps the sound from
            // playing when no page was added.
            if (ioParam == nullptr) break;
            AddPicturePage(ioParam, msg_SnapAdded);
            CCorvaneSounds::MakeASound(kSound_Snapshot);
            break;
        case EAction::FullScreenOn:
            SetFullScreenMode(true, static_cast<GDHandle>(ioParam));
            break;
        case EAction::ToggleFullScreen:
            SetFullScreenMode(!IsFullBoardVisible(), nullptr);
            break;
        case EAction::FullScreenOff:
            SetFullScreenMode(false, static_cast<GDHandle>(ioParam));
            break;
        case EAction::LeaveAnnotation:
            LeaveAnnotation();
            break;
        case EAction::Reveal:
            // One action serves both commands of the pair: cmd_RevealOn turns the cover on, and
            // any other command with this action turns it off. Spotlight works the same way.
            if (CFullBoardScreen* board = GetFullBoardScreen()) board->SetRevealMode(inCommand == cmd_RevealOn);
            break;
        case EAction::Spotlight:
            if (CFullBoardScreen* board = GetFullBoardScreen()) board->SetSpotlightMode(inCommand == cmd_SpotlightOn);
            break;
        case EAction::AddTemporaryScreenSnap:
            if (ioParam != nullptr) AddTemporaryPage(PicturePages::MakePicturePage(static_cast<PicHandle>(ioParam)));
            break;
    }
    // True means the command was dealt with here, even when an action found nothing to do, such as
    // a reveal without a full board screen.
    return true;
}

// The notes go onto the copy, so the active page stays without them. After a beep the result is
// nil, and both callers stop there.
std::unique_ptr<CPenList> CCorvaneCommandDoc::CopyActivePage(bool inWithNotes) {
    CPenList& active = GetActivePenList();
    // An empty page is refused unless notes are wanted and can be added: without pens but with
    // notes it is still copied, as the notes give it content.
    if (active.GetPens().empty() && !(inWithNotes && CanAddNotes())) {
        ::SysBeep(1);
        return nullptr;
    }
    auto copy = std::make_unique<CPenList>(active);
    if (inWithNotes) AddNotes(copy.get());
    return copy;
}

void CCorvaneCommandDoc::PrintActivePage(bool inWithNotes) {
    // HandlePrintPenList only borrows the page; the copy is deleted as soon as the call is over.
    if (const std::unique_ptr<CPenList> copy = CopyActivePage(inWithNotes)) HandlePrintPenList(copy.get());
}

void CCorvaneCommandDoc::PrintFromBoard(MessageT inMessage) {
    // Holds the application's printing flag for the whole call. The destructor clears it on every
    // way out, including the early return while projecting and the throw for a missing live page.
    struct StPrinting {
        explicit StPrinting(ACorvaneDocHost& inHost) : mHost(inHost) { mHost.SetPrinting(true); }
        ~StPrinting() { mHost.SetPrinting(false); }
        StPrinting(const StPrinting&) = delete;
        StPrinting& operator=(const StPrinting&) = delete;
        ACorvaneDocHost& mHost;
    } printing(GetHost());
    // While projecting, what is printed is the projected screen, unless this program is in front
    // without an annotation: then the print dialog runs as for the palette.
    ADocumentProjector* projector = HostProjector();
    if (projector != nullptr && projector->IsOn()) {
        if (projector->IsAnnotating() || !CUserAttention::IsFrontApp()) {
            projector->PrintScreen();
        } else {
            HandlePrint();
        }
        return;
    }
    // The board's print button prints the live page whatever the window shows; the palette's print
    // tool goes through the document's usual printing.
    if (inMessage == msg_PrintButton) {
        CPenList* live = LivePageOrNull();
        ThrowIfNil_(live);
        HandlePrintPenList(live);
    } else {
        HandlePrint();
    }
}

void CCorvaneCommandDoc::SnapActivePage(bool inWithNotes) {
    std::unique_ptr<CPenList> copy = CopyActivePage(inWithNotes);
    if (copy == nullptr) return;
    // The snapshot list takes the page over, hence the release: after this call the copy is no
    // longer this method's to delete.
    GetSnapList().AddSnap(copy.release(), -1, msg_SnapAdded);
    CCorvaneSounds::MakeASound(kSound_Snapshot);
}

void CCorvaneCommandDoc::StartReplay() {
    if (GetHost().GetSettings().mReplay.mAdvanceThroughSnaps) {
        // The pass starts at the first snapshot; the window rebinds the replay to it.
        const auto& snaps = GetSnapList().GetSnaps();
        CCorvaneWindow* window = Window();
        if (!snaps.empty() && window != nullptr) window->SelectSnap(snaps.front());
    }
    // Comes last, because selecting a snapshot rebinds the replay. Without snapshots or a window
    // it plays the page it is already bound to.
    GetReplay().ObeyCommand(cmd_StartReplay, nullptr);
}

// The page stays the board manager's. Nil means there is no board manager; callers that cannot go
// on without the page throw.
CPenList* CCorvaneCommandDoc::LivePageOrNull() const {
    ALiveBoard* board = GetHost().GetLiveBoard();
    return board == nullptr ? nullptr : &board->GetLivePage();
}

bool CCorvaneCommandDoc::HasImageFeature() const { return GetHost().HasImageFeature(); }

bool CCorvaneCommandDoc::CanRemoveAllBackdrops() const {
    if (!HasImageFeature()) return false;
    // One snapshot is enough to enable the command, with or without a backdrop.
    // TryRemoveAllBackdrops looks at the pages themselves and shows an alert when none has one.
    if (!GetSnapList().IsEmpty()) return true;
    const CPenList* live = LivePageOrNull();
    return live != nullptr && live->GetBackdrop()->HasPicture();
}

void CCorvaneCommandDoc::TryRemoveAllBackdrops() {
    if (!HasImageFeature()) return;
    CPenList* live = LivePageOrNull();
    ThrowIfNil_(live);
    // The snapshots first, then the live page.
    std::vector<CPenList*> pages = GetSnapList().GetSnaps();
    // The vector is a copy of the list's own, so the live page joins only this round of work and
    // does not become a snapshot.
    pages.push_back(live);
    GetHost().ForceUserInteraction();
    if (!PicturePages::AnyHasBackdrop(pages)) {
        NoteAlert(ALRT_NoBackdrop);
        return;
    }
    // Just the second button stops the removal; any other answer goes on with it.
    if (CautionAlert(ALRT_RemoveAllBackdrops) == kKeepBackdrops) return;
    // The removal cannot be undone, and an older action would be undone into pages changed under it.
    PostAction(nullptr);
    PicturePages::RemoveBackdrops(pages);
    // The pages were changed directly, past the snapshot list, so the list's change count and the
    // document's modified state have to be brought up to date here.
    GetSnapList().CountChange();
    DocSetModified(true);
}

void CCorvaneCommandDoc::AddPicturePage(void* ioPicture, MessageT inMessage) {
    if (ioPicture == nullptr) return;
    GetSnapList().AddSnap(PicturePages::MakePicturePage(static_cast<PicHandle>(ioPicture)), -1, inMessage);
}

void CCorvaneCommandDoc::ImportImageAsSnap() {
    ASnapExport* exporter = GetPaneServices().mExport;
    PicHandle picture = nullptr;
    // The tests run in this order so that the import is asked for only when the feature and the
    // service are both there. An import that succeeds without giving a picture also ends here,
    // with no page and no sound.
    if (!HasImageFeature() || exporter == nullptr || !exporter->ImportImage(this, &picture) || picture == nullptr)
        return;
    GetSnapList().AddSnap(PicturePages::MakePicturePage(picture), -1, msg_SnapAddedAndSelected);
    CCorvaneSounds::MakeASound(kDropSound);
}

void CCorvaneCommandDoc::AddScreenShotWithNotes(void* ioPicture) {
    if (ioPicture == nullptr) return;
    std::unique_ptr<CPenList> page(PicturePages::MakePicturePage(static_cast<PicHandle>(ioPicture)));
    // The notes are added while the unique_ptr still owns the page, so an exception from AddNotes
    // frees it; only the finished page is released to the list.
    AddNotes(page.get());
    GetSnapList().AddSnap(page.release(), -1, msg_SnapAdded);
    CCorvaneSounds::MakeASound(kSound_Snapshot);
}

void CCorvaneCommandDoc::PrintScreenWithNotes(void* ioPicture) {
    if (ioPicture == nullptr) return;
    // This page exists for the one print job: it never enters the snapshot list and is deleted on
    // return.
    const std::unique_ptr<CPenList> page(PicturePages::MakePicturePage(static_cast<PicHandle>(ioPicture)));
    AddNotes(page.get());
    HandlePrintPenList(page.get());
}

// Keeps the replay on the page that is shown. A nil selection, or one without a page, stands for
// the live page; if there is no board manager either, nothing is left to bind and the method
// throws.
void CCorvaneCommandDoc::FollowShownBoard(const SSelectBoard* inShown) {
    CPenList* page = inShown == nullptr ? nullptr : inShown->page;
    if (page == nullptr) page = LivePageOrNull();
    ThrowIfNil_(page);
    GetReplay().SetPenList(page, false);
}

// Only an LException is caught and logged; an exception of another kind goes on to the caller.
void CCorvaneCommandDoc::PageKeyForFrontProgram(bool inNext) {
    try {
        inNext ? APreviousNextHandler::HandleNext() : APreviousNextHandler::HandlePrevious();
    } catch (const LException& error) {
        // Without a way to post keys the button does nothing, as a key that went nowhere would.
        LogDiagnostic(std::string("Page keys: ") + error.what());
    }
}

void CCorvaneCommandDoc::LeaveAnnotation() {
    ADocumentProjector* projector = HostProjector();
    // The projector gets the first chance to end the annotation. If there is none, or it answers
    // false, closing the full screen is all that is left to do.
    if (projector == nullptr || !projector->ReturnFromAnnotation(true)) SetFullScreenMode(false, nullptr);
}

bool CCorvaneCommandDoc::HandleKeyPress(const EventRecord& inKeyEvent) {
    // The event's message carries the key code as well; the mask leaves just the character in the
    // low byte.
    const auto character = UInt8(inKeyEvent.message & charCodeMask);
    // Escape is taken only while the full board is visible; otherwise it falls through to the base
    // class like other keys.
    if (character == char_Escape && IsFullBoardVisible()) {
        LeaveAnnotation();
        return true;
    }
    if (character == 28) {
        ListenToMessage(msg_Back, nullptr);
        return true;
    }
    if (character == 29) {
        ListenToMessage(msg_Forward, nullptr);
        return true;
    }
    return CCorvaneDoc::HandleKeyPress(inKeyEvent);
}

void CCorvaneCommandDoc::RevertAfterAsking() {
    MakeCurrent();
    Str255 name;
    GetDescriptor(name);
    // The alert's text takes the document's name from ParamText, so this has to come before
    // CautionAlert.
    ParamText(name, nullptr, nullptr, nullptr);
    // Any answer but the first button leaves the document as it is.
    if (CautionAlert(ALRT_RevertToSaved) != kRevert) return;
    DoRevert();
}

// Shared by the board's button and the menu command. During an annotation neither does anything,
// in step with AllowsButton and IsEnabled, which refuse both in that mode.
void CCorvaneCommandDoc::ShowLiveBoardByMode(MessageT inMessage) {
    const EProgramMode mode = GetProgramMode();
    if (mode == kMode_Annotation) return;
    ADocumentProjector* projector = HostProjector();
    // The menu command does not match this test: in the same mode it goes on and selects the live
    // page in the window.
    if (mode == kMode_ProjectorFront && inMessage == msg_ShowBoardButton) {
        // The board's button takes the user back to the program this one came in front of.
        if (projector != nullptr) projector->ReturnToPreviousApplication();
        return;
    }
    // The switch to this program comes before the selection, so the live page is chosen in a
    // window the user is being brought to.
    if (mode == kMode_ProjectorBehind && projector != nullptr) projector->SwitchToCorvane();
    if (CCorvaneWindow* window = Window()) window->SelectSnap(nullptr);
    LCommander::SetUpdateCommandStatus(true);
}

void CCorvaneCommandDoc::ListenToMessage(MessageT inMessage, void* ioParam) {
    SInt32 penKind = 0;
    if (PenKindOfTool(inMessage, penKind)) {
        // A tool's release, value 0, ends here and is not passed to the base class either.
        if (ValueAt(ioParam) == 0) return;
        // Picking a pen resets the zoom state to 0, except that state 3 is kept.
        if (GetZoomState() != 3) SetZoomState(0);
        // The host passes the pen on to every document and the boards, while the broadcast after
        // it tells this document's own listeners. For the arrow the host gets kind 0 and the
        // listeners get kTool_Arrow.
        GetHost().BroadcastGlobalColor(penKind);
        BroadcastMessage(inMessage, nullptr);
        return;
    }
    if (IsShapeTool(inMessage)) {
        // Shapes have no board pen, so the host is not told and the zoom stays as it is; only this
        // document's listeners hear of the tool.
        if (ValueAt(ioParam) != 0) BroadcastMessage(inMessage, nullptr);
        return;
    }
    switch (inMessage) {
        case kPenLineThin:
        case kPenLineMedium:
        case kPenLineFat:
            if (ValueAt(ioParam) != 0) SetPenLineType(inMessage);
            return;
        case cmd_ShowLiveBoard:
        case msg_ShowBoardButton:
            ShowLiveBoardByMode(inMessage);
            return;
        case msg_PageUpButton:
        case msg_Back:
            CUserAttention::IsFrontApp() ? GoPreviousSnap() : PageKeyForFrontProgram(false);
            return;
        case msg_PageDownButton:
        case msg_Forward:
            CUserAttention::IsFrontApp() ? GoNextSnap() : PageKeyForFrontProgram(true);
            return;
        case msg_PrintButton:
        case msg_PrintFromPalette:
            PrintFromBoard(inMessage);
            return;
        case msg_ToolButton:
            if (ADocumentProjector* projector = HostProjector()) projector->ToggleDashboard();
            return;
        case msg_AllowButtonMessage:
            // The parameter carries the question in and the answer out: it holds the button's
            // message, and 0 written over it refuses the button. With canSnap false,
            // msg_SnapshotButton comes back as 0; an allowed button keeps its value.
            if (ioParam != nullptr && !AllowsButton(*static_cast<SInt32*>(ioParam), GetButtonFacts())) {
                *static_cast<SInt32*>(ioParam) = 0;
            }
            return;
        case msg_SnapshotTool:
            DoSnap();
            return;
        case msg_EraseAllTool:
            DoSnapEraseAll();
            return;
        case msg_EraseAllNow:
            DoEraseAll();
            return;
        case msg_SelectBoard:
            // A nil parameter is passed on as it is, because FollowShownBoard reads it as the live
            // page.
            FollowShownBoard(static_cast<const SSelectBoard*>(ioParam));
            return;
        default:
            CCorvaneDoc::ListenToMessage(inMessage, ioParam);
            return;
    }
}
