/*
 * Turns button and palette messages into calls on the projector, and keeps the buttons' enabled
 * states and the window's height in step with the current mode. Messages arrive at ListenToMessage
 * once FinishCreateSelf has connected the controls and found the palette view. The modal,
 * annotating and tools-enabled flags are shared state, and the methods that change them call
 * SetButtonStates afterwards. Folding and cutting off the palette both set the window's height, so
 * EnableAnnotation unfolds a folded window before it resizes.
 */
#include "CDashboard.h"

#include <array>
#include <cstdint>

#include "CCorvaneToolView.h"
#include "CProjector.h"
#include "EventPump.h"
#include "LControl.h"
#include "LHandleStream.h"
#include "ToolPenKinds.h"
#include "ViewMessages.h"

namespace {

constexpr PaneIDT kCorvane = FourCC("Corv");
constexpr PaneIDT kCalibrate = FourCC("Cali");
constexpr PaneIDT kSnapshot = FourCC("SnpA");
constexpr PaneIDT kScreenShot = FourCC("SnpM");
constexpr PaneIDT kKeyboard = FourCC("Keyb");
constexpr PaneIDT kEscape = FourCC("Esca");
constexpr PaneIDT kSpotlight = FourCC("Spot");
constexpr PaneIDT kReveal = FourCC("Revl");

constexpr std::array<PaneIDT, 8> kActionButtons{kCorvane,  kCalibrate, kSnapshot,  kScreenShot,
                                                kKeyboard, kEscape,    kSpotlight, kReveal};

// The Escape key as the keyboard reports it: key code 53, character 27.
constexpr UInt32 kEscapeKeyMessage = 0x351B;

}  // namespace

CDashboard::CDashboard(LStream* inStream) : CWindow(inStream) {}

CDashboard::~CDashboard() = default;

void CDashboard::SetProjector(CProjector* inProjector) {
    mProjector = inProjector;
    // Calibrate depends on whether the projector is automatic, so a new projector means working
    // the states out again.
    SetButtonStates();
}

void CDashboard::FinishCreateSelf() {
    CWindow::FinishCreateSelf();
    for (PaneIDT id : kActionButtons) {
        if (auto* button = dynamic_cast<LControl*>(FindPaneByIDOrFail(id))) button->AddListener(this);
    }
    // The fold button and the palette may be missing, which is why the methods below test
    // mToolView before using it.
    if (auto* fold = dynamic_cast<LControl*>(FindPaneByID(kFoldButton))) fold->AddListener(this);
    mToolView = dynamic_cast<CCorvaneToolView*>(FindPaneByID(CCorvaneToolView::class_ID));
    SetButtonStates();
}

void CDashboard::ListenToMessage(MessageT inMessage, void* ioParam) {
    // Folding needs no projector, so it is handled before the null test.
    if (inMessage == kFoldButton) {
        ClickInZoom();
        return;
    }
    if (mProjector == nullptr) return;
    CProjector& projector = *mProjector;
    const bool annotating = projector.IsOn() && projector.IsAnnotating();
    switch (inMessage) {
        case kCorvane:
            if (annotating) projector.ReturnFromAnnotation(false);
            projector.SwitchToCorvane();
            return;
        case kCalibrate:
            projector.Calibrate();
            return;
        case kSnapshot:
            projector.Snapshot();
            return;
        case kScreenShot:
            projector.ScreenShot();
            return;
        case kKeyboard:
            projector.ToggleKeyboard();
            return;
        case kEscape:
            PostEvent(keyDown, kEscapeKeyMessage);
            PostEvent(keyUp, kEscapeKeyMessage);
            return;
        case kSpotlight:
            projector.Spotlight();
            return;
        case kReveal:
            projector.Reveal();
            return;
        case kTool_Arrow:
            // The arrow also reports when a pen turns it off; acting on that zero value would end
            // an annotation by mistake.
            if (ioParam != nullptr && *static_cast<SInt32*>(ioParam) != 0) projector.ReturnFromAnnotation(true);
            return;
        case kTool_Print:
            if (!annotating) projector.PrintScreen();
            return;
        default:
            break;
    }
    // The pen buttons are a radio group: only the one turned on starts an annotation, not the one it turned off.
    const bool turnedOn = ioParam != nullptr && *static_cast<SInt32*>(ioParam) != 0;
    const SToolPenKinds* pen = FindToolPenKinds(EToolCode(inMessage));
    if (pen != nullptr && turnedOn && !annotating) projector.Annotate(SInt32(pen->boardKind), false);
}

void CDashboard::EnableButton(PaneIDT inID, bool inEnable) { EnableControl(FindPaneByID(inID), inEnable); }

void CDashboard::SetButtonStates() {
    // Modal with the tools cut off disables both snapshot buttons and Corvane. Annotating without
    // modal, again with the tools cut off, keeps the snapshots but still disables Corvane and
    // Calibrate.
    const bool quiet = !mModal && !mAnnotating;
    EnableButton(kSnapshot, !(mModal && !mAnnotationToolsEnabled));
    EnableButton(kScreenShot, !(mModal && !mAnnotationToolsEnabled));
    EnableButton(kCorvane, mAnnotationToolsEnabled || quiet);
    const bool automatic = mProjector != nullptr && mProjector->IsAutomatic();
    EnableButton(kCalibrate, !automatic && (mAnnotationToolsEnabled || quiet));
}

void CDashboard::SetModalState(bool inModal) {
    mModal = inModal;
    SetButtonStates();
}

OSType CDashboard::GetPenLineType() { return mToolView != nullptr ? mToolView->GetPenLineType() : kPenLineThin; }

