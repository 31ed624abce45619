/*
 * Connects one board configuration with the application. Pen samples become live ink, or go out as
 * calibration points while the calibrating flag is set. Messages reaching ListenToMessage turn
 * into service calls or broadcasts, and the application's requests leave through the
 * configuration's BoardMessage. Messages that have to wait are queued and drained by SpendTime.
 * Work that depends on the configured board staying the same stops the configuration's checking
 * first and must start it again afterwards.
 */
#include "CWhiteboard.h"

#include <cstdint>
#include <exception>
#include <iostream>

#include "BoardMessages.h"
#include "BoardRequestMessages.h"
#include "CPhysicalBoard.h"
#include "CPort.h"
#include "CPortManager.h"
#include "CSkyrenderSearchCommand.h"
#include "CTouchBoard.h"
#include "CVirtualBoard.h"
#include "Diagnostics.h"
#include "LCommander.h"
#include "ViewMessages.h"
#include "WhiteboardMessages.h"
#include "WhiteboardTrace.h"

namespace {

// Shared fallbacks for services that were not supplied. They keep the service pointers non-null,
// and HasDialogs recognises the dialogs one by its address.
AWhiteboardApplication gNoApplication;
AWhiteboardProjector gNoProjector;
AWhiteboardSettings gNoSettings;
AWhiteboardDialogs gNoDialogs;

constexpr SInt32 kStatusWorking = 2;

}  // namespace

CWhiteboard::CWhiteboard(std::string panelFolder, key_t shmKey) : mLivePage(0, 0), mConfiguration(this) {
    // Comes first because the service accessors dereference their pointers without a test.
    SetServices({});
    if (CPortManager* manager = CPortManager::GetPortManager()) manager->SetActiveBoardSource(&mConfiguration);
    AddStreamSubordinate(mLivePage, 1);
    AddStreamSubordinate(mConfiguration, 1);
    SetColor(msg_BlackPen);
    // Without a link of our own the application still works with its own ports.
    try {
        // If this throws, mLink stays null, so code that uses the link has to test it.
        mLink = std::make_unique<CMerrowindCommunication>(*this, std::move(panelFolder));
    } catch (...) {
        LogDiagnostic(
            "The link with the panel application could not be made; boards on this computer's ports still work");
    }
    // On other systems mShm stays null and WriteShm does nothing.
    if (MacOS102Shm::IsMacOS102()) mShm = std::make_unique<MacOS102Shm>(shmKey);
}

CWhiteboard::~CWhiteboard() {
    // Port nodes may outlive the manager; a node that gives its port back
    // later must not reach a link that is gone (the rescan below covers it).
    if (CPortManager* manager = CPortManager::GetPortManager())
        for (CPortNode* node : manager->GetNodes()) node->SetPanelLink(nullptr);
    if (mShm) {
        mShm->WriteShm("*");
        mShm.reset();
    }
    mProjectionText.clear();
    // The link was given a reference to this manager, so it goes while the manager and its members
    // are still whole.
    mLink.reset();
    mDeferred.clear();
}

bool CWhiteboard::HasDialogs() const { return mServices.dialogs != &gNoDialogs; }

void CWhiteboard::SetServices(const SWhiteboardServices& services) {
    mServices.application = services.application ? services.application : &gNoApplication;
    mServices.projector = services.projector ? services.projector : &gNoProjector;
    mServices.settings = services.settings ? services.settings : &gNoSettings;
    mServices.dialogs = services.dialogs ? services.dialogs : &gNoDialogs;
}

// Does not tell the application; ListenToMessage does that itself before calling here for a pen
// kind.
void CWhiteboard::SetBoardColor(int penKind) {
    SetColor(penKind);
    mConfiguration.BoardMessage(penKind, nullptr);
}

void CWhiteboard::WakeUp() { mConfiguration.BoardMessage(msg_WakeBoard, nullptr); }

void CWhiteboard::BoardSound(int sound) {
    // The sound number travels as the pointer's value, not as an address, so a receiver must cast
    // it back and never dereference it.
    mConfiguration.BoardMessage(msg_BoardSound, reinterpret_cast<void*>(std::intptr_t(sound)));
}

void CWhiteboard::ErrorSound() {
    mConfiguration.BoardMessage(msg_BoardErrorSound,
                                reinterpret_cast<void*>(std::intptr_t(Settings().GetErrorSound())));
}

void CWhiteboard::SetProjectionMode(bool on) {
    mConfiguration.BoardMessage(on ? msg_ProjectionModeOn : msg_ProjectionModeOff, nullptr);
}

void CWhiteboard::Suspend(bool suspend) {
    mConfiguration.BoardMessage(suspend ? msg_SuspendBoard : msg_ResumeBoard, nullptr);
}

// Goes through the virtual Suspend, so an override of that sees resumes as well.
void CWhiteboard::Resume() { Suspend(false); }

