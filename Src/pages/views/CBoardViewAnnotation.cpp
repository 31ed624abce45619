/*
 * Turns mouse clicks on a board view into zooming, page drags, reveal and spotlight changes, or
 * ink added to the view's page. ExecuteSelf receives the view's messages and takes over clicks and
 * cursor changes; ClickSelf then picks one handler, with zoom ahead of reveal, spotlight and the
 * selected tool. The handlers that track the mouse poll it until the button is released and work
 * on the state held by the view and its board image. Mouse points go from global to view-local to
 * image coordinates, and ink goes on to page units through PageMapping. A finished stroke is
 * posted as an action for undo.
 */
#include "CBoardViewAnnotation.h"

#include <cmath>

#include "AnnotationServices.h"
#include "CBoardView.h"
#include "CCursorUtil.h"
#include "CPenList.h"
#include "CPicHandle.h"
#include "EventPump.h"
#include "FloatToInt.h"
#include "LUndoer.h"
#include "LWindow.h"
#include "PageMapping.h"
#include "Pictures.h"
#include "ProductCodes.h"
#include "QDGuards.h"
#include "SnapMessages.h"
#include "SnapServices.h"
#include "Ticks.h"
#include "ViewMessages.h"
#include "ViewServices.h"

namespace {

constexpr SInt16 kWatchCursor = 4;

// Not owned here, and null until AnnotationServices::Set is called. Each use tests it, so without
// services a pen still draws, with thin lines and whole-pixel positions, but no undo action is
// posted.
AAnnotationServices* gAnnotationServices = nullptr;

bool IsViewEraser(SInt32 kind) { return kind == kPenKind_LargeViewEraser || kind == kPenKind_SmallViewEraser; }

// Holds the input task's flag for the length of a tracking loop, on every way out.
class StStillDownLoop {
public:
    StStillDownLoop() { Set(true); }
    ~StStillDownLoop() { Release(); }
    StStillDownLoop(const StStillDownLoop&) = delete;
    StStillDownLoop& operator=(const StStillDownLoop&) = delete;
    // May be called early and again by the destructor: mHeld makes sure the flag is cleared once,
    // so a later Release cannot clear a flag that another loop has set since.
    void Release() {
        if (mHeld) Set(false);
        mHeld = false;
    }

private:
    bool mHeld = true;
    static void Set(bool on) {
        if (gAnnotationServices != nullptr) gAnnotationServices->SetInStillDownLoop(on);
    }
};

// Between OpenRgn and CloseRgn, QuickDraw collects the framed oval as a region outline instead of
// drawing it, so nothing appears on the screen here.
void OvalRegion(RgnHandle outRgn, const Rect& r) {
    ::OpenRgn();
    ::FrameOval(&r);
    ::CloseRgn(outRgn);
}

}  // namespace

namespace AnnotationServices {
void Set(AAnnotationServices* services) { gAnnotationServices = services; }
AAnnotationServices* Get() { return gAnnotationServices; }
}  // namespace AnnotationServices

// Erasers map to the view eraser kinds, which IsViewEraser recognises and NibPixels sizes. A tool
// without a case gets the black pen.
SInt32 CBoardViewAnnotation::PenKindOfTool(OSType inTool) {
    switch (inTool) {
        case kTool_BluePen:
            return msg_BluePen;
        case kTool_GreenPen:
            return msg_GreenPen;
        case kTool_BlackPen:
            return msg_BlackPen;
        case kTool_RedPen:
            return msg_RedPen;
        case kTool_LargeEraser:
            return kPenKind_LargeViewEraser;
        case kTool_SmallEraser:
            return kPenKind_SmallViewEraser;
        case kTool_CustomPen:
            return msg_CustomColorPen;
        case kTool_Highlighter:
            return msg_HighlighterPen;
        default:
            return msg_BlackPen;
    }
}

// Screen pixels, not page units: DrawStroke converts the result to inches for the stored width and
// also uses it as the size of the eraser outline.
int CBoardViewAnnotation::NibPixels(SInt32 inKind) {
    if (inKind == kPenKind_LargeViewEraser) return 38;
    if (inKind == kPenKind_SmallViewEraser) return 12;
    return 10;
}

