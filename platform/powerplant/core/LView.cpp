/*
 * Keeps a view's ordered list of sub-panes and passes drawing, clicks, states and geometry changes
 * down it. The frame and the image each have a location in port coordinates, and the port origin,
 * which gives local coordinates, is derived from both. Scrolling shifts the image and the
 * sub-panes under a fixed frame, while moving the frame carries them along; either way the origin
 * is recomputed before the sub-panes are told. List order is drawing order, so hit tests run from
 * the end. A view deletes the sub-panes still in it when it dies.
 */
#include "LView.h"

#include <algorithm>
#include <cstdlib>

LView* LView::sDefaultView = nullptr;

namespace {
bool Fits16(SInt32 inValue) { return inValue >= -32768 && inValue <= 32767; }
}  // namespace

LView::LView() { CalcPortOrigin(); }

LView::LView(const SPaneInfo& inPaneInfo, const SViewInfo& inViewInfo) : LPane(inPaneInfo) { InitView(inViewInfo); }

void LView::InitView(const SViewInfo& inViewInfo) {
    mImageSize = inViewInfo.imageSize;
    mScrollUnit = inViewInfo.scrollUnit;
    mReconcileOverhang = inViewInfo.reconcileOverhang;
    // A frame at 100 scrolled by 30 has its image at 70. The frame location must be set by now,
    // and the origin comes last because it needs both.
    mImageLocation = {mFrameLocation.h - inViewInfo.scrollPos.h, mFrameLocation.v - inViewInfo.scrollPos.v};
    CalcPortOrigin();
}

LView::~LView() {
    // Panes read from a resource may ask for the default view, so it must not outlive the object.
    if (sDefaultView == this) {
        sDefaultView = nullptr;
    }
    // Done here, while the list still exists: each sub-pane leaves its super view as it is
    // destroyed.
    DeleteAllSubPanes();
}

void LView::AddSubPane(LPane* inSub) {
    // PutInside took the pane out of the view that held it, so it is in no list: a view of
    // thousands of panes is built in linear time.
    mSubPanes.push_back(inSub);
}

void LView::RemoveSubPane(LPane* inSub) {
    // Sought from the end, where panes deleted last first (as DeleteAllSubPanes does) stand.
    const auto it = std::find(mSubPanes.rbegin(), mSubPanes.rend(), inSub);
    if (it != mSubPanes.rend()) {
        // A reverse iterator's base is one past its element, so the next one's base is the element
        // itself.
        mSubPanes.erase(std::next(it).base());
    }
    // A pane that already points to another super view keeps it.
    if (inSub->mSuperView == this) {
        inSub->mSuperView = nullptr;
    }
}

void LView::DeleteAllSubPanes() {
    while (!mSubPanes.empty()) {
        delete mSubPanes.back();  // each one leaves the list
    }
}

// Depth first, this view before its sub-panes; of several panes with one ID the first met wins.
LPane* LView::FindPaneByID(PaneIDT inID) {
    if (inID == mPaneID) {
        return this;
    }
    for (LPane* sub : mSubPanes) {
        if (LPane* found = sub->FindPaneByID(inID)) {
            return found;
        }
    }
    return nullptr;
}

LPane* LView::FindSubPaneHitBy(SInt32 inHorizPort, SInt32 inVertPort) const {
    // The last pane drawn lies on top, so it gets the first chance. Hidden panes are passed over,
    // disabled ones are not.
    for (auto it = mSubPanes.rbegin(); it != mSubPanes.rend(); ++it) {
        if ((*it)->IsVisible() && (*it)->PointIsInFrame(inHorizPort, inVertPort)) {
            return *it;
        }
    }
    return nullptr;
}

LPane* LView::FindDeepSubPaneContaining(SInt32 inHorizPort, SInt32 inVertPort) {
    LPane* hit = FindSubPaneHitBy(inHorizPort, inVertPort);
    if (auto* view = dynamic_cast<LView*>(hit)) {
        return view->FindDeepSubPaneContaining(inHorizPort, inVertPort);
    }
    // The point is not tested against this view's own frame, so a miss on all sub-panes gives this
    // view.
    return hit != nullptr ? hit : this;
}

// ---- Image and scrolling ------------------------------------------------------

void LView::ResizeImageTo(SInt32 inWidth, SInt32 inHeight, Boolean inRefresh) {
    if (inWidth == mImageSize.width && inHeight == mImageSize.height) {
        return;
    }
    mImageSize = {inWidth, inHeight};
    if (inRefresh) {
        Refresh();
    }
    if (mSuperView != nullptr) {
        mSuperView->SubImageChanged(this);
    }
}

void LView::ResizeImageBy(SInt32 inWidthDelta, SInt32 inHeightDelta, Boolean inRefresh) {
    ResizeImageTo(mImageSize.width + inWidthDelta, mImageSize.height + inHeightDelta, inRefresh);
}

void LView::GetScrollPosition(SPoint32& outPosition) const {
    outPosition = {mFrameLocation.h - mImageLocation.h, mFrameLocation.v - mImageLocation.v};
}

