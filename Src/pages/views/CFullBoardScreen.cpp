#include "CFullBoardScreen.h"

#include <QWidget>
#include <QWindow>

#include "AnnotationServices.h"
#include "CBoardView.h"
#include "CCorvaneToolbar.h"
#include "CScrollerView.h"
#include "DisplayList.h"
#include "SnapMessages.h"
#include "SnapServices.h"

namespace {

constexpr PaneIDT kBoardViewID = FourCC("BrdV");
constexpr PaneIDT kScrollerID = FourCC("ScrL");
constexpr SInt16 kSpotlightHalf = 100;

}  // namespace

void CFullBoardScreen::FinishCreateSelf() {
    CWindow::FinishCreateSelf();
    // The board covers its display edge to edge: no title bar or frame around it.
    if (QWidget* widget = GetWidget()) widget->setWindowFlag(Qt::FramelessWindowHint, true);
    mBoardView = dynamic_cast<CBoardView*>(FindPaneByIDOrFail(kBoardViewID));
    mDevice = GetMainDevice();
    if (mBoardView == nullptr) return;
    mBoardView->SetLiveBoard(true);
    FullScreenDrawing(true);
    mBoardView->SetCanZoom(true);
    mBoardView->mCanDragOut = CountActiveScreens() > 1;
    mBoardView->mManageScrollBars = true;
    SetLatentSub(mBoardView);
}

void CFullBoardScreen::FullScreenDrawing(bool inOn) {
    if (mBoardView == nullptr) return;
    mBoardView->mBlackAround = inOn;
    mBoardView->SetScrollUnit(inOn ? SPoint32{1, 1} : mBoardView->mSavedScrollUnit);
}

void CFullBoardScreen::FillDisplay() {
    GDHandle device = mDevice != nullptr ? mDevice : GetMainDevice();
    if (device != nullptr) DoSetBounds(device->gdRect);
}

void CFullBoardScreen::ShowFullScreen() {
    if (auto* scroller = dynamic_cast<CScrollerView*>(FindPaneByID(kScrollerID))) {
        scroller->ShowHorizontal(false);
        scroller->ShowVertical(false);
    }
    FullScreenDrawing(true);
    if (mBoardView != nullptr) mBoardView->SetFitToWindow();
    FillDisplay();
    KeepToolbarAbove();
    Show();
    // The platform's full-screen state on the display it was placed on: a window manager then stacks it, and
    // the toolbar that is its transient, above every other window.
    if (QWidget* widget = GetWidget()) widget->setWindowState(widget->windowState() | Qt::WindowFullScreen);
    FillDisplay();  // a window shown the first time may be placed anew
}

void CFullBoardScreen::SetToolbar(CCorvaneToolbar* inToolbar) {
    mToolbar = inToolbar;
    KeepToolbarAbove();
}

// A window manager keeps a window's transients in its own layer, so a toolbar that is an ordinary
// always-on-top window would stay below the full-screen board.
void CFullBoardScreen::KeepToolbarAbove() {
    QWidget* board = GetWidget();
    QWidget* tools = mToolbar != nullptr ? mToolbar->GetWidget() : nullptr;
    if (board == nullptr || tools == nullptr) return;
    board->winId();  // both need their platform windows
    tools->winId();
    if (board->windowHandle() != nullptr && tools->windowHandle() != nullptr) {
        tools->windowHandle()->setTransientParent(board->windowHandle());
    }
}

void CFullBoardScreen::HideFullScreen() { Hide(); }

void CFullBoardScreen::ActivateFullScreen() {
    FullScreenDrawing(true);
    if (IsVisible()) FillDisplay();
    AAnnotationServices* annotation = AnnotationServices::Get();
    const bool annotating = annotation != nullptr && annotation->IsProjectorAnnotating();
    if (mToolbar != nullptr && !annotating) mToolbar->Show();
}

void CFullBoardScreen::DeactivateFullScreen() {
    if (mToolbar != nullptr) mToolbar->Hide();
    FullScreenDrawing(false);
}

void CFullBoardScreen::GlomBoard(ADocumentWindow* inWindow) {
    if (inWindow == nullptr || mBoardView == nullptr) return;
    CPenList* page = nullptr;
    bool live = true;
    inWindow->GetCurrentBoard(page, live);
    mBoardView->SetLiveBoard(live);
    if (!live) mBoardView->SetPenList(page, false);
}

void CFullBoardScreen::ReturnBoard(ADocumentWindow* inWindow) const {
    if (inWindow == nullptr || mBoardView == nullptr) return;
    const bool live = mBoardView->mLiveBoard;
    inWindow->SelectBoard(live ? nullptr : mBoardView->GetPenList(), live);
}

void CFullBoardScreen::ListenToMessage(MessageT inMessage, void* ioParam) {
    if (inMessage == msg_SelectBoard && IsVisible() && mBoardView != nullptr) {
        mBoardView->ListenToMessage(inMessage, ioParam);
    }
}

void CFullBoardScreen::DisplayCurrentBoard() {
    if (mBoardView != nullptr) mBoardView->SetLiveBoard(true);
}

void CFullBoardScreen::DrawBoardNow() {
    mBoardView->Refresh();
    UpdatePort();
}

void CFullBoardScreen::SetSpotlightMode(bool inOn) {
    if (mBoardView == nullptr) return;
    CBoardImage& renderer = mBoardView->mBoardImage;
    renderer.SetSpotlightMode(inOn);
    SDimension32 image;
    mBoardView->GetImageSize(image);
    const SInt16 midV = SInt16(image.height / 2), midH = SInt16(image.width / 2);
    const Rect square{SInt16(midV - kSpotlightHalf), SInt16(midH - kSpotlightHalf), SInt16(midV + kSpotlightHalf),
                      SInt16(midH + kSpotlightHalf)};
    if (!::EqualRect(&square, &renderer.mSpotlightRect)) renderer.DisposeSpotlightEdgeRegion();
    renderer.mSpotlightRect = square;
    DrawBoardNow();
}

void CFullBoardScreen::SetRevealMode(bool inOn) {
    if (mBoardView == nullptr) return;
    CBoardImage& renderer = mBoardView->mBoardImage;
    renderer.SetRevealMode(inOn);
    if (inOn) {
        SDimension32 image;
        mBoardView->GetImageSize(image);
        renderer.mRevealTop = int(double(image.height) * 0.1);
    }
    DrawBoardNow();
}

void CFullBoardScreen::SpecifyGDevice(GDHandle inDevice) {
    if (inDevice == nullptr) return;
    const bool wasVisible = IsVisible();
    if (wasVisible) Hide();
    mDevice = inDevice;
    FillDisplay();
    if (wasVisible) Show();
}

void CFullBoardScreen::SetMainScreen(bool inMain) {
    for (GDHandle device = GetDeviceList(); device != nullptr; device = GetNextDevice(device)) {
        if (IsActiveScreenDevice(device) && device->isMain == inMain) {
            SpecifyGDevice(device);
            return;
        }
    }
}
