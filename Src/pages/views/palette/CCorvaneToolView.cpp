/*
 * Mirrors the state of the application and the document in a set of palette buttons.
 * FinishCreateSelf first sets the buttons from the current pen and line width, then connects the
 * document to them, and last registers the view with the broadcasters it follows. From then on
 * ListenToMessage turns incoming messages into radio selections, shown or hidden groups and the
 * projector button's value. Clicks on the tools do not pass through this view: the connecting
 * methods attach an outside listener directly to each control.
 */
#include "CCorvaneToolView.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "LControl.h"
#include "LException.h"
#include "LMoreControls.h"
#include "PaneServices.h"
#include "ResourceStore.h"
#include "SnapMessages.h"
#include "SnapServices.h"
#include "StringListIDs.h"
#include "ToolPenKinds.h"
#include "ViewMessages.h"

namespace {

constexpr PaneIDT kColourGroup = FourCC("CoGR");
constexpr PaneIDT kWidthGroup = FourCC("PtGR");
constexpr PaneIDT kProjectorButton = PaneIDT(cmd_ToggleProjector);
constexpr PaneIDT kSnapshotButton = FourCC("SnpB");

// The controls that ConnectAnnotationTools joins to a listener. The snapshot and projector buttons
// are not among them.
constexpr std::array<PaneIDT, 13> kAnnotationTools{
    kTool_Arrow,     kTool_RedPen,      kTool_GreenPen,    kTool_BluePen,     kTool_BlackPen,
    kTool_CustomPen, kTool_Highlighter, kTool_SmallEraser, kTool_LargeEraser, kPenLineThin,
    kPenLineMedium,  kPenLineFat,       kTool_Print};

// The picture buttons in the order of their names in STRx_ToolButtonNames.
constexpr std::array<PaneIDT, 11> kPictureButtons{
    kTool_Arrow,       kTool_BlackPen,    kTool_BluePen, kTool_RedPen,   kTool_GreenPen, kTool_Highlighter,
    kTool_SmallEraser, kTool_LargeEraser, kPenLineThin,  kPenLineMedium, kPenLineFat};

// The parameter holds the number itself in the pointer's bits, so it is converted and must not be
// dereferenced.
SInt32 ValueOf(void* ioParam) { return SInt32(reinterpret_cast<std::intptr_t>(ioParam)); }

bool ProjectorModeOn(const LPane* inPane) {
    ASnapApplication* app = PaneServices::Of(inPane).mApplication;
    return app != nullptr && app->IsProjectorModeOn();
}

}  // namespace

// A null pane fails the cast as well, so callers can pass the result of FindPaneByID unchecked.
void EnableControl(LPane* inPane, bool inEnable) {
    auto* control = dynamic_cast<LControl*>(inPane);
    if (control == nullptr) return;
    if (inEnable) {
        control->Enable();
    } else {
        control->Disable();
    }
}

CCorvaneToolView::CCorvaneToolView(LStream* inStream) : CReorientableView(inStream) {}

CCorvaneToolView::CCorvaneToolView(const SPaneInfo& inPaneInfo, const SViewInfo& inViewInfo)
    : CReorientableView(inPaneInfo, inViewInfo) {}

void CCorvaneToolView::FinishCreateSelf() {
    CReorientableView::FinishCreateSelf();
    // A palette made after the pen changed (the full-screen one, at its first showing) starts with that pen,
    // chosen before anyone listens to its buttons.
    const SPaneServices& services = PaneServices::Of(this);
    if (ASnapApplication* app = services.mApplication) ShowPenChosen(app->GetPenKind(), false);
    mDoc = services.FindOwnerDoc(this);
    if (mDoc != nullptr) {
        // Set before the document listens to the width buttons, so restoring its own width cannot
        // come back to it as a user's choice.
        SetPenLineType(mDoc->GetPenLineType());
        ConnectAnnotationTools(mDoc->GetListener(), true);
        // The snapshot button is missing from kAnnotationTools and so needs its own connection.
        MakeDocListen(mDoc, kSnapshotButton, true);
    }
    if (!services.mCapabilities.mProjectorSupport) {
        // Disabled, the button can issue no command.
        EnableControl(FindPaneByID(kProjectorButton), false);
    }
    if (ASnapApplication* app = services.mApplication) app->GetBroadcaster()->AddListener(this);
    if (mDoc != nullptr) {
        mDoc->GetBroadcaster()->AddListener(this);
        if (LBroadcaster* replay = mDoc->GetReplayBroadcaster()) replay->AddListener(this);
    }
    services.RequireBoardManager().GetBroadcaster()->AddListener(this);
}