// Registers for every message, because ExecuteSelf sorts them itself and has to set the
// execute-host flag for those it leaves to the view.
CBoardViewAnnotation::CBoardViewAnnotation(CBoardView* inView)
    : LAttachment(msg_AnyMessage, true), CDropArea(inView), mView(inView), mMouse(&AMouseSource::Pump()) {}

CBoardViewAnnotation::~CBoardViewAnnotation() = default;

CBoardViewAnnotation* CBoardViewAnnotation::AttachTo(CBoardView* inView) {
    auto* annotation = new CBoardViewAnnotation(inView);
    inView->AddAttachment(annotation, nullptr, true);
    annotation->AttachToWindow();
    return annotation;
}

// The execute-host flag stays as it was last set, so each branch sets it. False keeps the view
// from handling the click or cursor a second time; without the default branch, the view would go
// on being skipped for later messages.
void CBoardViewAnnotation::ExecuteSelf(MessageT inMessage, void* ioParam) {
    switch (inMessage) {
        case msg_Click:
            SetExecuteHost(false);
            ClickSelf(*static_cast<SMouseDownEvent*>(ioParam));
            break;
        case msg_AdjustCursor:
            SetExecuteHost(false);
            AdjustMouseSelf(LocalMouse(static_cast<EventRecord*>(ioParam)->where));
            break;
        default:
            SetExecuteHost(true);
            break;
    }
}

// Only the window can convert global to port coordinates, so the superview chain is climbed to its
// top. If the top is not a window, the point is taken to be in port coordinates already.
Point CBoardViewAnnotation::LocalMouse(Point inGlobal) const {
    Point p = inGlobal;
    LPane* root = mView;
    while (root->GetSuperView() != nullptr) root = root->GetSuperView();
    if (auto* window = dynamic_cast<LWindow*>(root)) window->GlobalToPortPoint(p);
    mView->PortToLocalPoint(p);
    return p;
}

// Makes the point relative to the top left corner of the image: with the image at top 20, left 30,
// local v 25, h 50 becomes v 5, h 20. Point takes v first. The result can be negative or lie
// beyond the image.
Point CBoardViewAnnotation::ImagePoint(Point inLocal) const {
    const Rect image = mView->GetLocalImageFrame();
    return Point{SInt16(inLocal.v - image.top), SInt16(inLocal.h - image.left)};
}

// Clicks outside the visible part of the image end here, after the view has become the target. The
// order of the tests matters: the zoom tool works even while a reveal or spotlight is on, and
// either of those keeps the pens from drawing.
void CBoardViewAnnotation::ClickSelf(const SMouseDownEvent& inMouseDown) {
    if (!mView->mWantsTarget) return;
    LCommander::SwitchTarget(mView);
    Rect frame, image, visible, outline, buttons;
    bool blackMargin = false;
    mView->GetFrames(frame, image, visible, outline, buttons, blackMargin);
    if (!::PtInRect(inMouseDown.whereLocal, &visible)) return;
    bool zoomIn = true;
    if (IsZoomEvent(inMouseDown, &zoomIn)) {
        HandleZoomClick(inMouseDown, zoomIn);
    } else if (mView->mBoardImage.GetRevealMode()) {
        HandleRevealClick(inMouseDown);
    } else if (mView->mBoardImage.GetSpotlightMode()) {
        HandleSpotlightClick(inMouseDown);
    } else {
        switch (mView->mTool) {
            case kTool_Arrow:
            case kTool_EraseAll:
                HandleArrowClick(inMouseDown);
                break;
            case kTool_BlackPen:
            case kTool_BluePen:
            case kTool_CustomPen:
            case kTool_GreenPen:
            case kTool_Highlighter:
            case kTool_LargeEraser:
            case kTool_RedPen:
            case kTool_SmallEraser:
                HandlePenOrEraserClick(inMouseDown);
                break;
            case kTool_Circle:
            case kTool_Line:
            case kTool_Polygon:
            case kTool_Square:
            case kTool_Text:
                SnapServices::Beep();  // shapes and text are not drawn
                break;
            default:
                break;
        }
    }
}