void CDashboard::SetPenLineType(OSType inLineType) {
    if (mToolView != nullptr) mToolView->SetPenLineType(inLineType);
}

void CDashboard::SelectArrowQuietly() {
    if (mToolView == nullptr) return;
    // If the dashboard kept listening, the arrow turning on would come back as kTool_Arrow and
    // call ReturnFromAnnotation(true). The null test stands before this line so that no path
    // leaves the listener stopped.
    StopListening();
    mToolView->SetAnnotationArrow();
    mToolView->EnableErasers(false);
    StartListening();
}

void CDashboard::EnableAnnotation(bool inEnable) {
    // mAnnotationToolsEnabled starts out true before anything was sized or connected, so
    // mAnnotationToolsSet lets the first call through even when it asks for true.
    if (mAnnotationToolsSet && inEnable == mAnnotationToolsEnabled) return;
    const bool wasFolded = mCanCollapse && !mContentShown;
    const bool wasVisible = IsVisible();
    // Folded, the window has the strip's height and the full size lies in mSavedSize. Resizing in
    // that state would be lost at the next unfolding, so the window is unfolded, resized and
    // folded again, which saves the new height. It is hidden meanwhile to keep these steps off the
    // screen.
    if (wasFolded) {
        if (wasVisible) Hide();
        ShowContent(true);
    }
    if (inEnable) {
        SelectArrowQuietly();
        ResizeWindowVerticallyForPane(this, mToolView, true);
        if (mToolView != nullptr) mToolView->ConnectAnnotationTools(this, true);
        mAnnotationToolsEnabled = true;
    } else {
        ResizeWindowVerticallyForPane(this, mToolView, false);
        if (mToolView != nullptr) mToolView->ConnectAnnotationTools(this, false);
        mAnnotationToolsEnabled = false;
    }
    SetButtonStates();
    if (wasFolded) {
        ShowContent(false);
        if (wasVisible) Show();
    }
    mAnnotationToolsSet = true;
}

void CDashboard::BeginAnnotation(LListener* inDoc) {
    if (mToolView != nullptr && inDoc != nullptr) mToolView->ConnectAnnotationTools(inDoc, true);
    if (mToolView != nullptr) mToolView->EnableErasers(true);
    mAnnotating = true;
    SetButtonStates();
}

void CDashboard::EndAnnotation(LListener* inDoc) {
    // The document is disconnected before the arrow is set, because SelectArrowQuietly silences
    // the dashboard alone and not other listeners.
    if (mToolView != nullptr && inDoc != nullptr) mToolView->ConnectAnnotationTools(inDoc, false);
    SelectArrowQuietly();
    mAnnotating = false;
    SetButtonStates();
}

void CDashboard::BeginFrontAnnotation() { BeginAnnotation(mFrontDocument ? mFrontDocument() : nullptr); }

void CDashboard::EndFrontAnnotation() { EndAnnotation(mFrontDocument ? mFrontDocument() : nullptr); }

void CDashboard::ClickInZoom() {
    if (mCanCollapse) ShowContent(!mContentShown);
}

// Folded, only the top strip with the fold box stays: the desktop's title bar is not the program's to fold.
void CDashboard::ShowContent(bool inShow) {
    // Folding twice would otherwise save the strip's height as the full size, and the window could
    // not unfold again.
    if (inShow == mContentShown) return;
    if (!inShow) {
        GetFrameSize(mSavedSize);
        // The height of 1 holds when the window has no strip pane.
        SDimension16 strip{mSavedSize.width, 1};
        if (LPane* pane = FindPaneByID(kTitleStrip)) pane->GetFrameSize(strip);
        ResizeWindowTo(mSavedSize.width, std::max<SInt16>(1, strip.height));
    } else {
        ResizeWindowTo(mSavedSize.width, mSavedSize.height);
    }
    mContentShown = inShow;
}

void CDashboard::ShowDashboard() {
    SetOwnerWindow(FetchFrontOwner(this));
    Show();
}

std::vector<UInt8> CDashboard::SaveDashboardPlace() {
    LHandleStream place;
    SavePlace(&place);
    const SInt32 length = place.GetLength();
    std::vector<UInt8> bytes(size_t(std::max<SInt32>(0, length)));
    // Writing left the marker at the end of the stream; reading starts from the beginning.
    place.SetMarker(0, streamFrom_Start);
    SInt32 count = length;
    if (count > 0) place.GetBytes(bytes.data(), count);
    return bytes;
}

void CDashboard::RestoreDashboardPlace(const std::vector<UInt8>& inPlace) {
    LHandleStream place;
    SInt32 count = SInt32(inPlace.size());
    place.PutBytes(inPlace.data(), count);
    place.SetMarker(0, streamFrom_Start);
    RestorePlace(&place);
}

void CDashboard::GetDashboardSize(SInt16& outWidth, SInt16& outHeight) const {
    SDimension16 size;
    GetFrameSize(size);
    outWidth = size.width;
    outHeight = size.height;
}

Rect CDashboard::GetDashboardFrame() const {
    Rect frame;
    GetGlobalFrame(frame);
    return frame;
}

void ResizeWindowVerticallyForPane(CWindow* inWindow, LPane* inPane, bool inInclude) {
    if (inWindow == nullptr || inPane == nullptr) return;
    Rect frame;
    // In port coordinates the window's top is 0, so a pane edge is directly the height needed. A
    // palette from 120 to 200 gives a height of 200 with it and 120 without.
    inPane->CalcPortFrameRect(frame);
    SDimension16 size;
    inWindow->GetFrameSize(size);
    inWindow->ResizeWindowTo(size.width, SInt16(inInclude ? frame.bottom : frame.top));
}
