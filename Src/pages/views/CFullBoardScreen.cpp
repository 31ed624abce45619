/*
 * Drives the board view of a full-screen window. FinishCreateSelf finds and prepares the view, and
 * activation and deactivation then switch its full-screen drawing and the toolbar together.
 * GlomBoard takes over the board a document window is showing, and ReturnBoard hands the board
 * chosen here back to it. Most methods do nothing without a board view, but DrawBoardNow needs
 * one, so the spotlight and reveal methods test for it first.
 */
#include "CFullBoardScreen.h"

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
    CFullScreen::FinishCreateSelf();
    mBoardView = dynamic_cast<CBoardView*>(FindPaneByIDOrFail(kBoardViewID));
    if (mBoardView == nullptr) return;
    mBoardView->SetLiveBoard(true);
    FullScreenDrawing(true);
    mBoardView->SetCanZoom(true);
    // With a single active screen, boards cannot be dragged out.
    mBoardView->mCanDragOut = CountActiveScreens() > 1;
    mBoardView->mManageScrollBars = true;
    SetLatentSub(mBoardView);
}

void CFullBoardScreen::FullScreenDrawing(bool inOn) {
    if (mBoardView == nullptr) return;
    mBoardView->mBlackAround = inOn;
    // Scrolling moves in steps of 1 while full-screen drawing is on; turning it off brings back
    // the view's saved unit.
    mBoardView->SetScrollUnit(inOn ? SPoint32{1, 1} : mBoardView->mSavedScrollUnit);
}

void CFullBoardScreen::ShowFullScreen() {
    if (auto* scroller = dynamic_cast<CScrollerView*>(FindPaneByID(kScrollerID))) {
        // The bars are hidden before the base class shows the window, so it does not first appear
        // with them.
        scroller->ShowHorizontal(false);
        scroller->ShowVertical(false);
    }
    FullScreenDrawing(true);
    if (mBoardView != nullptr) mBoardView->SetFitToWindow();
    CFullScreen::ShowFullScreen();
}

// The compositor or window manager keeps a window's transients above it, even a full-screen one; an ordinary
// always-on-top window would stay below the full-screen board.
void CFullBoardScreen::SetToolbar(CCorvaneToolbar* inToolbar) {
    mToolbar = inToolbar;
    if (mToolbar != nullptr) mToolbar->SetOwnerWindow(this);
}

void CFullBoardScreen::ActivateFullScreen() {
    // DeactivateFullScreen turns this off, so every activation has to set it again.
    FullScreenDrawing(true);
    CFullScreen::ActivateFullScreen();
    AAnnotationServices* annotation = AnnotationServices::Get();
    // Without an annotation service nothing counts as annotating, and the toolbar is shown.
    const bool annotating = annotation != nullptr && annotation->IsProjectorAnnotating();
    if (mToolbar != nullptr && !annotating) mToolbar->Show();
}

void CFullBoardScreen::DeactivateFullScreen() {
    if (mToolbar != nullptr) mToolbar->Hide();
    FullScreenDrawing(false);
    CFullScreen::DeactivateFullScreen();
}

void CFullBoardScreen::GlomBoard(ADocumentWindow* inWindow) {
    if (inWindow == nullptr || mBoardView == nullptr) return;
    CPenList* page = nullptr;
    bool live = true;
    inWindow->GetCurrentBoard(page, live);
    mBoardView->SetLiveBoard(live);
    // The page matters only for a board that is not live; for a live one SetLiveBoard is enough.
    if (!live) mBoardView->SetPenList(page, false);
}

void CFullBoardScreen::ReturnBoard(ADocumentWindow* inWindow) const {
    if (inWindow == nullptr || mBoardView == nullptr) return;
    const bool live = mBoardView->mLiveBoard;
    // A live board is returned as a null page with the flag set, never as a pen list.
    inWindow->SelectBoard(live ? nullptr : mBoardView->GetPenList(), live);
}

void CFullBoardScreen::ListenToMessage(MessageT inMessage, void* ioParam) {
    // While this window is hidden, board selections pass it by.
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
    // Rect takes top, left, bottom, right. An image 800 wide and 600 high has its middle at 400
    // across and 300 down, giving the square 200, 300, 400, 500.
    const Rect square{SInt16(midV - kSpotlightHalf), SInt16(midH - kSpotlightHalf), SInt16(midV + kSpotlightHalf),
                      SInt16(midH + kSpotlightHalf)};
    // The edge region belongs to the old square, so it is dropped only when the square changes,
    // before the new one is stored.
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
        // Reveal starts a tenth of the way down, cut to a whole number: a height of 605 gives 60.
        // Turning the mode off leaves this value alone.
        renderer.mRevealTop = int(double(image.height) * 0.1);
    }
    DrawBoardNow();
}

void CFullBoardScreen::SetMainScreen(bool inMain) {
    for (GDHandle device = GetDeviceList(); device != nullptr; device = GetNextDevice(device)) {
        // Takes the first active device in list order that matches; if none does, the window's
        // device stays as it was.
        if (IsActiveScreenDevice(device) && device->isMain == inMain) {
            SpecifyGDevice(device);
            return;
        }
    }
}