void CWhiteboard::NotifyTouchStripEnabled(bool enabled) {
    mConfiguration.BoardMessage(enabled ? msg_TouchStripEnabled : msg_TouchStripDisabled, nullptr);
}

CBoardIdentifier CWhiteboard::GetBoardIdentifier() {
    if (CVirtualBoard* record = mConfiguration.GetFirstBoard()) return CBoardIdentifier(record->GetBoardIdentifier());
    return CBoardIdentifier();
}

void CWhiteboard::ConvertRawTouchCoord(int& x, int& y) {
    // Checking pauses so that no offered board replaces the one converting;
    // it resumes at once, or the port manager's offers would be lost for good.
    mConfiguration.StopChecking();
    // Without a configured record or a physical board behind it, x and y keep their raw values.
    if (CVirtualBoard* record = mConfiguration.GetFirstBoard())
        if (CPhysicalBoard* board = record->GetPhysicalBoard()) board->ConvertRawTouchCoord(x, y);
    mConfiguration.StartChecking();
}

bool CWhiteboard::BeginSkyrenderSearch(SensorSearchCallback callback, void* context) {
    // No offered board may replace the one searching until the caller ends the search.
    mConfiguration.StopChecking();
    CVirtualBoard* record = mConfiguration.GetFirstBoard();
    // The cast also yields null for a missing physical board or one of another kind, so the single
    // null test below covers all three cases.
    auto* board = record != nullptr ? dynamic_cast<CTouchBoard*>(record->GetPhysicalBoard()) : nullptr;
    if (board == nullptr || !board->IsLightSensing()) return false;
    board->BeginSkyrenderSearch(callback, context);
    return true;
}

void CWhiteboard::EndSkyrenderSearch(void* context) {
    // The callback is forgotten before checking resumes and another board can be offered.
    CSkyrenderSearchCommand::Unregister(context);
    mConfiguration.StartChecking();
}

void CWhiteboard::PerformDuringNextIdle(MessageT message, void* parameter) {
    // Only the pointer is stored; whatever it points to must still exist when SpendTime hands it
    // on.
    mDeferred.emplace_back(message, parameter);
}

void CWhiteboard::SpendTime(const EventRecord& /*event*/) {
    // Pairs queued while one is handled are handled in this same pass.
    while (!mDeferred.empty()) {
        // Copies the pair before it is popped, so nothing refers into the queue while the handler
        // runs and perhaps appends to it.
        auto [message, parameter] = mDeferred.front();
        mDeferred.pop_front();
        ListenToMessage(message, parameter);
    }
}

void CWhiteboard::ListenToMessage(MessageT message, void* parameter) {
    // Pen kinds are a group of values tested ahead of the switch; the application hears of the
    // colour before the boards do.
    if (IsBoardPenKind(message)) {
        App().BroadcastGlobalColor(SInt32(message));
        SetBoardColor(int(message));
        return;
    }
    switch (message) {
        case msg_PhysicalBoardStatus:
            // Here the status is the pointer's own value, whereas msg_ProjectorModeChanged below
            // passes the address of an SInt32.
            App().SetBoardStatus(SInt32(reinterpret_cast<std::intptr_t>(parameter)));
            return;
        case msg_BoardButtonBlocked:
            BroadcastMessage(msg_WhiteboardButtonBlocked, nullptr);
            return;
        case msg_ProjectorButton:
            App().ToggleProjector(true);
            return;
        case msg_SnapshotButton:
            BroadcastMessage(msg_SnapshotTool, nullptr);
            return;
        case msg_EraseAllButton:
            BroadcastMessage(msg_EraseAllTool, nullptr);
            return;
        // These go on under their own message number, unlike snapshot and erase-all, which are
        // translated to tool messages. Any parameter is dropped.
        case msg_PageUpButton:
        case msg_PageDownButton:
        case msg_ToolButton:
        case msg_ShowBoardButton:
        case msg_PrintButton:
            BroadcastMessage(message, nullptr);
            return;
        case msg_AllowButtonMessage:
            BroadcastMessage(message, parameter);
            return;
        case msg_ToggleKeyboardButton:
            Projector().ToggleKeyboard();
            return;
        case msg_AnnotateButton:
            HandleAnnotateButton();
            return;
        case msg_PrefsChanged:
            // Pen size and custom colour are copied into the live page, so a changed preference
            // reaches it only through this message.
            mLivePage.SetPenSize(Settings().GetPenSize());
            mLivePage.SetCustomPenColor(Settings().GetCustomPenColor());
            return;
        case msg_ProjectorModeChanged:
            if (parameter != nullptr) SetProjectionMode(*static_cast<const SInt32*>(parameter) != 0);
            return;
        default:
            return;
    }
}

