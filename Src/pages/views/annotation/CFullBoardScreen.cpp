#include "CFullBoardScreen.h"

#include <algorithm>

#include "AnnotationServices.h"
#include "CBoardView.h"
#include "CBoardViewAnnotation.h"
#include "CCorvaneToolbar.h"
#include "CScrollerView.h"
#include "DisplayList.h"
#include "PaneServices.h"
#include "QDGuards.h"
#include "SnapMessages.h"
#include "SnapServices.h"

namespace {

constexpr PaneIDT kScrollerID = FourCC("ScrL");
constexpr SInt16 kSpotlightHalf = 100;

// Where a Spotlight starts in an image of that size: where the last one was left when it still fits, else a square
// in the middle.
Rect StartingSpotlight(const std::optional<Rect>& inKept, const SDimension32& inImage) {
    const auto fits = [&](const Rect& inSpot) {
        return inSpot.left >= 0 && inSpot.top >= 0 && inSpot.right <= inImage.width && inSpot.bottom <= inImage.height;
    };
    if (inKept && fits(*inKept)) return *inKept;
    const SInt16 midV = SInt16(inImage.height / 2), midH = SInt16(inImage.width / 2);
    return Rect{SInt16(midV - kSpotlightHalf), SInt16(midH - kSpotlightHalf), SInt16(midV + kSpotlightHalf),
                SInt16(midH + kSpotlightHalf)};
}

// The edge ring a pen can hit on a board: about 1/64 of the screen's height either side of the rim, 12 pixels
// at least.
SInt16 SpotlightEdgeBand(const SDimension32& inImage) { return SInt16(std::max<SInt32>(12, inImage.height / 64)); }

}  // namespace

void CFullBoardScreen::FinishCreateSelf() {
    CFullScreen::FinishCreateSelf();
    mBoardView = dynamic_cast<CBoardView*>(FindPaneByIDOrFail(CBoardView::class_ID));
    if (mBoardView == nullptr) return;
    // Strokes, the reveal curtain and the spotlight are drawn with the mouse, which is the pen in projector mode.
    CBoardViewAnnotation::AttachTo(mBoardView);
    mBoardView->SetCoverWatcher([this] { UpdateCover(); });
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

void CFullBoardScreen::ShowFullScreen() {
    if (auto* scroller = dynamic_cast<CScrollerView*>(FindPaneByID(kScrollerID))) {
        scroller->ShowHorizontal(false);
        scroller->ShowVertical(false);
    }
    EndBoardViewAtTheEdges();
    FullScreenDrawing(true);
    if (mBoardView != nullptr) mBoardView->SetFitToWindow();
    CFullScreen::ShowFullScreen();
}

// The layout leaves the scroll bars a pixel less room than a hidden bar gives back: the board view would reach a
// pixel past the window's right and bottom edges, and the screen it shows, scaled to it, would stand a pixel to the
// right of where it is. Its bindings keep it at the edges from here on.
void CFullBoardScreen::EndBoardViewAtTheEdges() {
    if (mBoardView == nullptr) return;
    SDimension16 window;
    GetFrameSize(window);
    Rect frame;
    mBoardView->CalcPortFrameRect(frame);
    if (frame.right != window.width || frame.bottom != window.height)
        mBoardView->ResizeFrameBy(SInt16(window.width - frame.right), SInt16(window.height - frame.bottom), false);
}

// The compositor or window manager keeps a window's transients above it, even a full-screen one; an ordinary
// always-on-top window would stay below the full-screen board.
void CFullBoardScreen::SetToolbar(CCorvaneToolbar* inToolbar) {
    mToolbar = inToolbar;
    if (mToolbar != nullptr) mToolbar->SetOwnerWindow(this);
}

void CFullBoardScreen::ActivateFullScreen() {
    FullScreenDrawing(true);
    CFullScreen::ActivateFullScreen();
    // Annotation, reveal and spotlight bring their own tools, the dashboard's: the toolbar would lie over them.
    AAnnotationServices* annotation = PaneServices::Of(this).mAnnotation;
    const bool presenting = annotation != nullptr && annotation->IsProjectorPresenting();
    if (mToolbar != nullptr && !presenting) mToolbar->Show();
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
    if (!inOn && renderer.GetSpotlightMode()) mKeptSpotlight = renderer.mSpotlightRect;
    renderer.SetSpotlightMode(inOn);
    SDimension32 image;
    mBoardView->GetImageSize(image);
    const Rect spot = StartingSpotlight(mKeptSpotlight, image);
    const SInt16 band = SpotlightEdgeBand(image);
    if (!::EqualRect(&spot, &renderer.mSpotlightRect) || band != renderer.mSpotlightEdgeBand)
        renderer.DisposeSpotlightEdgeRegion();
    renderer.mSpotlightRect = spot;
    renderer.mSpotlightEdgeBand = band;
    // A board draw suppressed when the grabbed screen was handed over is for the picture before the mode:
    // the mode's own drawing must show.
    if (inOn) gHackSuppressBoardImageDraw = 0;
    DrawBoardNow();
    UpdateCover();
}

void CFullBoardScreen::SetRevealMode(bool inOn) {
    if (mBoardView == nullptr) return;
    CBoardImage& renderer = mBoardView->mBoardImage;
    renderer.SetRevealMode(inOn);
    if (inOn) {
        SDimension32 image;
        mBoardView->GetImageSize(image);
        renderer.mRevealTop = int(double(image.height) * 0.1);
        gHackSuppressBoardImageDraw = 0;
    }
    DrawBoardNow();
    UpdateCover();
}

void CFullBoardScreen::UpdateCover() {
    const CBoardImage& renderer = mBoardView->mBoardImage;
    AAnnotationServices* annotation = PaneServices::Of(this).mAnnotation;
    // With annotation the page shown is the picture with its notes: it is all shown.
    const bool annotating = annotation != nullptr && annotation->IsProjectorAnnotating();
    if (annotating || !(renderer.GetRevealMode() || renderer.GetSpotlightMode())) {
        SetVisibleRegion(nullptr);
        return;
    }
    const Rect image = mBoardView->GetLocalImageFrame();
    StNewRgn revealed;
    if (renderer.GetRevealMode()) {
        const SInt16 line = SInt16(std::clamp<int>(image.top + renderer.mRevealTop, image.top, image.bottom));
        const Rect part{image.top, image.left, line, image.right};
        ::RectRgn(revealed, &part);
    } else {
        Rect spot = renderer.mSpotlightRect;
        ::OffsetRect(&spot, image.left, image.top);
        // A region is recorded in the port in focus.
        mBoardView->FocusDraw();
        MakeOvalRgn(revealed, spot);
    }
    Point origin{0, 0};
    mBoardView->LocalToPortPoint(origin);
    ::OffsetRgn(revealed, origin.h, origin.v);
    SDimension16 size;
    GetFrameSize(size);
    StNewRgn shown(Rect{0, 0, size.height, size.width});
    ::DiffRgn(shown, revealed, shown);
    SetVisibleRegion(shown);
}

void CFullBoardScreen::SetMainScreen(bool inMain) {
    for (GDHandle device = GetDeviceList(); device != nullptr; device = GetNextDevice(device)) {
        if (IsActiveScreenDevice(device) && device->isMain == inMain) {
            SpecifyGDevice(device);
            return;
        }
    }
}
