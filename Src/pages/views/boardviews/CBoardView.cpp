/*
 * Connects a page to its picture on screen: it binds the page or the live board, zooms, draws, and
 * answers messages and commands. Binding goes through SetPenList, which gives the page to both the
 * renderer and the listener base. Changes come back as messages and are drawn at the smallest cost
 * that works: a new pen segment straight into the window, a changed area by way of an offscreen
 * copy, the rest through the update cycle. The zoom state lives in the owning document, and
 * commands that change the page are posted as undoable actions.
 */
#include "CBoardView.h"

#include <algorithm>
#include <cstring>

#include "CPenColorDialog.h"
#include "CPenList.h"
#include "CPenWidthDialog.h"
#include "CScrollerView.h"
#include "CString.h"
#include "FloatToInt.h"
#include "FrameworkMessages.h"
#include "LAction.h"
#include "LGWorld.h"
#include "LStr255.h"
#include "LUndoer.h"
#include "PageImages.h"
#include "PageMapping.h"
#include "PaneServices.h"
#include "QDGuards.h"
#include "SnapMessages.h"
#include "StringListIDs.h"
#include "ViewMessages.h"

namespace {

constexpr SInt16 kNoBoardTitle = 6;
constexpr SInt16 kLiveBoardTitle = 7;
constexpr SInt16 kExportSnapshotText = 7;
constexpr SInt16 kExportLiveBoardText = 10;

constexpr SInt32 kZoomFree = 0;
constexpr SInt32 kZoomTool = 1;
constexpr SInt32 kZoomFit = 3;
// Both limits are tested against the width before the zoom, so one last step may pass them: 14999
// still grows to 22498, and 61 still shrinks to 45.
constexpr SInt32 kMaxZoomInWidth = 15000;
constexpr SInt32 kMinZoomOutWidth = 61;

constexpr EToolCode kToolCodes[] = {
    EToolCode::Arrow,    EToolCode::BlackPen,    EToolCode::BluePen,     EToolCode::Circle, EToolCode::CustomPen,
    EToolCode::GreenPen, EToolCode::Highlighter, EToolCode::LargeEraser, EToolCode::Line,   EToolCode::Polygon,
    EToolCode::RedPen,   EToolCode::SmallEraser, EToolCode::Square,      EToolCode::Text};

}  // namespace

CBoardView::CBoardView(LStream* inStream) : CDrawBoardView(inStream) {}

CBoardView::CBoardView(const SPaneInfo& inPaneInfo, const SViewInfo& inViewInfo)
    : CDrawBoardView(inPaneInfo, inViewInfo) {}

CBoardView::~CBoardView() = default;

// Null without an owning document, so callers test mOwnerDoc before they use the result.
ASnapDocument* CBoardView::SnapDoc() const { return mOwnerDoc != nullptr ? &mOwnerDoc->GetSnapDocument() : nullptr; }

void CBoardView::FinishCreateSelf() {
    CDrawBoardView::FinishCreateSelf();
    mOwnerDoc = PaneServices::Of(this).FindViewDoc(this);
    // Read here and not in the constructor, so that a subclass can clear the flag in its own
    // constructor and stay off the document's broadcaster.
    if (mWantDocCommands && mOwnerDoc != nullptr) {
        mDocBroadcaster = mOwnerDoc->GetSnapDocument().GetBroadcaster();
        if (mDocBroadcaster != nullptr) mDocBroadcaster->AddListener(this);
    }
    // Kept because full-screen drawing sets a unit of one pixel and puts this one back afterwards.
    GetScrollUnit(mSavedScrollUnit);
    const SPaneServices& services = PaneServices::Of(this);
    if (AViewSettingsSource* settings = services.mSettings) {
        if (LBroadcaster* prefs = settings->GetPrefsBroadcaster()) prefs->AddListener(this);
    }
    mBoardImage.mProjector = services.mProjector;
    if (AProjectorState* projector = services.mProjector) {
        if (LBroadcaster* b = projector->GetBroadcaster()) b->AddListener(this);
    }
}

