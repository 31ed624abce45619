#include "CCorvaneWindow.h"

#include <algorithm>
#include <array>

#include "CBoardComboView.h"
#include "CBoardView.h"
#include "CBoardViewAnnotation.h"
#include "CCorvaneDoc.h"
#include "CCorvaneMainMultiPanelView.h"
#include "CCorvaneToolView.h"
#include "CSmallBoardView.h"
#include "CSmallPanes.h"
#include "CSnapListView.h"
#include "CSnapPane.h"
#include "LControl.h"
#include "LException.h"
#include "LMenuBar.h"
#include "LStream.h"
#include "LWindow.h"
#include "PaneServices.h"
#include "SnapMessages.h"
#include "UDesktop.h"
#include "ViewMessages.h"

namespace {

constexpr PaneIDT kBoardHeader = FourCC("THdr");
constexpr PaneIDT kSnapListHeader = FourCC("LHdr");
constexpr PaneIDT kSelectionMark = FourCC("FuBr");
constexpr PaneIDT kLogo = FourCC("PLgo");
constexpr SInt32 kSplitterBytes = 16;       // two bars of two 32-bit places each
constexpr SInt16 kPaletteMargin = 8;        // right of the palette's last button
constexpr SInt16 kSnapPanelMinHeight = 96;  // the list's header and a row of thumbnails

// The palette buttons Command keys press, in registration order.
struct SKeyButton {
    PaneIDT pane;
    unsigned char key;
    bool presses;  // false: the hint only, a menu's key equivalent acts
};
constexpr std::array kKeyButtons = {
    SKeyButton{kTool_RedPen, 'r', true},
    SKeyButton{kTool_GreenPen, 'g', true},
    SKeyButton{kTool_BluePen, 'b', true},
    SKeyButton{kTool_BlackPen, 'u', true},
    SKeyButton{kTool_CustomPen, '4', true},
    SKeyButton{PaneIDT(cmd_ToggleProjector), 'm', false},
    SKeyButton{PaneIDT(cmd_ZoomTool), '[', false},
    SKeyButton{PaneIDT(cmd_ZoomOut), ']', false},
    SKeyButton{PaneIDT(cmd_FitToWindow), '\\', false},
    SKeyButton{kTool_Arrow, '1', true},
    SKeyButton{kTool_SmallEraser, '2', true},
    SKeyButton{kTool_LargeEraser, '3', true},
    SKeyButton{FourCC("SnpB"), 'k', false},
    SKeyButton{kPenLineThin, '7', true},
    SKeyButton{kPenLineMedium, '8', true},
    SKeyButton{kPenLineFat, '9', true},
};

}  // namespace

CCorvaneWindow::CCorvaneWindow(LStream* inStream) : CWindow(inStream) {}

CCorvaneWindow::~CCorvaneWindow() {
    StopRepeating();
    if (auto* doc = dynamic_cast<CCorvaneDoc*>(GetOwnerDoc())) doc->SetActivePageSource(nullptr);
}

void CCorvaneWindow::FinishCreateSelf() {
    CWindow::FinishCreateSelf();
    mTabControl = dynamic_cast<LControl*>(FindPaneByID(CTabsControl::class_ID));
    if (auto* panels = dynamic_cast<CCorvaneMainMultiPanelView*>(FindPaneByID(CCorvaneMainMultiPanelView::class_ID))) {
        UInt16 index = 0;
        for (LView* panel : panels->CollectPanels()) {
            if (panel == nullptr) throw LException(err_NilPointer);
            WirePanel(*panel, ++index);
        }
    } else {
        // A layout without panels is one normal panel: the window itself.
        WirePanel(*this, 1);
    }
    for (const SKeyButton& button : kKeyButtons) {
        if (auto* control = dynamic_cast<LControl*>(FindPaneByID(button.pane))) {
            AddCommandKeyButton(control, button.key, true, button.presses ? 0 : -1, 1, true);
        }
    }

    // The palette's tools talk to the document of this window.
    if (auto* palette = dynamic_cast<CCorvaneToolView*>(FindPaneByID(CCorvaneToolView::class_ID))) {
        if (auto* doc = dynamic_cast<LListener*>(GetOwnerDoc())) palette->ConnectAnnotationTools(doc, true);
        if (auto* doc = dynamic_cast<LListener*>(GetOwnerDoc())) {
            palette->MakeSomeoneListen(doc, FourCC("SnpB"), true);
            palette->MakeSomeoneListen(doc, FourCC("eAll"), true);  // the Erase button
        }
    }
    // The page in use is the one this window's board view shows.
    if (auto* doc = dynamic_cast<CCorvaneDoc*>(GetOwnerDoc())) {
        doc->SetActivePageSource(
            [this]() -> CPenList* { return mMainBoardView != nullptr ? mMainBoardView->GetPenList() : nullptr; });
    }
    if (ASnapApplication* app = PaneServices::Of(this).mApplication) app->GetBroadcaster()->AddListener(this);
    if (LMenuBar* menus = LMenuBar::GetCurrentMenuBar()) menus->InstallIn(this);
    StartRepeating();
    FitLogo();
    FitMinimumSize();
}