void CWhiteboard::TakePenSample(const CPenPosition& sample) {
    if (!mCalibrating) {
        AddLiveSample(sample);
        return;
    }
    // The dialogs that collect points read the sample as received, through the payload; none writes it.
    BroadcastMessage(msg_CalibrationPenPosition, const_cast<CPenPosition*>(&sample));
}

void CWhiteboard::AddLiveSample(const CPenPosition& sample) {
    // Sent before the sample is added, so listeners are told while the page still lacks it.
    // Whatever they change on the page is also counted in couldSnap below.
    BroadcastMessage(msg_LiveInkArriving, &mLivePage);
    CPenPosition copy = sample;
    // The width comes from the pen line type currently set and replaces the level the sample
    // arrived with.
    copy.mWidthLevel = PenWidthLevelOf(mPenLineType);
    // Must be worked out before the sample goes in. With a snapshot taken at change count 7 and
    // the page still at 7, this is false, so an accepted sample triggers the command update. Once
    // the count is 8 it is true, and further samples trigger none.
    const bool couldSnap = !mLivePage.GetPens().empty() && mLivePage.GetChangeCount() != mSnapshotChangeCount;
    // The first ink after a snapshot makes the snapshot commands available.
    if (mLivePage.AddPenPosition(copy) && !couldSnap) LCommander::SetUpdateCommandStatus(true);
}

void CWhiteboard::HandleAnnotateButton() {
    AWhiteboardProjector& projector = Projector();
    if (!projector.IsOn()) return;
    // Read before ReturnFromAnnotation, which ends these states; afterwards the answer would be
    // lost.
    const bool revealOrSpotlight = projector.IsRevealing() || projector.IsSpotlighting();
    if (projector.IsAnnotating() || revealOrSpotlight) {
        projector.ReturnFromAnnotation(true);
        // Leaving reveal or spotlight takes this pass; annotation starts at the next.
        if (revealOrSpotlight) PerformDuringNextIdle(msg_AnnotateButton, nullptr);
    } else {
        // Reached when the projector is on with nothing active, which is also where the requeued
        // message arrives once reveal or spotlight has ended.
        projector.Annotate(msg_BlackPen, true);
    }
}

void CWhiteboard::SynchronizeSelf() {
    App().AddApplicationListener(*this);
    mMetrics = mConfiguration.GetDefaultMetrics();
    // Ink is erased only when the metrics differ, since its positions belong to the old ones.
    // Synchronizing again with equal metrics keeps the page.
    if (!mLivePage.SameMetrics(mMetrics)) {
        mLivePage.Erase(false);
        mLivePage.SetMetrics(mMetrics);
    }
    // Connected after the page has its metrics, so the first sample meets a page of the right
    // size.
    mConfiguration.ListenToBoards(this, this);
    SetReady(true);
}

// Expects the chosen record's metrics to be in the configuration already, as ApplyBoard arranges
// through InstallRecord, because synchronizing takes them from there. The projector is turned off
// before the live page may be erased, and the working status is reported last.
void CWhiteboard::SetBoardStatusReady() {
    WhiteboardTrace("<Cwhiteboard> setboardstatus ready");
    Projector().SetAutomatic(false);
    WhiteboardTrace("<Cwhiteboard> thread statusfunction..setautomatic done..");
    Projector().TurnOff();
    WhiteboardTrace("<Cwhiteboard> thread statusfunction..projector turn off done");
    Synchronize();
    WhiteboardTrace("<Cwhiteboard> thread statusfunction..synchronize done");
    App().SetBoardStatus(kStatusWorking);
    WhiteboardTrace("<Cwhiteboard> thread statusfunction..eBoardmessageready done");
}

void CWhiteboard::PerformProjection() { Projector().SetAutomatic(true); }

std::string CWhiteboard::PortNameOf(CPhysicalBoard* board) {
    if (board == nullptr || board->GetPort() == nullptr) return std::string();
    return board->GetPort()->GetCarbonPortName().first;
}

void CWhiteboard::WriteShm() {
    if (!mShm) return;
    CVirtualBoard* record = mConfiguration.GetFirstBoard();
    CPhysicalBoard* board = record ? record->GetPhysicalBoard() : nullptr;
    // "*" stands for no physical board; a board without a port publishes an empty name instead.
    mShm->WriteShm(board ? PortNameOf(board) : std::string("*"));
}

bool CWhiteboard::SendReleaseCommandOnStartUp() {
    if (!HaveBoards() || !mLink) return false;
    // InstallRecord keeps these defaults equal to the metrics of the configured record, so they
    // describe its size.
    const CBoardMetrics& metrics = mConfiguration.GetDefaultMetrics();
    return mLink->SendReleaseOnStartUp(metrics.mWidth, metrics.mHeight, metrics.mPhysicalWidth,
                                       metrics.mPhysicalHeight);
}