void CBoardView::SetPenList(CPenList* page, bool pageIsDying) {
    mBoardImage.Reset(page);
    // Taken before the metrics are replaced. Without a page the old metrics stay, so going through
    // a null page to one of the same aspect does not fit the image again.
    const float oldAspect = float(mBoardMetrics.mAspect);
    CPenListListener::SetPenList(page, pageIsDying);
    if (page != nullptr) {
        mBoardMetrics = page->GetMetrics();
        if (float(mBoardMetrics.mAspect) != oldAspect) FitToWindow();
    }
    Refresh();
}

void CBoardView::SetLiveBoard(bool live) {
    // Returning early keeps adding and removing the listener in balance.
    if (live == mLiveBoard) return;
    ABoardManager& manager = PaneServices::Of(this).RequireBoardManager();
    if (live) {
        SetPenList(manager.GetLivePage(), false);
        if (LBroadcaster* b = manager.GetBroadcaster()) b->AddListener(this);
    } else {
        // Leaving the live board unbinds the page, and a caller that wants a certain page sets it
        // afterwards. The flag changes last, so SetPenList still runs under the old value.
        SetPenList(nullptr, false);
        if (LBroadcaster* b = manager.GetBroadcaster()) b->RemoveListener(this);
    }
    mLiveBoard = live;
}

void CBoardView::SetTitle() {
    if (mTitlePane == nullptr) return;
    CString title;
    if (mLiveBoard)
        title = CString(STRx_CorvaneTexts, kLiveBoardTitle);
    else if (mPenList != nullptr)
        title = PageImages::GetTitle(*mPenList);
    else
        title = CString(STRx_CorvaneTexts, kNoBoardTitle);
    LStr255 text(title.GetString());
    mTitlePane->SetDescriptor(text);
}

SButtonStrip CBoardView::GetButtonStrip() {
    if (mLiveBoard) return PaneServices::Of(this).RequireBoardManager().GetButtonStrip();
    return CDrawBoardView::GetButtonStrip();
}

bool CBoardView::ShowingButtons() { return (mShowButtonsAlways || mLiveBoard) && CDrawBoardView::ShowingButtons(); }

bool CBoardView::BlackAround() { return mBlackAround && mFitToWindow; }

void CBoardView::BeTarget() {
    // Re-applies the fit and the scroll bars of the document's zoom state.
    SetZoomState(GetZoomState());
    CDrawBoardView::BeTarget();
}

SInt32 CBoardView::GetZoomState() const { return mOwnerDoc != nullptr ? mOwnerDoc->GetZoomState() : kZoomFree; }

void CBoardView::SetZoomState(SInt32 state) {
    // Without a document there is nowhere to keep the state, so mFitToWindow and the scroll bars
    // stay as they are too.
    if (mOwnerDoc == nullptr) return;
    mOwnerDoc->SetZoomState(state);
    mFitToWindow = state == kZoomFit;
    if (mManageScrollBars) {
        if (auto* scroller = dynamic_cast<CScrollerView*>(GetSuperView())) {
            scroller->ShowHorizontal(!mFitToWindow);
            scroller->ShowVertical(!mFitToWindow);
        }
    }
}

void CBoardView::ClearZoomState() {
    const SInt32 state = GetZoomState();
    // Fit, state 3, is left alone: picking a pen ends the zoom tool but does not undo a fitted
    // view.
    if (state == kZoomTool || state == 2) SetZoomState(kZoomFree);
}

bool CBoardView::AllowZoomIn() { return CanZoom() && mImageSize.width < kMaxZoomInWidth; }

bool CBoardView::AllowZoomOut() { return CanZoom() && mImageSize.width >= kMinZoomOutWidth; }