void CCorvaneWindow::WirePanel(LView& inPanel, UInt16 inIndex) {
    if (auto* small = dynamic_cast<CSmallBoardView*>(inPanel.FindPaneByID(CSmallBoardView::class_ID))) {
        mSmallBoardView = small;
        small->SetLiveBoard(true);
        small->SetCanDropLocal(true);
        if (auto* header = dynamic_cast<LBroadcaster*>(inPanel.FindPaneByID(CSmallBoardView::kHeaderID)))
            header->AddListener(small);
    }
    if (inIndex != 1) inPanel.Hide();

    auto* board = dynamic_cast<CBoardView*>(inPanel.FindPaneByID(CBoardView::class_ID));
    if (inIndex == 1) mMainBoardView = board;
    if (board != nullptr) {
        board->SetLiveBoard(true);
        board->SetFitToWindow();
        board->ResizeToFitFrame(true);
        board->SetCanZoom(true);
        LPane* header = inPanel.FindPaneByID(kBoardHeader);
        if (auto* headerBroadcaster = dynamic_cast<LBroadcaster*>(header)) headerBroadcaster->AddListener(board);
        board->mTitlePane = header;
        AddListener(board);
        CBoardViewAnnotation::AttachTo(board);
    }

    auto* snapList = dynamic_cast<CSnapListView*>(inPanel.FindPaneByID(CSnapListView::class_ID));
    if (snapList != nullptr) {
        if (board == nullptr) {
            if (auto* commander = dynamic_cast<LCommander*>(&inPanel)) commander->SetLatentSub(snapList);
        }
        AddListener(snapList);
        if (LPane* header = inPanel.FindPaneByID(kSnapListHeader)) {
            if (auto* headerBroadcaster = dynamic_cast<LBroadcaster*>(header)) headerBroadcaster->AddListener(snapList);
            snapList->SetTitlePane(header);
        }
    }
    // The last matching panel wins: the normal panel holds a snapshot list of its own.
    const bool selectionMark = inPanel.FindPaneByID(kSelectionMark) != nullptr;
    if (selectionMark && snapList == nullptr) mSelectionPanel = inIndex;
    if (snapList != nullptr && !selectionMark) mSnapListPanel = inIndex;
}

void CCorvaneWindow::ResizeFrameBy(SInt16 inWidthDelta, SInt16 inHeightDelta, Boolean inRefresh) {
    CWindow::ResizeFrameBy(inWidthDelta, inHeightDelta, inRefresh);
    FitLogo();
}

// The window shrinks no further than keeps every palette button whole and the
// snapshot list above the small board: what the bindings let shrink is the
// main board (across) and the snapshot panel (down).
void CCorvaneWindow::FitMinimumSize() {
    auto* palette = dynamic_cast<LView*>(FindPaneByID(CCorvaneToolView::class_ID));
    LPane* snapPanel = FindPaneByID(CBoardComboView::kSnapPanelID);
    if (palette == nullptr || snapPanel == nullptr) return;
    SInt16 right = 0;
    for (LPane* button : palette->GetSubPanes()) {
        Rect frame;
        button->CalcPortFrameRect(frame);
        right = std::max(right, frame.right);
    }
    SDimension16 window, snaps;
    GetFrameSize(window);
    snapPanel->GetFrameSize(snaps);
    SetMinimumSize(SInt16(right + kPaletteMargin), SInt16(window.height - snaps.height + kSnapPanelMinHeight));
}

void CCorvaneWindow::FitLogo() {
    LPane* logo = FindPaneByID(kLogo);
    LPane* palette = FindPaneByID(CCorvaneToolView::class_ID);
    if (logo == nullptr || palette == nullptr) return;
    SDimension16 window, paletteSize, logoSize;
    GetFrameSize(window);
    palette->GetFrameSize(paletteSize);
    logo->GetFrameSize(logoSize);
    if (window.width - paletteSize.width < logoSize.width + kLogoMargin) {
        logo->Hide();
    } else {
        logo->Show();
    }
}

void CCorvaneWindow::SavePlace(LStream* outPlace) {
    CWindow::SavePlace(outPlace);
    if (auto* combo = dynamic_cast<CBoardComboView*>(FindPaneByID(CBoardComboView::class_ID))) {
        combo->SavePlace(outPlace);
    } else {
        for (SInt32 i = 0; i < kSplitterBytes / 4; ++i) *outPlace << SInt32(0);
    }
}