// The board's pen kind is first mapped to a tool, whose id is also the id of its radio button.
// FinishCreateSelf passes false because the group's buttons are not finished yet; messages
// arriving later pass true.
void CCorvaneToolView::ShowPenChosen(SInt32 inPenKind, bool inGroupFinished) {
    auto* group = dynamic_cast<LRadioGroupView*>(FindPaneByID(kColourGroup));
    const SToolPenKinds* pen = FindToolOfBoardPenKind(EPenKind(inPenKind));
    if (group == nullptr || pen == nullptr) return;
    if (inGroupFinished) {
        group->SetCurrentRadioID(PaneIDT(pen->tool));
    } else {
        group->SetInitialRadioID(PaneIDT(pen->tool));
    }
}

void CCorvaneToolView::ListenToMessage(MessageT inMessage, void* ioParam) {
    switch (inMessage) {
        case msg_GlobalPenColor:
            ShowPenChosen(ValueOf(ioParam), true);
            break;
        case msg_AppSuspended:
            // The groups are hidden only in projector mode, but resuming shows them in either
            // mode, so a mode change while suspended cannot leave them hidden.
            if (mDoc != nullptr && ProjectorModeOn(this)) ShowAnnotationTools(false);
            break;
        case msg_AppResumed:
            if (mDoc != nullptr) ShowAnnotationTools(true);
            break;
        case MessageT(cmd_ToggleProjector): {
            // The mode is read from the application, not from the message. Switching it off brings
            // back groups hidden by a suspend; switching it on hides nothing here.
            const bool on = ProjectorModeOn(this);
            if (mDoc != nullptr && !on) ShowAnnotationTools(true);
            if (LPane* button = FindPaneByID(kProjectorButton)) button->SetValue(on ? 1 : 0);
            break;
        }
        case msg_PenLineTypeChanged:
            SetPenLineType(OSType(ValueOf(ioParam)));
            break;
        default:
            break;
    }
}

std::string CCorvaneToolView::GetHelpTextFor(const LPane& inPane) const {
    const auto* button = std::find(kPictureButtons.begin(), kPictureButtons.end(), inPane.GetPaneID());
    if (button == kPictureButtons.end()) return {};
    // String lists count from 1: kTool_BlackPen is at index 1 of the array and gets string 2.
    // Reordering the array without the string list would give buttons the wrong names.
    return ResourceStore::GetIndString(STRx_ToolButtonNames, SInt16(1 + (button - kPictureButtons.begin())));
}

void CCorvaneToolView::ShowAnnotationTools(bool inShow) {
    for (PaneIDT id : {kColourGroup, kWidthGroup}) {
        LPane* group = FindPaneByID(id);
        if (group == nullptr) continue;
        if (inShow) {
            group->Show();
        } else {
            group->Hide();
        }
    }
}

// A null listener, an absent pane or a pane that is no control is skipped, so one id list can
// serve palettes that lack some buttons.
void CCorvaneToolView::MakeSomeoneListen(LListener* inListener, PaneIDT inPaneID, bool inConnect) {
    if (inListener == nullptr) return;
    auto* control = dynamic_cast<LControl*>(FindPaneByID(inPaneID));
    if (control == nullptr) return;
    if (inConnect) {
        control->AddListener(inListener);
    } else {
        control->RemoveListener(inListener);
    }
}

void CCorvaneToolView::ConnectAnnotationTools(LListener* inListener, bool inConnect) {
    for (PaneIDT id : kAnnotationTools) MakeSomeoneListen(inListener, id, inConnect);
}

void CCorvaneToolView::MakeDocListen(ASnapDocument* inDoc, PaneIDT inPaneID, bool inConnect) {
    if (inDoc != nullptr) MakeSomeoneListen(inDoc->GetListener(), inPaneID, inConnect);
}

void CCorvaneToolView::SetAnnotationArrow() {
    if (LPane* arrow = FindPaneByID(kTool_Arrow)) arrow->SetValue(1);
}

void CCorvaneToolView::EnableErasers(bool inEnable) {
    EnableControl(FindPaneByID(kTool_SmallEraser), inEnable);
    EnableControl(FindPaneByID(kTool_LargeEraser), inEnable);
}

// The id of the chosen radio button doubles as the line type, so no table translates between them.
// The result is 0 when the pane found is not a radio group.
OSType CCorvaneToolView::GetPenLineType() {
    auto* group = dynamic_cast<LRadioGroupView*>(FindPaneByIDOrFail(kWidthGroup));
    return group != nullptr ? OSType(group->GetCurrentRadioID()) : 0;
}

void CCorvaneToolView::SetPenLineType(OSType inLineType) {
    auto* group = dynamic_cast<LRadioGroupView*>(FindPaneByIDOrFail(kWidthGroup));
    // After a click the group already shows the new width when msg_PenLineTypeChanged arrives, and
    // the comparison keeps it from being selected a second time.
    if (group != nullptr && OSType(group->GetCurrentRadioID()) != inLineType)
        group->SetCurrentRadioID(PaneIDT(inLineType));
}