void CBoardView::Zoom(double factor) {
    // Zooming out goes about the middle of the visible part, so an anchor left by a click is
    // dropped.
    if (factor < 1.0) mZoomAtClick = false;
    SRect32 visible;
    GetVisibleImageRect(visible);
    if (!mZoomAtClick) {
        // The anchor is in image coordinates and must be taken before the resize. With 100 to 500
        // visible it is 300; a factor of 1.5 moves the same spot to 450, which is then centred.
        mZoomAnchor.h = visible.left + (visible.right - visible.left) / 2;
        mZoomAnchor.v = visible.top + (visible.bottom - visible.top) / 2;
    }
    const SInt32 width = TruncateToInt32(mImageSize.width * factor);
    const SInt32 height = TruncateToInt32(mImageSize.height * factor);
    Refresh();
    ResizeImageTo(width, height, false);
    mZoomAnchor.h = TruncateToInt32(mZoomAnchor.h * factor);
    mZoomAnchor.v = TruncateToInt32(mZoomAnchor.v * factor);
    // A true result ends the zoom here, without scrolling to the anchor or refreshing again.
    if (CenterImageInFrame(false)) return;
    CenterImagePoint(mZoomAnchor, false);
    Refresh();
}

SPoint32 CBoardView::MapBoardPositionToLocalPosition(SPoint32 position) {
    if (mPenList == nullptr) return SPoint32{0, 0};
    const Rect image = GetLocalImageFrame();
    Rect frame;
    CalcLocalFrameRect(frame);
    // MapToViewPosition changes x and y in place. The sizes are held at zero or more first,
    // because a negative one would turn into a huge unsigned number. The image's offset in the
    // frame is added last: a mapped x of 50 with the image at 30 and the frame at 10 gives 70.
    int x = position.h, y = position.v;
    PageMapping::MapToViewPosition(*mPenList, (unsigned long)std::max(image.right - image.left, 0),
                                   (unsigned long)std::max(image.bottom - image.top, 0), x, y);
    return SPoint32{x + (image.left - frame.left), y + (image.top - frame.top)};
}

void CBoardView::DrawSelf() {
    // Set before the frame is drawn: whether the backdrop covers the image depends on them.
    mBoardImage.mNibOverride = mPrinting ? 1 : 0;
    mBoardImage.mShowBackdropMark = !mPrinting;
    const AProjectorState* projector = mBoardImage.mProjector;
    // The outline belongs to the live board in projector mode; in other cases it is emptied, so
    // that corners from an earlier draw do not show again.
    if (mLiveBoard && projector != nullptr && projector->IsProjectorModeOn())
        mBoardImage.mProjectorOutline = projector->GetScreenCorners();
    else
        mBoardImage.mProjectorOutline.clear();
    CDrawBoardView::DrawSelf();
    StClipRgnState clipState;
    StColorPenState penState;
    Rect frame, image, visible, outline, buttons;
    bool blackMargin = false;
    GetFrames(frame, image, visible, outline, buttons, blackMargin);

    // The board is drawn after the base view, with the button strip cut out of the clip so that
    // ink cannot cover it.
    StNewRgn clip(visible);
    DiffRgn(clip, StNewRgn(buttons), clip);

    mBoardImage.DrawBoard(image.left, image.top, image.right, image.bottom, clip, false);
    // Both settings go back to their normal values, because DrawNewSegment uses the same renderer
    // without setting them.
    mBoardImage.mNibOverride = 0;
    mBoardImage.mShowBackdropMark = true;
}

bool CBoardView::CoversImage(const Rect& image) {
    return mBoardImage.CoversWithBackdrop(image.left, image.top, image.right, image.bottom);
}

// Draws the area into an offscreen world and copies it to the window in one go, so the steps in
// between never show. False means the caller has to invalidate the area instead, which also covers
// a world that could not be made.
bool CBoardView::DrawOffscreen(const Rect& local) {
    // Reveal and spotlight compose over copies of the whole port, so they
    // are redrawn through the update cycle instead.
    if (mBoardImage.GetRevealMode() || mBoardImage.GetSpotlightMode()) return false;
    GrafPtr port = GetMacPort();
    if (port == nullptr) return false;
    try {
        LGWorld world(local);
        {
            // The inner block ends before the copy, so that the window's port is current again
            // when FocusDraw prepares it.
            StGrafPortSaver saver(world.GetMacGWorld());
            ClipRect(&local);
            DrawSelf();
        }
        if (!FocusDraw()) return false;
        world.CopyImage(port, local);
        return true;
    } catch (...) {
        return false;
    }
}