void CCorvaneWindow::RestorePlace(LStream* inPlace) {
    CWindow::RestorePlace(inPlace);
    // A place saved before the splitters were kept ends with the window's bounds.
    if (inPlace->GetLength() - inPlace->GetMarker() < kSplitterBytes) return;
    if (auto* combo = dynamic_cast<CBoardComboView*>(FindPaneByID(CBoardComboView::class_ID))) {
        combo->RestorePlace(inPlace);
        FitMinimumSize();
    } else {
        inPlace->SetMarker(kSplitterBytes, streamFrom_Marker);
    }
}

void CCorvaneWindow::ListenToMessage(MessageT, void*) {}

bool CCorvaneWindow::IsFrontmost() const {
    return UDesktop::FetchTopRegular() == this && !UDesktop::FrontWindowIsModal();
}

void CCorvaneWindow::SpendTime(const EventRecord& inMacEvent) {
    const bool frontmost = IsFrontmost();
    if (!IsVisible() && inMacEvent.what != nullEvent) {
        HandleCmdKeyDisplay(true, frontmost);
    } else {
        HandleCmdKeyDisplay(false, frontmost);
    }
}

// A dialog or another window in front: the key labels go with the keyboard.
void CCorvaneWindow::DeactivateSelf() {
    HideKeys();
    CWindow::DeactivateSelf();
}

// A shortcut's command may open a dialog or another window, which gets the key's release: the labels go
// before it does, not at the next click.
bool CCorvaneWindow::ObeyCommand(CommandT inCommand, void* ioParam) {
    HideKeys();
    return CWindow::ObeyCommand(inCommand, ioParam);
}

bool CCorvaneWindow::HandleKeyPress(const EventRecord& inKeyEvent) {
    if (HandleCmdKeyPress(inKeyEvent, IsFrontmost())) return true;
    return CWindow::HandleKeyPress(inKeyEvent);
}

void CCorvaneWindow::SelectBoard(CPenList* inPage, bool inFlag) {
    SSelectBoard record{inPage, inFlag};
    BroadcastMessage(msg_SelectBoard, &record);
    if (inFlag) TakeKeyboardFromThumbnail();
}

// A thumbnail that kept the keyboard would show its snapshot again as soon as the window is in front once
// more (after full screen or a dialog): the live board's view takes it, now or when the window comes back.
void CCorvaneWindow::TakeKeyboardFromThumbnail() {
    if (mMainBoardView == nullptr) return;
    LCommander* holder = IsOnDuty() ? GetTarget() : this;
    while (!IsOnDuty() && holder->GetLatentSub() != nullptr) holder = holder->GetLatentSub();
    if (dynamic_cast<CSnapPane*>(holder) == nullptr) return;
    if (IsOnDuty()) {
        SwitchTarget(mMainBoardView);
        return;
    }
    for (LCommander* sub = mMainBoardView; sub != this && sub->GetSuperCommander() != nullptr;
         sub = sub->GetSuperCommander()) {
        sub->GetSuperCommander()->SetLatentSub(sub);
    }
}

void CCorvaneWindow::GetCurrentBoard(CPenList*& outPage, bool& outIsLive) {
    outPage = nullptr;
    outIsLive = false;
    if (mMainBoardView == nullptr) return;
    outIsLive = mMainBoardView->mLiveBoard;
    if (!outIsLive) outPage = mMainBoardView->GetPenList();
}

CPenList* CCorvaneWindow::GetShownSnap() const {
    if (mMainBoardView == nullptr || mMainBoardView->mLiveBoard) return nullptr;
    return mMainBoardView->GetPenList();
}

void CCorvaneWindow::SelectSnap(CPenList* inPage) {
    CCorvaneDoc* doc = CCorvaneDoc::FindOwnerDoc(this);
    if (doc == nullptr) return;
    if (doc->IsFullScreen()) {
        SelectBoard(inPage, inPage == nullptr);
        return;
    }
    if (IsSnapListPanel() && mSnapListPanel != mNormalPanel && inPage == nullptr) return;
    SelectBoard(inPage, inPage == nullptr);
}

void CCorvaneWindow::DisplayCurrentBoard() {
    if (IsSnapListPanel() && mSnapListPanel != mNormalPanel) GoToNormalPanel();
    SelectBoard(nullptr, true);
}

void CCorvaneWindow::DontSelectBoard(CPenList* inPage) {
    if (inPage != nullptr && GetShownSnap() == inPage) SelectBoard(nullptr, true);
}

void CCorvaneWindow::HiliteSmallBoard(bool inOn) {
    if (mSmallBoardView != nullptr) mSmallBoardView->SpecialHilite(inOn);
}

bool CCorvaneWindow::IsPanelSelected(SInt32 inPanel) const {
    if (mTabControl == nullptr) return inPanel == 1;
    return mTabControl->GetValue() == inPanel;
}

void CCorvaneWindow::GoToPanelIndex(SInt32 inPanel) {
    if (mTabControl != nullptr) mTabControl->SetValue(inPanel);
}
