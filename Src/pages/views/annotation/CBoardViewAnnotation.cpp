/*
 * Turns clicks and pointer moves on a board view into zooming, moving a cover or spotlight, page
 * drags and pen or eraser strokes. It sits on the view as an attachment: messages arrive in
 * ExecuteSelf, ClickSelf picks one handler from the view's state, and CursorFor picks the pointer
 * shape. The tracking handlers share TrackMouse, which polls until release, while StStillDownLoop
 * keeps the board input's flag set. Reveal and spotlight drags change the renderer and repaint
 * just the affected region; strokes add samples to the page and end as an undo action.
 */
#include "CBoardViewAnnotation.h"

#include <cmath>

#include "AnnotationServices.h"
#include "BoardCursors.h"
#include "CAnnotationStroke.h"
#include "CBoardImage.h"
#include "CBoardView.h"
#include "CCursorUtil.h"
#include "CPenList.h"
#include "CPicHandle.h"
#include "EventPump.h"
#include "FloatToInt.h"
#include "LUndoer.h"
#include "LWindow.h"
#include "PageMapping.h"
#include "PaneServices.h"
#include "Pictures.h"
#include "ProductCodes.h"
#include "QDGuards.h"
#include "SnapMessages.h"
#include "SnapServices.h"
#include "Ticks.h"
#include "ToolPenKinds.h"
#include "ViewMessages.h"

namespace {

// Holds the input task's flag for the length of a tracking loop, on every way out.
class StStillDownLoop {
public:
    explicit StStillDownLoop(AAnnotationServices* inServices) : mServices(inServices) { Set(true); }
    ~StStillDownLoop() { Release(); }
    StStillDownLoop(const StStillDownLoop&) = delete;
    StStillDownLoop& operator=(const StStillDownLoop&) = delete;
    // May be called early and again by the destructor: mHeld lets the flag be cleared once only,
    // so a loop that has already let go does not clear it a second time.
    void Release() {
        if (mHeld) Set(false);
        mHeld = false;
    }

private:
    AAnnotationServices* mServices;
    bool mHeld = true;
    void Set(bool on) {
        if (mServices != nullptr) mServices->SetInStillDownLoop(on);
    }
};

// Hands inTrack the mouse at each pass while the button is down and once more where it went up, until inTrack
// answers false. On a busy machine the last moves come in the same pass of the event loop as the release: read only
// while the button is down, they would be lost, and a drag all of whose moves came late would do nothing.
template <class Track>
void TrackMouse(AMouseSource& inMouse, Track inTrack) {
    for (bool down = true; down;) {
        // The button is read before the position, so the pass that finds it up still delivers a
        // position. That position may equal the previous one, so a tracker has to tolerate
        // repeats.
        down = inMouse.StillDown();
        if (!inTrack(inMouse.GetGlobalMouse())) return;
    }
}

}  // namespace

// Looked up at each call rather than stored. The result is null where no application provides the
// services, so callers test it before use.
AAnnotationServices* CBoardViewAnnotation::Annotation() const { return PaneServices::Of(mView).mAnnotation; }

// Registers for every message, since ExecuteSelf does its own sorting. The mouse comes through a
// pointer that starts at the shared pump source, and the tracking loops read it from there.
CBoardViewAnnotation::CBoardViewAnnotation(CBoardView* inView)
    : LAttachment(msg_AnyMessage, true), CDropArea(inView), mView(inView), mMouse(&AMouseSource::Pump()) {}

CBoardViewAnnotation::~CBoardViewAnnotation() = default;

CBoardViewAnnotation* CBoardViewAnnotation::AttachTo(CBoardView* inView) {
    auto* annotation = new CBoardViewAnnotation(inView);
    inView->AddAttachment(annotation, nullptr, true);
    annotation->AttachToWindow();
    return annotation;
}

// Clicks and cursor changes are handled here in full, so the host's own response is switched off
// for them. The flag persists between messages, which is why the default case has to switch it on
// again.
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

// Converts in two steps, global to window port and port to view, because only the window knows
// where it lies on the desktop. The topmost pane is found by climbing the super views; if it is
// not a window, the point is taken as port coordinates already.
Point CBoardViewAnnotation::LocalMouse(Point inGlobal) const {
    Point p = inGlobal;
    LPane* root = mView;
    while (root->GetSuperView() != nullptr) root = root->GetSuperView();
    if (auto* window = dynamic_cast<LWindow*>(root)) window->GlobalToPortPoint(p);
    mView->PortToLocalPoint(p);
    return p;
}