void CBoardView::DrawNewSegment() {
    // Focused by hand rather than with FocusDraw, so that the window shows
    // only the segment's rectangle instead of the whole view.
    GrafPtr port = GetMacPort();
    Rect revealed;
    if (port == nullptr || !CalcPortRevealedRect(revealed)) return;
    StGrafPortSaver saver(port);
    // Adding the origin turns port coordinates into local ones: with an origin of 40, a port
    // position of 100 is 140 locally. The frames from GetFrames are local, so the two can be
    // intersected.
    const Point origin = GetLocalOrigin();
    SetOrigin(origin.h, origin.v);
    Rect localRevealed = revealed;
    OffsetRect(&localRevealed, origin.h, origin.v);
    Rect frame, image, visible, outline, buttons;
    bool blackMargin = false;
    GetFrames(frame, image, visible, outline, buttons, blackMargin);
    Rect inkArea;
    if (!SectRect(&localRevealed, &visible, &inkArea)) return;
    ClipRect(&inkArea);
    if (!EmptyRect(&buttons)) {
        // A strip inside the image stays clear of ink, as in a full redraw.
        StNewRgn clip(inkArea);
        DiffRgn(clip, StNewRgn(buttons), clip);
        SetClip(clip);
    }
    Rect drawn;
    mBoardImage.NewPenPosition(image.left, image.top, image.right, image.bottom, &drawn);
    PenNormal();
    // Origin and clip were set by hand here, so no view may go on counting as focused, or a later
    // FocusDraw could rely on a state that is gone.
    OutOfFocus(nullptr);
    if (EmptyRect(&drawn)) return;
    // Back to port coordinates, the reverse of the offset above, to compare with the revealed
    // rectangle and report just the part that shows.
    OffsetRect(&drawn, SInt16(-origin.h), SInt16(-origin.v));
    Rect shown;
    if (SectRect(&drawn, &revealed, &shown)) NoteDrawingAt(shown);
}

// The area is in page coordinates, and null stands for the whole visible image.
void CBoardView::RefreshBoardContents(const SRect32* area) {
    if (!FocusDraw()) return;
    SRect32 visible;
    GetVisibleImageRect(visible);
    if (area != nullptr && mPenList != nullptr) {
        const unsigned long w = (unsigned long)std::max<SInt32>(mImageSize.width, 0);
        const unsigned long h = (unsigned long)std::max<SInt32>(mImageSize.height, 0);
        int left = area->left, top = area->top, right = area->right, bottom = area->bottom;
        // The two corners are mapped into the image and the visible part is cut down to them: 0 to
        // 400 visible and 350 to 500 changed leaves 350 to 400. An area wholly outside gives a
        // right edge left of its left edge, which counts as empty below.
        PageMapping::MapToViewPosition(*mPenList, w, h, left, top);
        PageMapping::MapToViewPosition(*mPenList, w, h, right, bottom);
        visible.left = std::max<SInt32>(visible.left, left);
        visible.top = std::max<SInt32>(visible.top, top);
        visible.right = std::min<SInt32>(visible.right, right);
        visible.bottom = std::min<SInt32>(visible.bottom, bottom);
    }
    Rect local;
    ImageToLocalRect(visible, local);
    if (EmptyRect(&local)) return;
    // Drawing at once pays off for a limited area with no refresh pending. Otherwise, or when the
    // offscreen drawing fails, the update cycle does the work.
    if (area != nullptr && !mRefreshPending && DrawOffscreen(local)) return;
    InvalLocalRect(&local);
}

bool CBoardView::IsToolCode(MessageT message) const {
    return std::find(std::begin(kToolCodes), std::end(kToolCodes), EToolCode(message)) != std::end(kToolCodes);
}