void LView::ScrollImageTo(SInt32 inLeft, SInt32 inTop, Boolean inRefresh) {
    SPoint32 position;
    GetScrollPosition(position);
    ScrollImageBy(inLeft - position.h, inTop - position.v, inRefresh);
}

void LView::ScrollImageBy(SInt32 inLeftDelta, SInt32 inTopDelta, Boolean inRefresh) {
    if (inLeftDelta == 0 && inTopDelta == 0) {
        return;
    }
    // Scrolling right or down moves the image left or up, hence the subtraction.
    mImageLocation.h -= inLeftDelta;
    mImageLocation.v -= inTopDelta;
    CalcPortOrigin();
    // Walking a copy keeps the iterators valid if an override changes the list.
    const std::vector<LPane*> subs = mSubPanes;
    for (LPane* sub : subs) {
        sub->AdaptToSuperScroll(inLeftDelta, inTopDelta);
    }
    if (inRefresh) {
        ScrollRevealedPixels(inLeftDelta, inTopDelta);
    }
    if (mSuperView != nullptr) {
        mSuperView->SubImageChanged(this);
    }
}

void LView::ScrollRevealedPixels(SInt32 inLeftDelta, SInt32 inTopDelta) {
    Rect revealed;
    if (!IsVisible() || !CalcPortRevealedRect(revealed)) {
        return;
    }
    // A move of the whole frame or more leaves no pixel to keep.
    const SInt32 width = revealed.right - revealed.left;
    const SInt32 height = revealed.bottom - revealed.top;
    if (std::abs(inLeftDelta) >= width || std::abs(inTopDelta) >= height) {
        InvalPortRect(&revealed);
        return;
    }
    // The signs turn: a scroll of 30 to the right moves the pixels 30 to the left and uncovers a
    // strip at the right edge.
    ScrollPortPixels(revealed, SInt16(-inLeftDelta), SInt16(-inTopDelta));
}

SPoint32 LView::GetScrollLine() const {
    auto line = [](SInt32 unit) {
        unit = std::max<SInt32>(1, unit);
        // Rounds the minimum up to whole units: were it 40, a unit of 16 would give 48 and a unit
        // of 100 would give 100.
        return (kMinimumScrollLine + unit - 1) / unit * unit;
    };
    return SPoint32{line(mScrollUnit.h), line(mScrollUnit.v)};
}

bool LView::ScrollPinnedImageBy(SInt32 inLeftDelta, SInt32 inTopDelta, Boolean inRefresh) {
    SPoint32 position;
    GetScrollPosition(position);
    // Moving right or down stops where the image's far edge meets the frame's, moving left or
    // up at the image's origin; a position already beyond a limit never moves away from the image.
    auto pin = [](SInt32 pos, SInt32 delta, SInt32 frame, SInt32 image) {
        SInt32 target = pos + delta;
        if (delta > 0) {
            // With a frame of 100 and an image of 250 the limit is 150: from 120 a delta of 50
            // yields 30. From 180, already past it, the outer max yields 0 instead of jumping
            // back.
            target = std::max(std::min(target, image - frame), pos);
        } else if (delta < 0) {
            // The mirror case: from 20 a delta of -50 yields -20, and from -20 any further move up
            // or left yields 0.
            target = std::min(std::max(target, SInt32(0)), pos);
        }
        return target - pos;
    };
    const SInt32 dh = pin(position.h, inLeftDelta, mFrameSize.width, mImageSize.width);
    const SInt32 dv = pin(position.v, inTopDelta, mFrameSize.height, mImageSize.height);
    if (dh == 0 && dv == 0) {
        return false;
    }
    ScrollImageBy(dh, dv, inRefresh);
    return true;
}

// ---- Coordinates --------------------------------------------------------------

void LView::CalcPortOrigin() {
    // Local coordinates are image coordinates while the frame's local edges fit 16 bits;
    // else the frame's top-left is local (0, 0).
    auto axis = [](SInt32 imageLoc, SInt32 frameLoc, SInt32 frameLen) {
        const SInt32 origin = -imageLoc;
        // An image at -500 with a frame at 100, 200 long, gives origin 500 and local edges 600 and
        // 800, which fit. An image at -40000 does not, so the origin becomes -100 and port 100 is
        // local 0. Each axis chooses for itself.
        if (Fits16(origin) && Fits16(frameLoc + origin) && Fits16(frameLoc + frameLen + origin)) {
            return SInt16(origin);
        }
        return PinToSInt16(-frameLoc);
    };
    mPortOrigin.h = axis(mImageLocation.h, mFrameLocation.h, mFrameSize.width);
    mPortOrigin.v = axis(mImageLocation.v, mFrameLocation.v, mFrameSize.height);
}

void LView::ImageToLocalPoint(const SPoint32& inImagePt, Point& outLocalPt) const {
    // Image location and origin cancel out while local coordinates are image coordinates.
    // Otherwise, with the image at -40000 and origin -100, image point 40100 is local 0. Points
    // out of range are pinned, so they do not convert back.
    outLocalPt.h = PinToSInt16(inImagePt.h + mImageLocation.h + mPortOrigin.h);
    outLocalPt.v = PinToSInt16(inImagePt.v + mImageLocation.v + mPortOrigin.v);
}