// A click outside the visible image still makes the view the target but does nothing more. Inside
// it the order of the tests sets the priority: zooming wins over the reveal cover, the cover over
// the spotlight, and the spotlight over the chosen tool.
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
            case EToolCode::Arrow:
            case EToolCode::EraseAll:
                HandleArrowClick(inMouseDown);
                break;
            case EToolCode::BlackPen:
            case EToolCode::BluePen:
            case EToolCode::CustomPen:
            case EToolCode::GreenPen:
            case EToolCode::Highlighter:
            case EToolCode::LargeEraser:
            case EToolCode::RedPen:
            case EToolCode::SmallEraser:
                HandlePenOrEraserClick(inMouseDown);
                break;
            case EToolCode::Circle:
            case EToolCode::Line:
            case EToolCode::Polygon:
            case EToolCode::Square:
            case EToolCode::Text:
                PaneServices::Of(mView).Beep();  // shapes and text are not drawn
                break;
            default:
                break;
        }
    }
}

// In zoom state 1 every click is a zoom click, whatever the tool; the option key turns it from in
// to out. The out parameter is left untouched when the answer is false, so callers give it a value
// first.
bool CBoardViewAnnotation::IsZoomEvent(const SMouseDownEvent& inMouseDown, bool* outZoomIn) const {
    if (mView->GetZoomState() != 1) return false;
    if (outZoomIn != nullptr) *outZoomIn = (inMouseDown.macEvent.modifiers & optionKey) == 0;
    return true;
}

void CBoardViewAnnotation::HandleZoomClick(const SMouseDownEvent& inMouseDown, bool inZoomIn) {
    // The anchor and direction are stored before the limit test, so they change even when the zoom
    // is refused with a beep.
    mView->LocalToImagePoint(inMouseDown.whereLocal, mView->mZoomAnchor);
    mView->mZoomAtClick = inZoomIn;
    if (inZoomIn ? !mView->AllowZoomIn() : !mView->AllowZoomOut()) {
        PaneServices::Of(mView).Beep();
        return;
    }
    mView->Zoom(inZoomIn ? 1.5 : 0.75);
}

SInt16 CBoardViewAnnotation::CursorFor(Point inLocal) {
    CBoardImage& renderer = mView->mBoardImage;
    const Point p = mView->LocalToImageAreaPoint(inLocal);
    if (renderer.GetRevealMode()) {
        // The cover's edge can be grabbed within 9 pixels either way: with mRevealTop at 200, rows
        // 191 to 209 show the resize cursor.
        return std::abs(p.v - renderer.mRevealTop) <= 9 ? kCursor_ResizeVertical : kCursor_OverCover;
    }
    if (renderer.GetSpotlightMode()) {
        // The codes name what a drag moves, as HandleSpotlightClick applies them: 1 top, 2 bottom,
        // 3 left, 4 right, 5 top left, 6 top right, 7 bottom left, 8 bottom right, and 0 the whole
        // spotlight. Opposite corners share a diagonal cursor, so both switches must change
        // together.
        switch (renderer.GetSpotlightEdgeCode(p)) {
            case 0:
                return kCursor_OverCover;
            case 1:
            case 2:
                return kCursor_ResizeVertical;
            case 3:
            case 4:
                return kCursor_ResizeHorizontal;
            case 5:
            case 8:
                return kCursor_ResizeFalling;
            case 6:
            case 7:
                return kCursor_ResizeRising;
            default:
                return kCursor_OverCover;
        }
    }
    Rect frame, image, visible, outline, buttons;
    bool blackMargin = false;
    mView->GetFrames(frame, image, visible, outline, buttons, blackMargin);
    if (!::PtInRect(inLocal, &visible)) return kCursor_Arrow;
    if (mView->GetZoomState() == 1) {
        return (UEventPump::GetModifiers() & optionKey) != 0 ? kCursor_ZoomOut : kCursor_ZoomIn;
    }
    switch (mView->mTool) {
        case EToolCode::RedPen:
            return kCursor_RedPen;
        case EToolCode::BlackPen:
            return kCursor_BlackPen;
        case EToolCode::GreenPen:
            return kCursor_GreenPen;
        case EToolCode::BluePen:
            return kCursor_BluePen;
        case EToolCode::SmallEraser:
            return kCursor_SmallEraser;
        case EToolCode::LargeEraser:
            return kCursor_LargeEraser;
        case EToolCode::CustomPen:
            return kCursor_CustomPen;
        case EToolCode::Highlighter:
            return kCursor_Highlighter;
        case EToolCode::Circle:
        case EToolCode::Line:
        case EToolCode::Polygon:
        case EToolCode::Square:
            return kCursor_Cross;
        case EToolCode::Text:
            return kCursor_IBeam;
        default:
            return kCursor_Arrow;
    }
}

void CBoardViewAnnotation::AdjustMouseSelf(Point inLocal) { CCursorUtil::SetTheCursor(CursorFor(inLocal)); }