void CBoardView::ListenToMessage(MessageT inMessage, void* ioParam) {
    if (IsToolCode(inMessage)) {
        // A tool code ends here even when the view takes no document commands; it is not passed on
        // to the base class.
        if (WantDocCommands()) {
            mTool = EToolCode(inMessage);
            ClearZoomState();
        }
    } else {
        switch (inMessage) {
            case msg_SelectBoard: {
                const auto* select = static_cast<const SSelectBoard*>(ioParam);
                if (select == nullptr) break;
                // The record names the live board by a null page, so an unbound
                // view compares the live flag instead of the page.
                const bool change = select->flag ? !mLiveBoard : mPenList != select->page;
                if (change) {
                    // The live flag must change first: leaving the live board clears the page,
                    // which would wipe out a page set before it.
                    SetLiveBoard(select->flag);
                    if (!select->flag) SetPenList(select->page, false);
                    SetTitle();
                }
                break;
            }
            case msg_PenListMetricsChanged:
                if (mPenList != nullptr) mBoardMetrics = mPenList->GetMetrics();
                AdaptSelf();
                break;
            case msg_PenListTitleChanged:
                SetTitle();
                break;
            case msg_PenListChanged:
                // A hidden view skips the work. The parameter is the changed area, or null for the
                // whole page.
                if (IsVisible()) RefreshBoardContents(static_cast<const SRect32*>(ioParam));
                break;
            case msg_PrefsChanged:
                if (IsVisible() && !mPrinting) RefreshView();
                break;
            case msg_ProjectorModeChanged:
                if (mLiveBoard && IsVisible()) RefreshBoardContents(nullptr);
                break;
            case msg_BecomeTarget:
                SwitchTarget(this);
                break;
            default:
                CPenListListener::ListenToMessage(inMessage, ioParam);
                break;
        }
    }
    // Handling the message may have unbound the page, so the renderer must not keep its own
    // pointer to it.
    if (mPenList == nullptr) mBoardImage.mPenList = nullptr;
}

void CBoardView::PenPositionAdded(CPenList& /*page*/) {
    // Printing is left out because the segment goes straight to the window.
    if (IsVisible() && !mPrinting) DrawNewSegment();
}

void CBoardView::FindCommandStatus(CommandT inCommand, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                                   Str255 outName) {
    const SAppCapabilities caps = PaneServices::Of(this).mCapabilities;
    switch (inCommand) {
        case cmd_ZoomTool:
            outEnabled = AllowZoomIn();
            outUsesMark = true;
            outMark = GetZoomState() == kZoomTool ? checkMark : noMark;
            break;
        case cmd_ZoomOut:
            outEnabled = AllowZoomOut();
            break;
        case cmd_FitToWindow:
            outEnabled = CanZoom();
            outUsesMark = true;
            outMark = GetZoomState() == kZoomFit ? checkMark : noMark;
            break;
        case cmd_ExportImage: {
            outEnabled = true;
            if (outName != nullptr) {
                LStr255 text(
                    CString(STRx_CommandTexts, mLiveBoard ? kExportLiveBoardText : kExportSnapshotText).GetString());
                // The name is a Pascal string: the extra byte is its length, so 12 characters copy
                // 13 bytes.
                std::memcpy(outName, static_cast<ConstStringPtr>(text), size_t(text.Length()) + 1);
            }
            break;
        }
        case cmd_SetBackdrop:
            outEnabled = caps.mBackdropSupport;
            break;
        case cmd_RemoveBackdrop:
            // The page is tested before its backdrop is asked for, as the view may have none.
            outEnabled = caps.mBackdropSupport && mPenList != nullptr && mPenList->GetBackdrop()->HoldsPicture();
            break;
        case cmd_SetPenWidth:
            outEnabled = true;
            break;
        case cmd_SetCustomPenColor:
            outEnabled = !caps.mProjectorSupport;
            break;
        case cmd_AddNotes:
            // The document test must stay ahead of SnapDoc, which is null without a document.
            outEnabled = !mLiveBoard && mOwnerDoc != nullptr && SnapDoc()->CanAddNotes();
            break;
        case cmd_ZoomIn:
            outEnabled = AllowZoomIn();
            break;
        default:
            CDrawBoardView::FindCommandStatus(inCommand, outEnabled, outUsesMark, outMark, outName);
            break;
    }
}

