/*
 * Draws a round target with a cross or a question mark and moves it between preset spots of its
 * superview. Placement works with offsets in the superview's frame, while the cross hair's centre
 * is read and set in global coordinates through the window. mIgnoreClip affects both drawing and
 * refreshing: DrawSelf then replaces the clip region instead of narrowing it, and RefreshTarget
 * invalidates the pane's full port rectangle to match.
 */
#include "CCalibrationPane.h"

#include "LStream.h"
#include "LView.h"
#include "LWindow.h"
#include "QDGuards.h"
#include "QuickDraw.h"

CCalibrationPane::CCalibrationPane(LStream* inStream) : LPane(inStream) {
    *inStream >> mFill >> mQuestionMode >> mSeeThrough >> mIgnoreClip;
}

// Computes the pane's top left corner: 0 to 3 are the corners, 4 to 7 the middles of the edges, 8
// and 9 lie an eighth in from the lower left and upper right. In an 800 by 600 superview, a 40 by
// 40 pane at 8 gets x = 100 - 20 = 80 and y = 600 - 75 - 20 = 505.
void CCalibrationPane::SetCalPosition(int inPosition) {
    LView* super = GetSuperView();
    if (super == nullptr || inPosition < 0 || inPosition > 9) {
        if (mIgnoreClip) {
            RefreshTarget();
            RefreshTarget();
        }
        return;
    }
    SDimension16 outer, own;
    super->GetFrameSize(outer);
    GetFrameSize(own);
    const SInt32 W = outer.width, H = outer.height, w = own.width, h = own.height;
    SInt32 x = 0, y = 0;
    switch (inPosition) {
        case 0:
            break;
        case 1:
            y = H - h;
            break;
        case 2:
            x = W - w;
            break;
        case 3:
            x = W - w;
            y = H - h;
            break;
        case 4:
            // Puts the centre 2 pixels inside the edge, so nearly half the pane hangs outside the
            // superview: a width of 40 gives x = -18.
            x = 2 - w / 2;
            y = (H - h) / 2;
            break;
        case 5:
            x = (W - w) / 2;
            y = 2 - h / 2;
            break;
        case 6:
            x = W - w / 2 - 2;
            y = (H - h) / 2;
            break;
        case 7:
            x = (W - w) / 2;
            y = H - h / 2 - 2;
            break;
        case 8:
            x = W / 8 - w / 2;
            y = H - H / 8 - h / 2;
            break;
        default:
            x = W - W / 8 - w / 2;
            y = H / 8 - h / 2;
            break;
    }
    if (mIgnoreClip) {
        // RefreshTarget works from the current frame, so one call covers the old place and one the
        // new. The move itself is therefore told not to refresh.
        RefreshTarget();
        PlaceInSuperFrameAt(x, y, false);
        RefreshTarget();
    } else {
        PlaceInSuperFrameAt(x, y, true);
    }
}

void CCalibrationPane::SetQuestionMode(bool inOn) {
    if (mQuestionMode == inOn) return;
    mQuestionMode = inOn;
    Refresh();
}

void CCalibrationPane::SetFill(bool inOn) {
    if (mFill == inOn) return;
    mFill = inOn;
    Refresh();
}

void CCalibrationPane::SetSeeThrough(bool inOn) {
    if (mSeeThrough == inOn) return;
    mSeeThrough = inOn;
    Refresh();
}

void CCalibrationPane::SetIgnoreClip(bool inOn) {
    if (mIgnoreClip == inOn) return;
    mIgnoreClip = inOn;
    Refresh();
}

// Climbs to the topmost view; the result is null when that is not an LWindow, which callers have
// to test.
LWindow* CCalibrationPane::FindWindow() const {
    const LPane* root = this;
    while (root->GetSuperView() != nullptr) root = root->GetSuperView();
    return dynamic_cast<LWindow*>(const_cast<LPane*>(root));
}