// Zoom state 1 is the zoom tool. The option key held at the click reverses the direction to
// zooming out.
bool CBoardViewAnnotation::IsZoomEvent(const SMouseDownEvent& inMouseDown, bool* outZoomIn) const {
    if (mView->GetZoomState() != 1) return false;
    if (outZoomIn != nullptr) *outZoomIn = (inMouseDown.macEvent.modifiers & optionKey) == 0;
    return true;
}

// The anchor and direction are stored before the limit is tested, so they change even when the
// click only beeps. The two factors are not inverses: one step in and one step out leave 1.5 x
// 0.75 = 1.125 of the starting scale.
void CBoardViewAnnotation::HandleZoomClick(const SMouseDownEvent& inMouseDown, bool inZoomIn) {
    mView->LocalToImagePoint(inMouseDown.whereLocal, mView->mZoomAnchor);
    mView->mZoomAtClick = inZoomIn;
    if (inZoomIn ? !mView->AllowZoomIn() : !mView->AllowZoomOut()) {
        SnapServices::Beep();
        return;
    }
    mView->Zoom(inZoomIn ? 1.5 : 0.75);
}

// Returns a cursor resource number, with 0 for the plain arrow. Reveal and spotlight are tested
// before the visible rectangle, so their cursors also apply outside it. Within 9 pixels of the
// reveal edge, on either side, the cursor changes.
SInt16 CBoardViewAnnotation::CursorFor(Point inLocal) {
    CBoardImage& renderer = mView->mBoardImage;
    const Point p = ImagePoint(inLocal);
    if (renderer.GetRevealMode()) return std::abs(p.v - renderer.mRevealTop) <= 9 ? 1002 : 1001;
    if (renderer.GetSpotlightMode()) {
        // The codes match those in HandleSpotlightClick: 0 moves the whole rectangle, 1 to 4 are
        // the top, bottom, left and right edges, 5 to 8 the corners. Opposite corners share a
        // cursor because they stretch along the same diagonal.
        switch (renderer.GetSpotlightEdgeCode(p)) {
            case 0:
                return 1001;
            case 1:
            case 2:
                return 1002;
            case 3:
            case 4:
                return 1003;
            case 5:
            case 8:
                return 1005;
            case 6:
            case 7:
                return 1004;
            default:
                return 1001;
        }
    }
    Rect frame, image, visible, outline, buttons;
    bool blackMargin = false;
    mView->GetFrames(frame, image, visible, outline, buttons, blackMargin);
    if (!::PtInRect(inLocal, &visible)) return 0;
    if (mView->GetZoomState() == 1) {
        // Reads the keys as they are now, so the cursor shows the direction that IsZoomEvent would
        // choose for a click at this moment.
        return (UEventPump::GetModifiers() & optionKey) != 0 ? 1101 : 1100;
    }
    switch (mView->mTool) {
        case kTool_RedPen:
            return -1003;
        case kTool_BlackPen:
            return -1004;
        case kTool_GreenPen:
            return -1005;
        case kTool_BluePen:
            return -1006;
        case kTool_SmallEraser:
            return -1007;
        case kTool_LargeEraser:
            return -1008;
        case kTool_CustomPen:
            return -1011;
        case kTool_Highlighter:
            return -1012;
        case kTool_Circle:
        case kTool_Line:
        case kTool_Polygon:
        case kTool_Square:
            return 2;
        case kTool_Text:
            return 1;
        default:
            return 0;
    }
}

void CBoardViewAnnotation::AdjustMouseSelf(Point inLocal) { CCursorUtil::SetTheCursor(CursorFor(inLocal)); }