void CBoardView::PostPageAction(LAction* action) {
    if (action != nullptr) LUndoer::PostActionFrom(this, action);
}

// Repeats the zoom limits of FindCommandStatus, so a command sent without asking for its status is
// held to them too. A command refused by its conditions still returns true, as handled, and does
// not reach the base class.
bool CBoardView::ObeyCommand(CommandT inCommand, void* ioParam) {
    const SAppCapabilities caps = PaneServices::Of(this).mCapabilities;
    switch (inCommand) {
        case msg_TabSelect:
            // Here the result is an answer, whether the view can become the target, and not a sign
            // that a command was carried out.
            return mWantsTarget && IsEnabled();
        case cmd_ZoomTool:
            if (AllowZoomIn()) SetZoomState(kZoomTool);
            return true;
        case cmd_ZoomOut:
            if (AllowZoomOut()) {
                // The free state comes first, so that a fitted view stops being fitted before its
                // image changes size. Zooming out does not exactly undo zooming in: a width of 800
                // becomes 1200 and then 900.
                SetZoomState(kZoomFree);
                Zoom(0.75);
            }
            return true;
        case cmd_FitToWindow:
            if (CanZoom() && !mFitToWindow) {
                SetZoomState(kZoomFit);
                FitToWindow();
            }
            return true;
        case cmd_ZoomIn:
            if (AllowZoomIn()) {
                SetZoomState(kZoomFree);
                Zoom(1.5);
            }
            return true;
        case cmd_ExportImage:
            if (ASnapExport* exporter = PaneServices::Of(this).mExport) exporter->ExportImage(this, mPenList);
            return true;
        case cmd_SetBackdrop: {
            ASnapExport* exporter = PaneServices::Of(this).mExport;
            PicHandle picture = nullptr;
            // The import comes after the other tests, so it does not run when no page or document
            // could take its picture.
            if (caps.mBackdropSupport && exporter != nullptr && mPenList != nullptr && mOwnerDoc != nullptr &&
                exporter->ImportImage(this, &picture) && picture != nullptr) {
                CPicRef backdrop(new CPicHandle(picture, true, true, false));
                PostPageAction(SnapDoc()->MakeChangeBackdropAction(mPenList, backdrop));
            }
            return true;
        }
        case cmd_RemoveBackdrop:
            if (caps.mBackdropSupport && mPenList != nullptr && mOwnerDoc != nullptr)
                PostPageAction(SnapDoc()->MakeChangeBackdropAction(mPenList, CPicRef()));
            return true;
        case cmd_SetPenWidth:
            if (mPenList != nullptr && mOwnerDoc != nullptr) {
                // The dialog works on a copy, and the old width stays untouched because the action
                // needs both values.
                const double old = mPenList->GetMetrics().mPenSize;
                double width = old;
                if (CPenWidthDialog::HandleDialog(mOwnerDoc->GetCommander(), &width))
                    PostPageAction(mOwnerDoc->MakeSetPenWidthAction(mPenList, old, width));
            }
            return true;
        case cmd_SetCustomPenColor:
            if (mPenList != nullptr && mOwnerDoc != nullptr) {
                const RGBColor old = mPenList->GetCustomPenColor();
                RGBColor colour = old;
                if (CPenColorDialog::HandleDialog(mOwnerDoc->GetCommander(), &colour))
                    PostPageAction(mOwnerDoc->MakeSetCustomPenColorAction(mPenList, old, colour));
            }
            return true;
        case cmd_AddNotes:
            if (mPenList != nullptr && !mLiveBoard && mOwnerDoc != nullptr && SnapDoc()->CanAddNotes())
                PostPageAction(SnapDoc()->MakeAddNotesAction(mPenList));
            return true;
        default:
            return CDrawBoardView::ObeyCommand(inCommand, ioParam);
    }
}