void CBoardViewAnnotation::HandleArrowClick(const SMouseDownEvent& inMouseDown) {
    // A double click opens the selection panel only if the view has a document window; otherwise
    // it goes on like a single click.
    if (LPane::GetClickCount() == 2) {
        if (ADocumentWindow* window = PaneServices::FindDocumentWindow(mView)) {
            window->GoToSelectionPanel();
            return;
        }
    }
    // A plain arrow click also sets the point for a later zoom, so this comes before the tests
    // that may end the method without a drag.
    mView->LocalToImagePoint(inMouseDown.whereLocal, mView->mZoomAnchor);
    mView->mZoomAtClick = true;
    ASnapExport* exporter = PaneServices::Of(mView).mExport;
    if (!mView->mCanDragOut || mView->GetPenList() == nullptr || exporter == nullptr) return;
    // Waits here until the pointer moves or the button goes up; a release without movement is a
    // plain click and starts no drag.
    if (!::WaitMouseMoved(inMouseDown.macEvent.where)) return;
    mView->UpdatePort();
    mView->FocusDraw();
    Rect r;
    mView->GetVisibleImageAsLocalRect(r);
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
    // An outline larger than the thumbnail in either direction is replaced by one of thumbnail
    // size centred on the click. Adding the full size to the near edge keeps odd sizes exact: a
    // height of 91 at row 300 gives 255 to 346.
    if (outline.right - outline.left > tw || outline.bottom - outline.top > th) {
        const Point mouse = inMouseDown.macEvent.where;
        outline = Rect{SInt16(mouse.v - th / 2), SInt16(mouse.h - tw / 2), SInt16(mouse.v - th / 2 + th),
                       SInt16(mouse.h - tw / 2 + tw)};
    }
    bool toTrash = false;
    // The beep needs both answers: the drag was carried out and it ended in the trash.
    if (exporter->HandlePageDrag(mView, inMouseDown, &mView->mBoardImage, outline, &toTrash) && toTrash) {
        PaneServices::Of(mView).Beep();
    }
}

void CBoardViewAnnotation::HandlePenOrEraserClick(const SMouseDownEvent& inMouseDown) {
    CPenList* page = mView->GetPenList();
    if (page == nullptr) return;
    const SPaneServices& services = PaneServices::Of(mView);
    services.RequireBoardManager();
    AAnnotationServices* annotation = services.mAnnotation;
    // Replay of this page has to stop before the stroke starts adding samples to it.
    if (annotation != nullptr) annotation->StopReplayOf(mView, page);
    const OSType lineType = annotation != nullptr ? annotation->GetPenLineType() : kPenLineThin;
    const SInt32 level = PenWidthLevelOf(lineType);
    mView->FocusDraw();
    bool restart = false;
    do {
        // The pen kind is worked out from mTool on each round, because DrawStroke may have
        // switched the tool to the large eraser. The second round starts from the same mouse-down,
        // so the eraser stroke begins at the original click.
        DrawStroke(inMouseDown, AnnotationPenKindOfTool(mView->mTool), level, restart);
        if (restart) mView->FocusDraw();
    } while (restart);
}

void CBoardViewAnnotation::DrawStroke(const SMouseDownEvent& inMouseDown, EPenKind inKind, SInt32 inLevel,
                                      bool& outRestart) {
    CPenList* page = mView->GetPenList();
    // Constructing the stroke already adds the pen-down sample, so a click without movement still
    // leaves a mark and an undo record.
    CAnnotationStroke stroke(*mView, inKind, inLevel, inMouseDown.whereLocal, inMouseDown.macEvent.where,
                             ::TickCount());
    outRestart = false;
    {
        StStillDownLoop tracking(Annotation());
        TrackMouse(*mMouse, [&](Point inGlobal) {
            // The remote's erase button turns a pen stroke into an eraser stroke from here on.
            if (!stroke.IsEraser() && Annotation() != nullptr && Annotation()->IsRemoteErasing()) {
                mView->mTool = EToolCode::LargeEraser;
                outRestart = true;
                // The flag is dropped at once; the restarted stroke raises it again with its own
                // guard.
                tracking.Release();
                return false;
            }
            // TrackTo may frame the eraser's nib in the current port, so the view is focused again
            // before each sample.
            mView->FocusDraw();
            stroke.TrackTo(LocalMouse(inGlobal), inGlobal, ::TickCount());
            return true;
        });
        // The nib is drawn in XOR, so it must be taken off exactly once, after the last TrackTo; a
        // pen stroke has no nib and this does nothing.
        stroke.HideNib();
    }
    CCursorUtil::SetTheCursor(kWatchCursor);
    // Runs for a stroke cut short by the remote as well, so a restart posts two actions: one for
    // the pen part and one for the eraser. Without annotation services the record is dropped, but
    // the samples stay on the page.
    SAnnotateStroke record = stroke.Finish();
    if (AAnnotationServices* annotation = Annotation()) {
        LUndoer::PostActionFrom(mView, annotation->MakeAnnotateStrokeAction(page, std::move(record)));
    }
    CCursorUtil::SetTheCursor(CursorFor(LocalMouse(mMouse->GetGlobalMouse())));
}