// A double click goes to the selection panel if the view has a document window; otherwise it is
// treated like a single click. That click sets the zoom anchor and may then become a drag of the
// page out of the view.
void CBoardViewAnnotation::HandleArrowClick(const SMouseDownEvent& inMouseDown) {
    if (LPane::GetClickCount() == 2) {
        if (ADocumentWindow* window = SnapServices::FindDocumentWindow(mView)) {
            window->GoToSelectionPanel();
            return;
        }
    }
    mView->LocalToImagePoint(inMouseDown.whereLocal, mView->mZoomAnchor);
    mView->mZoomAtClick = true;
    ASnapExport* exporter = SnapServices::GetExport();
    if (!mView->mCanDragOut || mView->GetPenList() == nullptr || exporter == nullptr) return;
    // False means the button came up before the mouse moved far enough, so this was a plain click
    // and no drag starts.
    if (!::WaitMouseMoved(inMouseDown.macEvent.where)) return;
    mView->UpdatePort();
    mView->FocusDraw();
    Rect r;
    mView->GetVisibleImageAsLocalRect(r);
    // The outline has to be in global coordinates, like the mouse position it may be centred on
    // below, so both corners go from local through port to global.
    Point topLeft{r.top, r.left}, bottomRight{r.bottom, r.right};
    mView->LocalToPortPoint(topLeft);
    mView->LocalToPortPoint(bottomRight);
    LPane* root = mView;
    while (root->GetSuperView() != nullptr) root = root->GetSuperView();
    if (auto* window = dynamic_cast<LWindow*>(root)) {
        window->PortToGlobalPoint(topLeft);
        window->PortToGlobalPoint(bottomRight);
    }
    Rect outline{topLeft.v, topLeft.h, bottomRight.v, bottomRight.h};
    const Rect thumb = mView->mBoardImage.GetThumbRect();
    const SInt16 tw = SInt16(thumb.right - thumb.left), th = SInt16(thumb.bottom - thumb.top);
    // If the visible image exceeds the thumbnail in either direction, a thumbnail-sized outline
    // centred on the mouse replaces it. Adding the full size after subtracting half keeps odd
    // sizes exact: height 75 runs from v - 37 to v + 38.
    if (outline.right - outline.left > tw || outline.bottom - outline.top > th) {
        const Point mouse = inMouseDown.macEvent.where;
        outline = Rect{SInt16(mouse.v - th / 2), SInt16(mouse.h - tw / 2), SInt16(mouse.v - th / 2 + th),
                       SInt16(mouse.h - tw / 2 + tw)};
    }
    bool toTrash = false;
    if (exporter->HandlePageDrag(mView, inMouseDown, &mView->mBoardImage, outline, &toTrash) && toTrash) {
        SnapServices::Beep();
    }
}

void CBoardViewAnnotation::HandlePenOrEraserClick(const SMouseDownEvent& inMouseDown) {
    CPenList* page = mView->GetPenList();
    if (page == nullptr) return;
    ViewServices::RequireBoardManager();
    // The replay has to stop before the first sample is added to the same page.
    if (gAnnotationServices != nullptr) gAnnotationServices->StopReplayOf(mView, page);
    const OSType lineType = gAnnotationServices != nullptr ? gAnnotationServices->GetPenLineType() : kPenLineThin;
    const SInt32 level = PenWidthLevelOf(lineType);
    mView->FocusDraw();
    bool restart = false;
    // The tool is read again on each pass because DrawStroke may switch it to the large eraser
    // when remote erasing begins. That pass then starts again from the original click point. An
    // eraser stroke never asks for a restart, so there are at most two passes.
    do {
        DrawStroke(inMouseDown, PenKindOfTool(mView->mTool), level, restart);
        if (restart) mView->FocusDraw();
    } while (restart);
}

