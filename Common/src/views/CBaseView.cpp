/*
 * Adds coordinate conversions, scrolling and lookups to a view. Rectangles are converted by their
 * two corners, and the visible part of the image is the frame taken to image coordinates and
 * clipped. Centring a point and showing a sub-pane both reduce to ScrollImageRectIntoFrame, which
 * works out one move and hands it to ScrollPinnedImageBy. Two public flags tell others whether a
 * refresh awaits drawing and whether a panel is being printed.
 */
#include "CBaseView.h"

#include <cstdio>

#include "CErr.h"

CBaseView::CBaseView(const SPaneInfo& inPaneInfo, const SViewInfo& inViewInfo) : LView(inPaneInfo, inViewInfo) {}

CBaseView::CBaseView(LStream* inStream) : LView(inStream) {}

CBaseView* CBaseView::CreateBaseViewStream(LStream* inStream) { return new CBaseView(inStream); }

void CBaseView::Refresh() {
    mRefreshPending = true;
    LView::Refresh();
}

void CBaseView::UpdatePort() { LPane::UpdatePort(); }

void CBaseView::Draw(RgnHandle inSuperDrawRgn) {
    // Cleared first, so a Refresh made while drawing stays pending.
    mRefreshPending = false;
    LView::Draw(inSuperDrawRgn);
}

void CBaseView::PrintPanelSelf(const PanelSpec& inPanel) {
    mPrinting = true;
    // The destructor clears the flag even when the inherited printing throws.
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{mPrinting};
    LView::PrintPanelSelf(inPanel);
}

// ---- Conversions ----------------------------------------------------------------

void CBaseView::GetImageRect(SRect32& outRect) const { outRect = {0, 0, mImageSize.width, mImageSize.height}; }

void CBaseView::ImageToLocalRect(SRect32& inImage, Rect& outLocal) const {
    Point topLeft, botRight;
    ImageToLocalPoint(SPoint32{inImage.left, inImage.top}, topLeft);
    ImageToLocalPoint(SPoint32{inImage.right, inImage.bottom}, botRight);
    outLocal = {topLeft.v, topLeft.h, botRight.v, botRight.h};
}

void CBaseView::LocalToImageRect(Rect& inLocal, SRect32& outImage) const {
    SPoint32 topLeft, botRight;
    LocalToImagePoint(Point{inLocal.top, inLocal.left}, topLeft);
    LocalToImagePoint(Point{inLocal.bottom, inLocal.right}, botRight);
    outImage = {topLeft.h, topLeft.v, botRight.h, botRight.v};
}

void CBaseView::PortToImageRect(Rect& inPort, SRect32& outImage) const {
    Point topLeft{inPort.top, inPort.left};
    Point botRight{inPort.bottom, inPort.right};
    PortToLocalPoint(topLeft);
    PortToLocalPoint(botRight);
    Rect local{topLeft.v, topLeft.h, botRight.v, botRight.h};
    LocalToImageRect(local, outImage);
}

void CBaseView::GetVisibleImageRect(SRect32& outRect) const {
    Rect frame;
    CalcLocalFrameRect(frame);
    LocalToImageRect(frame, outRect);
    if (outRect.top < 0) outRect.top = 0;
    if (outRect.left < 0) outRect.left = 0;
    if (outRect.bottom > mImageSize.height) outRect.bottom = mImageSize.height;
    if (outRect.right > mImageSize.width) outRect.right = mImageSize.width;
}

void CBaseView::GetVisibleImageAsLocalRect(Rect& outRect) const {
    SRect32 visible;
    GetVisibleImageRect(visible);
    ImageToLocalRect(visible, outRect);
}

// ---- Refreshing, scrolling and fitting ----------------------------------------------

void CBaseView::RefreshView() {
    if (!IsVisible()) {
        return;
    }
    Rect local;
    GetVisibleImageAsLocalRect(local);
    InvalLocalRect(&local);
}

// Finds the largest size of the given width-to-height ratio that fits, and returns whether it
// differs from the present image size, even when inDoResize is false. A 200 by 100 frame with
// ratio 1.0 and scroll units of 1 gives 100 by 100.
bool CBaseView::ResizeImageToFitFrame(double inAspect, bool inDoResize, bool inRefresh) {
    SInt16 w = mFrameSize.width;
    SInt16 h = mFrameSize.height;
    if (mScrollUnit.h > 1 && mScrollUnit.v > 1) {
        // A margin of one scroll unit on every side.
        w = SInt16(w - 2 * mScrollUnit.h);
        h = SInt16(h - 2 * mScrollUnit.v);
    }
    SInt32 newW, newH;
    if (double(w) / double(h) > inAspect) {
        newH = h;
        newW = SInt32(h * inAspect + 0.5);
    } else {
        newW = w;
        newH = SInt32(w / inAspect + 0.5);
    }
    if (newW == mImageSize.width && newH == mImageSize.height) {
        return false;
    }
    if (inDoResize) {
        ResizeImageTo(newW, newH, inRefresh);
    }
    return true;
}