Point CCalibrationPane::GetCrossHairPosition() const {
    Rect frame;
    CalcPortFrameRect(frame);
    Point centre{SInt16(frame.top + (frame.bottom - frame.top) / 2),
                 SInt16(frame.left + (frame.right - frame.left) / 2)};
    if (LWindow* window = FindWindow()) window->PortToGlobalPoint(centre);
    return centre;
}

// Moves by the difference between the wanted and the present centre, so inGlobal must use the same
// coordinates as GetCrossHairPosition.
void CCalibrationPane::SetCrossHairPosition(Point inGlobal) {
    const Point now = GetCrossHairPosition();
    MoveBy(inGlobal.h - now.h, inGlobal.v - now.v, true);
}

// inPoint is where the centre goes, in the superview's frame. Only the width and height of the
// port rectangle are used, so its origin does not matter.
void CCalibrationPane::SetPositionInParent(Point inPoint) {
    Rect frame;
    CalcPortFrameRect(frame);
    PlaceInSuperFrameAt(inPoint.h - (frame.right - frame.left) / 2, inPoint.v - (frame.bottom - frame.top) / 2, true);
}

bool CCalibrationPane::IsMiniPane() const {
    Rect frame;
    CalcLocalFrameRect(frame);
    return frame.right - frame.left < kMiniWidth;
}

// When clipping is ignored, the circle may reach past the superview, so the whole port rectangle
// is invalidated rather than left to Refresh.
void CCalibrationPane::RefreshTarget() {
    if (!mIgnoreClip) {
        Refresh();
        return;
    }
    Rect frame;
    CalcPortFrameRect(frame);
    InvalPortRect(&frame);
}

void CCalibrationPane::Show() {
    RefreshTarget();
    LPane::Show();
}

void CCalibrationPane::Hide() {
    RefreshTarget();
    LPane::Hide();
}

void CCalibrationPane::DrawSelf() {
    // These guards restore text, clip and pen state on leaving, including the early return in
    // question mode.
    StTextState text;
    StClipRgnState clip;
    StColorPenState pen;
    Rect frame;
    CalcLocalFrameRect(frame);
    StNewRgn circle;
    // Between OpenRgn and CloseRgn, FrameOval draws nothing; its outline becomes the region that
    // clips all the drawing below.
    OpenRgn();
    FrameOval(&frame);
    CloseRgn(circle);
    if (mIgnoreClip) {
        SetClip(circle);
    } else {
        StNewRgn current;
        GetClip(current);
        SectRgn(current, circle, current);
        SetClip(current);
    }
    RGBForeColor(&QDColors::kBlue);
    const SInt16 width = SInt16(frame.right - frame.left);
    const SInt16 height = SInt16(frame.bottom - frame.top);
    if (mQuestionMode) {
        FrameOval(&frame);
        TextFont(0);
        TextSize(12);
        FontInfo info;
        GetFontInfo(&info);
        const unsigned char question[] = {1, '?'};
        RGBForeColor(&QDColors::kBlack);
        // MoveTo sets the baseline, so the ascent is added to the top margin: height 40 and ascent
        // 12 give 12 + 14 = 26 below the top.
        MoveTo(SInt16(frame.left + (width - StringWidth(question)) / 2),
               SInt16(frame.top + info.ascent + (height - info.ascent) / 2));
        DrawString(question);
        return;
    }
    if (mFill) {
        PaintOval(&frame);
    } else {
        FrameOval(&frame);
    }
    const SInt16 p = IsMiniPane() ? 1 : 3;
    PenSize(p, p);
    RGBForeColor(&QDColors::kRed);
    // The pen hangs right of and below its position, so its size is taken off before halving:
    // width 41 with a pen of 3 starts at 19 and covers 19 to 21, the exact middle. The lines run
    // to the frame's edges, and the clip trims them to the circle.
    const SInt16 h = SInt16(frame.left + (width - p) / 2);
    const SInt16 v = SInt16(frame.top + (height - p) / 2);
    MoveTo(h, frame.top);
    LineTo(h, frame.bottom);
    MoveTo(frame.left, v);
    LineTo(frame.right, v);
}