// Tracks one stroke from press to release, adding samples to the page as the mouse moves, and then
// packs what was added into an action. Needs a page: the caller has checked that GetPenList is not
// null. outRestart is true only when a pen stroke was cut short by remote erasing; the part drawn
// so far is still closed and posted as its own action.
void CBoardViewAnnotation::DrawStroke(const SMouseDownEvent& inMouseDown, SInt32 inKind, SInt32 inLevel,
                                      bool& outRestart) {
    CPenList& page = *mView->GetPenList();
    const Rect image = mView->GetLocalImageFrame();
    // Clamped before the cast, since a negative size would turn into a huge unsigned one.
    const auto width = static_cast<unsigned long>(std::max(image.right - image.left, 0));
    const auto height = static_cast<unsigned long>(std::max(image.bottom - image.top, 0));
    const bool eraser = IsViewEraser(inKind);
    outRestart = false;

    // The precise pointer position: the projector's fine one when it belongs to the click.
    auto precise = [&](Point global, double& h, double& v, bool check) {
        // Whole-pixel values go in first, so h and v are usable even when the function returns
        // false.
        h = global.h;
        v = global.v;
        if (gAnnotationServices == nullptr || !gAnnotationServices->UseHiResMouse(global)) return false;
        double fh = 0, fv = 0;
        gAnnotationServices->GetHiResMouse(fh, fv);
        // Tested for the click only: a fine position more than one pixel from the event's point on
        // either axis is not taken as the place of the click.
        if (check && (std::abs(fh - global.h) > 1.0 || std::abs(fv - global.v) > 1.0)) return false;
        h = fh;
        v = fv;
        return true;
    };
    UInt32 t = ::TickCount();
    const int nib = NibPixels(inKind);
    // The nib is converted at the image's current size, so the width stored in inches stands for
    // the nib as seen on this view.
    double nibH = nib, nibV = nib;
    PageMapping::MapFromViewPosition(page, width, height, nibH, nibV, true);
    const float nibInches = float(nibH / page.GetMetrics().mUnitsPerInchH);

    CPenPosition sample;
    sample.mPenKind = inKind;
    sample.mWidthLevel = inLevel;
    sample.mPenWidth = nibInches;
    sample.mColor = inKind == msg_HighlighterPen
                        ? (gAnnotationServices != nullptr ? gAnnotationServices->GetHighlighterColor()
                                                          : RGBColor{0xFFFF, 0xFFFF, 0x4040})
                        : RGBColor{0xFFFF, 0xFFFF, 0x0000};
    // Maps the whole-pixel point first, then adds the fine pointer's offset from it, converted to
    // page units. The offset is a difference of two global positions, so it needs no shift of
    // origin.
    auto place = [&](Point local, Point global, bool fine, double h, double v) {
        const Point p = ImagePoint(local);
        sample.mX = p.h;
        sample.mY = p.v;
        PageMapping::MapFromViewPosition(page, width, height, sample);
        if (fine) {
            double dh = h - global.h, dv = v - global.v;
            PageMapping::MapFromViewPosition(page, width, height, dh, dv, false);
            // Adding 0.5 before truncating rounds to the nearest unit: 100 + 2.6 gives 103.1 and
            // is stored as 103, while 100 + 2.4 gives 102.9 and is stored as 102.
            sample.mX = TruncateToInt32(sample.mX + dh + 0.5);
            sample.mY = TruncateToInt32(sample.mY + dv + 0.5);
        }
    };
    double h = 0, v = 0;
    const bool fine = precise(inMouseDown.macEvent.where, h, v, true);
    place(inMouseDown.whereLocal, inMouseDown.macEvent.where, fine, h, v);
    sample.mTicks = t;
    sample.mPenDown = false;

    // A stroke still open on the page is ended at its last position, so that the new one does not
    // continue it. This happens before the lengths below are taken, so the closing sample does not
    // count as part of the new stroke.
    if (!page.GetPens().empty() && page.GetPens().back().mPenDown) {
        CPenPosition close = page.GetPens().back();
        close.mPenDown = false;
        close.mTicks = t;
        page.AddPenPosition(close);
    }
    std::unique_ptr<std::vector<CPenPosition>> before;
    // An eraser can change display samples that were there before, so going back needs the whole
    // list. A pen does without the copy and relies on the lengths below.
    if (eraser) before = std::make_unique<std::vector<CPenPosition>>(page.GetPens());
    // Both lengths must be taken before the first sample is added, as they mark where this
    // stroke's share of each list begins.
    const size_t displayLength = page.GetPens().size();
    const size_t replayLength = page.GetReplay().size();
    sample.mPenDown = true;
    page.AddPenPosition(sample);

    StNewRgn outlineRgn;
    Point outlineAt = inMouseDown.whereLocal;
    // Drawn in XOR mode, so a second call at the same point takes the outline off again. The calls
    // must therefore come in pairs, and outlineAt must hold the point last drawn. The pen state
    // object restores the port's pen afterwards.
    auto frameOutline = [&](Point at) {
        Rect r{SInt16(at.v - nib / 2), SInt16(at.h - nib / 2), SInt16(at.v - nib / 2 + nib),
               SInt16(at.h - nib / 2 + nib)};
        OvalRegion(outlineRgn, r);
        StColorPenState state;
        ::PenNormal();
        ::PenMode(patXor);
        ::FrameRgn(outlineRgn);
    };
    if (eraser) {
        CCursorUtil::SetTheCursor(inKind == kPenKind_SmallViewEraser ? -1007 : -1008);
        frameOutline(outlineAt);
    }
    {
        // The block ends the tracking flag before the stroke is closed and the action is posted.
        StStillDownLoop tracking;
        double lastH = h, lastV = v;
        while (mMouse->StillDown()) {
            // Only a pen stroke gives way to remote erasing. Changing the view's tool here is what
            // makes the caller's next pass an eraser stroke.
            if (!eraser && gAnnotationServices != nullptr && gAnnotationServices->IsRemoteErasing()) {
                mView->mTool = kTool_LargeEraser;
                outRestart = true;
                tracking.Release();
                break;
            }
            // Updated on each pass, even when the mouse rests, so the pen-up sample after the loop
            // carries the time up to which the pen was held still.
            t = ::TickCount();
            mView->FocusDraw();
            const Point global = mMouse->GetGlobalMouse();
            const Point local = LocalMouse(global);
            double nh = 0, nv = 0;
            const bool nowFine = precise(global, nh, nv, false);
            // A resting mouse adds no samples. With the fine pointer, moves of less than a pixel
            // count as well, since the unrounded values are compared.
            if (nh == lastH && nv == lastV) continue;
            lastH = nh;
            lastV = nv;
            // The old outline comes off before the sample is added and the new one goes on
            // afterwards, so drawing caused by the sample cannot leave half of an XOR pair behind.
            if (eraser) frameOutline(outlineAt);
            place(local, global, nowFine, nh, nv);
            sample.mTicks = t;
            sample.mPenDown = true;
            page.AddPenPosition(sample);
            if (eraser) {
                outlineAt = local;
                frameOutline(outlineAt);
            }
        }
        if (!outRestart && eraser) frameOutline(outlineAt);
    }

    CCursorUtil::SetTheCursor(kWatchCursor);
    // Ends the stroke at the last recorded position. If adding this sample returns false, the full
    // copy is dropped and the action is made as an ordinary stroke, with index 5 instead of 6.
    sample.mPenDown = false;
    sample.mTicks = t;
    if (!page.AddPenPosition(sample)) before.reset();

    SAnnotateStroke stroke;
    // Has to be read before the copy is moved into the stroke on the next line, since the move
    // leaves the pointer null.
    stroke.actionIndex = before != nullptr ? 6 : 5;
    stroke.displayBefore = std::move(before);
    const auto& pens = page.GetPens();
    const auto& replay = page.GetReplay();
    // Keeps the samples beyond the old length: 40 before and 55 after gives the last 15. If the
    // list is now shorter than before, the guard avoids a start past its end and the added part
    // stays empty.
    if (displayLength <= pens.size()) stroke.addedDisplay.assign(pens.begin() + long(displayLength), pens.end());
    if (replayLength <= replay.size()) stroke.addedReplay.assign(replay.begin() + long(replayLength), replay.end());
    stroke.displayLength = int(displayLength);
    stroke.replayLength = int(replayLength);
    // Read after the pen-up sample, so the count includes the whole stroke.
    stroke.changeCount = page.GetChangeCount();
    if (gAnnotationServices != nullptr) {
        LUndoer::PostActionFrom(mView, gAnnotationServices->MakeAnnotateStrokeAction(&page, std::move(stroke)));
    }
    // Worked out afresh, because the mouse may now be over another part of the view and a restart
    // has changed the tool.
    CCursorUtil::SetTheCursor(CursorFor(LocalMouse(mMouse->GetGlobalMouse())));
}