void LView::LocalToImagePoint(const Point& inLocalPt, SPoint32& outImagePt) const {
    outImagePt.h = SInt32(inLocalPt.h) - mPortOrigin.h - mImageLocation.h;
    outImagePt.v = SInt32(inLocalPt.v) - mPortOrigin.v - mImageLocation.v;
}

bool LView::ImagePointIsInFrame(SInt32 inHorizImage, SInt32 inVertImage) const {
    return PointIsInFrame(inHorizImage + mImageLocation.h, inVertImage + mImageLocation.v);
}

// ---- Frames and states --------------------------------------------------------

void LView::FrameResized(SInt16 inWidthDelta, SInt16 inHeightDelta, Boolean inRefresh) {
    // The frame's length decides whether local coordinates fit, so a resize alone can change the
    // origin.
    CalcPortOrigin();
    const std::vector<LPane*> subs = mSubPanes;
    for (LPane* sub : subs) {
        sub->AdaptToSuperFrameSize(inWidthDelta, inHeightDelta, inRefresh);
    }
    if (mSuperView != nullptr) {
        mSuperView->SubImageChanged(this);
    }
}

void LView::FrameMoved(SInt32 inHorizDelta, SInt32 inVertDelta) {
    // Image and frame shift by the same amount, which keeps the scroll position. The frame
    // location must already hold its new value, since the origin is computed from it.
    mImageLocation.h += inHorizDelta;
    mImageLocation.v += inVertDelta;
    CalcPortOrigin();
    const std::vector<LPane*> subs = mSubPanes;
    for (LPane* sub : subs) {
        // A scroll is subtracted from locations, so a move of 10 is passed on as a scroll of -10.
        sub->AdaptToSuperScroll(-inHorizDelta, -inVertDelta);
    }
}

void LView::AdaptToSuperScroll(SInt32 inHorizScroll, SInt32 inVertScroll) {
    // The frame goes first, as the origin below depends on it as well as on the image.
    LPane::AdaptToSuperScroll(inHorizScroll, inVertScroll);
    mImageLocation.h -= inHorizScroll;
    mImageLocation.v -= inVertScroll;
    CalcPortOrigin();
    for (LPane* sub : mSubPanes) {
        sub->AdaptToSuperScroll(inHorizScroll, inVertScroll);
    }
}

void LView::AdaptToNewSurroundings() {
    CalcPortOrigin();
    const std::vector<LPane*> subs = mSubPanes;
    for (LPane* sub : subs) {
        sub->AdaptToNewSurroundings();
    }
}

void LView::PassStateToSubPanes(EPaneState inState, bool inOn) {
    const std::vector<LPane*> subs = mSubPanes;
    for (LPane* sub : subs) {
        // The Super calls leave a sub-pane's own setting alone, so one hidden by itself stays
        // hidden when this view is shown.
        switch (inState) {
            case EPaneState::Visible:
                inOn ? sub->SuperShow() : sub->SuperHide();
                break;
            case EPaneState::Enabled:
                inOn ? sub->SuperEnable() : sub->SuperDisable();
                break;
            case EPaneState::Active:
                inOn ? sub->SuperActivate() : sub->SuperDeactivate();
                break;
        }
    }
}

// ---- Drawing and mouse ----------------------------------------------------------

void LView::Draw(RgnHandle inSuperDrawRgn) {
    Rect frame;
    if (!IsVisible()) {
        return;
    }
    CalcPortFrameRect(frame);
    // A frame outside the region skips the whole subtree.
    if (inSuperDrawRgn != nullptr && !::RectInRgn(&frame, inSuperDrawRgn)) {
        return;
    }
    // The view's own content comes first, so that sub-panes draw over it. They take the same
    // region unchanged, since it is in port coordinates at every depth.
    LPane::Draw(inSuperDrawRgn);
    const std::vector<LPane*> subs = mSubPanes;
    for (LPane* sub : subs) {
        sub->Draw(inSuperDrawRgn);
    }
}

void LView::Click(SMouseDownEvent& inMouseDown) {
    // The topmost visible sub-pane under the point takes the click whole; the view handles it only
    // when none is hit.
    if (LPane* sub = FindSubPaneHitBy(inMouseDown.wherePort.h, inMouseDown.wherePort.v)) {
        sub->Click(inMouseDown);
    } else {
        LPane::Click(inMouseDown);
    }
}

void LView::AdjustMouse(Point inPortPt, const EventRecord& inMacEvent, RgnHandle outMouseRgn) {
    // The same search as in Click, so the pointer is adjusted by the pane that a click there would
    // reach.
    if (LPane* sub = FindSubPaneHitBy(inPortPt.h, inPortPt.v)) {
        sub->AdjustMouse(inPortPt, inMacEvent, outMouseRgn);
    } else {
        LPane::AdjustMouse(inPortPt, inMacEvent, outMouseRgn);
    }
}