// Draws the whole image rectangle but passes the region, in the view's local coordinates, to limit
// the work to what changed.
void CBoardViewAnnotation::RedrawImage(RgnHandle inLocalRegion) {
    const Rect image = mView->GetLocalImageFrame();
    mView->FocusDraw();
    mView->mBoardImage.DrawBoard(image.left, image.top, image.right, image.bottom, inLocalRegion, false);
}

void CBoardViewAnnotation::HandleRevealClick(const SMouseDownEvent& inMouseDown) {
    CBoardImage& renderer = mView->mBoardImage;
    const Point m0 = inMouseDown.macEvent.where;
    const int r0 = renderer.mRevealTop;
    CCursorUtil::SetTheCursor(kCursor_MovingCover);
    const Rect image = mView->GetLocalImageFrame();
    const int h = image.bottom - image.top;
    int last = r0;
    {
        StStillDownLoop tracking(Annotation());
        TrackMouse(*mMouse, [&](Point inGlobal) {
            // Measured from the click rather than from the last pass, so the edge keeps its
            // distance to the pointer. With r0 at 100 and a click at row 300, a pointer at 340
            // gives 140, and the band between 100 and 140 is redrawn.
            const int r = r0 + (inGlobal.v - m0.v);
            if (r == last) return true;
            const Rect band{SInt16(image.top + std::min(last, r)), SInt16(image.left),
                            SInt16(image.top + std::max(last, r)), SInt16(image.left + 10000)};
            StNewRgn region(band);
            // The renderer must hold the new edge before the redraw, or the band would be painted
            // with the old one.
            renderer.mRevealTop = r;
            RedrawImage(region);
            mView->NoteCoverChanged();
            last = r;
            return true;
        });
    }
    // Compared in the view's own coordinates: the display need not start at the top of the desktop.
    const Point local = mView->LocalToImageAreaPoint(LocalMouse(mMouse->GetGlobalMouse()));
    // Letting go in the lowest twentieth of the image ends annotation: for a height of 600, from
    // row 570 down. This holds for a click without movement too, and it runs after the tracking
    // flag has been released.
    if (local.v >= 0.95 * h && Annotation() != nullptr) Annotation()->ReturnFromAnnotation(true);
}

void CBoardViewAnnotation::HandleSpotlightClick(const SMouseDownEvent& inMouseDown) {
    CBoardImage& renderer = mView->mBoardImage;
    const Point m0 = inMouseDown.macEvent.where;
    const Rect start = renderer.mSpotlightRect;
    // The part grabbed is settled once, at the click, so a drag keeps moving the same edge or
    // corner wherever the pointer goes.
    const int code = renderer.GetSpotlightEdgeCode(mView->LocalToImageAreaPoint(inMouseDown.whereLocal));
    if (code == 0) CCursorUtil::SetTheCursor(kCursor_MovingCover);
    const Rect image = mView->GetLocalImageFrame();
    Rect last = start;
    StStillDownLoop tracking(Annotation());
    TrackMouse(*mMouse, [&](Point inGlobal) {
        const SInt16 dh = SInt16(inGlobal.h - m0.h), dv = SInt16(inGlobal.v - m0.v);
        // Each pass starts again from the rectangle at the click, so a refused step leaves no
        // error behind and the edge catches up with the pointer later.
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
        // A step that would make either side shorter than 101 is skipped whole, not clamped. From
        // a width of 300, moving the left edge right by 199 is accepted and by 200 is not; the
        // last accepted rectangle stays.
        if (n.right - n.left < 101 || n.bottom - n.top < 101 || ::EqualRect(&n, &last)) return true;
        // The old drawn area has to be read before mSpotlightRect changes, as it is needed to
        // repaint what the spotlight leaves.
        Rect oldLocal = renderer.SpotlightDrawnRect();
        if (!::EqualRect(&n, &renderer.mSpotlightRect)) renderer.DisposeSpotlightEdgeRegion();
        renderer.mSpotlightRect = n;
        StNewRgn both, added;
        Rect newLocal = renderer.SpotlightDrawnRect();
        ::OffsetRect(&oldLocal, image.left, image.top);
        ::OffsetRect(&newLocal, image.left, image.top);
        MakeOvalRgn(both, oldLocal);
        MakeOvalRgn(added, newLocal);
        ::UnionRgn(both, added, both);
        // The union of both ovals is repainted in one go, covering the place left as well as the
        // place reached.
        RedrawImage(both);
        mView->NoteCoverChanged();
        last = n;
        return true;
    });
}