void CBoardViewAnnotation::RedrawImage(RgnHandle inLocalRegion) {
    const Rect image = mView->GetLocalImageFrame();
    mView->FocusDraw();
    mView->mBoardImage.DrawBoard(image.left, image.top, image.right, image.bottom, inLocalRegion, false);
}

// Moves the reveal edge by the distance the mouse has travelled since the click, so it does not
// jump to the pointer: edge 100, click at v 300 and mouse at v 320 put it at 120.
void CBoardViewAnnotation::HandleRevealClick(const SMouseDownEvent& inMouseDown) {
    CBoardImage& renderer = mView->mBoardImage;
    const Point m0 = inMouseDown.macEvent.where;
    const int r0 = renderer.mRevealTop;
    CCursorUtil::SetTheCursor(1006);
    const Rect image = mView->GetLocalImageFrame();
    const int h = image.bottom - image.top;
    int last = r0;
    {
        StStillDownLoop tracking;
        while (mMouse->StillDown()) {
            const int r = r0 + (mMouse->GetGlobalMouse().v - m0.v);
            if (r == last) continue;
            // Only the strip between the old and new edge needs redrawing. min and max make the
            // band valid for both directions, and its width of 10000 reaches past the right side
            // of the image.
            const Rect band{SInt16(image.top + std::min(last, r)), SInt16(image.left),
                            SInt16(image.top + std::max(last, r)), SInt16(image.left + 10000)};
            StNewRgn region(band);
            renderer.mRevealTop = r;
            RedrawImage(region);
            mView->NoteCoverChanged();
            last = r;
        }
    }
    // Compared in the view's own coordinates: the display need not start at the top of the desktop.
    const Point local = ImagePoint(LocalMouse(mMouse->GetGlobalMouse()));
    // The pointer's place at release decides, not the edge's: in an image 400 high, letting go at
    // 380 or lower returns from annotation.
    if (local.v >= 0.95 * h && gAnnotationServices != nullptr) gAnnotationServices->ReturnFromAnnotation(true);
}