bool CBaseView::CenterImageInFrame(bool inRefresh) {
    const SInt32 halfW = (SInt32(mFrameSize.width) - mImageSize.width) / 2;
    const SInt32 halfH = (SInt32(mFrameSize.height) - mImageSize.height) / 2;
    // Gives up only when the image is larger in both directions; otherwise a direction without
    // room keeps its scroll position.
    if (halfW < 0 && halfH < 0) {
        return false;
    }
    SPoint32 position;
    GetScrollPosition(position);
    if (halfW >= 0) {
        // A 300-pixel frame, a 100-pixel image and a unit of 16 give 100 / 16 = 6 units, so
        // position -96: negative, because the image starts inside the frame. The unit must not be
        // 0.
        position.h = -(halfW / mScrollUnit.h) * mScrollUnit.h;  // a whole number of scroll units
    }
    if (halfH >= 0) {
        position.v = -(halfH / mScrollUnit.v) * mScrollUnit.v;
    }
    ScrollImageTo(position.h, position.v, inRefresh);
    return true;
}

bool CBaseView::CenterImagePoint(SPoint32& inPoint, bool inRefresh) {
    Rect frame;
    CalcLocalFrameRect(frame);
    const SInt32 w = frame.right - frame.left;
    const SInt32 h = frame.bottom - frame.top;
    // A rectangle of the frame's size around the point, so bringing it into view centres the point
    // as far as the pinned scroll allows. Halving rounds down, so it never exceeds the frame.
    SRect32 r{inPoint.h - w / 2, inPoint.v - h / 2, inPoint.h + w / 2, inPoint.v + h / 2};
    return ScrollImageRectIntoFrame(r, inRefresh);
}

bool CBaseView::ScrollImageRectIntoFrame(SRect32& inRect, bool inRefresh) {
    if (ImagePointIsInFrame(inRect.left, inRect.top) && ImagePointIsInFrame(inRect.right, inRect.bottom)) {
        return true;
    }
    Rect frame;
    CalcLocalFrameRect(frame);
    SPoint32 fTopLeft, fBotRight;
    LocalToImagePoint(Point{frame.top, frame.left}, fTopLeft);
    LocalToImagePoint(Point{frame.bottom, frame.right}, fBotRight);
    // The least move that shows the far edge; the near edge wins when the rectangle is larger.
    SInt32 dx = inRect.right > fBotRight.h ? inRect.right - fBotRight.h : 0;
    // With 0 to 100 showing, a rectangle from 150 to 180 moves by 80; one from 150 to 300 would
    // move by 200 and lose its left edge, so 150 is used.
    if (inRect.left - dx < fTopLeft.h) {
        dx = inRect.left - fTopLeft.h;
    }
    SInt32 dy = inRect.bottom > fBotRight.v ? inRect.bottom - fBotRight.v : 0;
    if (inRect.top - dy < fTopLeft.v) {
        dy = inRect.top - fTopLeft.v;
    }
    return ScrollPinnedImageBy(dx, dy, inRefresh);
}

bool CBaseView::ScrollSubpaneIntoFrame(LPane* inSub, bool inRefresh) {
    Rect port;
    inSub->CalcPortFrameRect(port);
    SRect32 image;
    PortToImageRect(port, image);
    return ScrollImageRectIntoFrame(image, inRefresh);
}

// ---- Lookups ------------------------------------------------------------------------

LPane* CBaseView::FindPaneByIDOrFail(PaneIDT inID) {
    LPane* pane = FindPaneByID(inID);
    if (pane == nullptr) {
        // Static: the error keeps a pointer to its text until it is shown.
        static char buf[80];
        const unsigned long id = static_cast<UInt32>(inID);
        std::snprintf(buf, sizeof buf, "bad pane id: '%c%c%c%c' (%d)", ostoc(id, 3), ostoc(id, 2), ostoc(id, 1),
                      ostoc(id, 0), int(inID));
        throw CErr(buf, 0);
    }
    return pane;
}

// An id that isn't found is ignored here, unlike in FindPaneByIDOrFail.
void CBaseView::RefreshPane(PaneIDT inID) {
    if (LPane* pane = FindPaneByID(inID)) {
        pane->Refresh();
    }
}

// Looks for the inner id only within the outer pane, so the same id elsewhere in the view doesn't
// matter; nullptr when either is missing.
LPane* CBaseView::FindSubPane(PaneIDT inOuter, PaneIDT inInner) {
    LPane* outer = FindPaneByID(inOuter);
    return outer != nullptr ? outer->FindPaneByID(inInner) : nullptr;
}

// For 0x5445524D, index 3 shifts by 24 bits and gives 0x54, 'T'; index 0 gives 0x4D, 'M'.
char ostoc(unsigned long inValue, short inIndex) { return static_cast<char>((inValue >> (8 * inIndex)) & 0xFF); }