// Moves or resizes the spotlight. The edge code is fixed at the click, so a drag keeps its edge or
// corner even if the pointer leaves it.
void CBoardViewAnnotation::HandleSpotlightClick(const SMouseDownEvent& inMouseDown) {
    CBoardImage& renderer = mView->mBoardImage;
    const Point m0 = inMouseDown.macEvent.where;
    const Rect start = renderer.mSpotlightRect;
    const int code = renderer.GetSpotlightEdgeCode(ImagePoint(inMouseDown.whereLocal));
    if (code == 0) CCursorUtil::SetTheCursor(1006);
    const Rect image = mView->GetLocalImageFrame();
    Rect last = start;
    StStillDownLoop tracking;
    while (mMouse->StillDown()) {
        const Point mouse = mMouse->GetGlobalMouse();
        const SInt16 dh = SInt16(mouse.h - m0.h), dv = SInt16(mouse.v - m0.v);
        // Each step starts from the rectangle at the click and applies the whole mouse distance,
        // so skipped steps do not add up to an error.
        Rect n = start;
        switch (code) {
            case 0:
                ::OffsetRect(&n, dh, dv);
                break;
            case 1:
                n.top += dv;
                break;
            case 2:
                n.bottom += dv;
                break;
            case 3:
                n.left += dh;
                break;
            case 4:
                n.right += dh;
                break;
            case 5:
                n.left += dh, n.top += dv;
                break;
            case 6:
                n.right += dh, n.top += dv;
                break;
            case 7:
                n.left += dh, n.bottom += dv;
                break;
            case 8:
                n.right += dh, n.bottom += dv;
                break;
            default:
                break;
        }
        // Sizes below 101 pixels are passed over and the last accepted rectangle stays. An unknown
        // code leaves n equal to the start, so it changes nothing.
        if (n.right - n.left < 101 || n.bottom - n.top < 101 || ::EqualRect(&n, &last)) continue;
        const Rect old = renderer.mSpotlightRect;
        // The edge region belongs to the old rectangle, so it is disposed of before the new one is
        // stored.
        if (!::EqualRect(&n, &old)) renderer.DisposeSpotlightEdgeRegion();
        renderer.mSpotlightRect = n;
        StNewRgn both, added;
        // The spotlight rectangle is relative to the image, while RedrawImage takes a region in
        // view coordinates, so both ovals are shifted by the image's corner. Their union covers
        // the area that goes dark as well as the area newly lit.
        Rect oldLocal = old, newLocal = n;
        ::OffsetRect(&oldLocal, image.left, image.top);
        ::OffsetRect(&newLocal, image.left, image.top);
        OvalRegion(both, oldLocal);
        OvalRegion(added, newLocal);
        ::UnionRgn(both, added, both);
        RedrawImage(both);
        mView->NoteCoverChanged();
        last = n;
    }
}
