/*
 * Lays out and paints a board-shaped image area together with its button strip. A change of
 * surroundings reaches AdaptSelf, which either refits the image or only recentres it. GetFrames is
 * the shared source of geometry: drawing and point conversion take their rectangles from it, and
 * ResizeToFitFrame has to allow for the same strip size that GetFrames later cuts off. Subclasses
 * steer the result through the virtual ShowingButtons, GetButtonStrip, BlackAround and
 * CoversImage.
 */
#include "CDrawBoardView.h"

#include <algorithm>

#include "QDGuards.h"

namespace {

constexpr RGBColor sGray{0xC000, 0xC000, 0xC000};
constexpr RGBColor sLightGray{0xE000, 0xE000, 0xE000};
constexpr RGBColor sLightRed{0xFFFF, 0xC000, 0xC000};
constexpr RGBColor sLightBlack{0x8000, 0x8000, 0x8000};
constexpr RGBColor sLightGreen{0xC000, 0xFFFF, 0xC000};
constexpr RGBColor sLightBlue{0xC000, 0xC000, 0xFFFF};

// Orientations: 1-4 a narrow strip inside the image at the left or right
// edge, upper or lower half; 5 a strip left of the image; 6 a strip under it.
constexpr int kStripLeftOutside = 5;
constexpr int kStripBelow = 6;

}  // namespace

CDrawBoardView::CDrawBoardView(LStream* inStream) : CCommanderView(inStream) {}

CDrawBoardView::CDrawBoardView(const SPaneInfo& inPaneInfo, const SViewInfo& inViewInfo)
    : CCommanderView(inPaneInfo, inViewInfo) {}

void CDrawBoardView::AdaptToNewSurroundings() {
    CCommanderView::AdaptToNewSurroundings();
    AdaptSelf();
}

void CDrawBoardView::AdaptSelf() {
    if (mFitToWindow)
        FitToWindow();
    else
        CenterImageInFrame(false);
}

void CDrawBoardView::FitToWindow() {
    ResizeToFitFrame(true);
    CenterImageInFrame(false);
    Refresh();
}

// The fitted size includes a strip lying outside the page, so the width-to-height ratio is
// corrected for it. With aspect 1.5 and 5 buttons, a strip at the left gives 1.7 (170 by 100, 20
// of the width being strip) and one below gives 1.5 / 1.3 (150 by 130, 30 of the height being
// strip). Strips 1-4 lie over the page and leave the ratio alone.
bool CDrawBoardView::ResizeToFitFrame(bool doIt) {
    float a = float(mBoardMetrics.mAspect);
    if (ShowingButtons()) {
        const SButtonStrip strip = GetButtonStrip();
        const float n = float(strip.mCount);
        if (strip.mOrientation == kStripLeftOutside)
            a = a + 1.0f / n;
        else if (strip.mOrientation == kStripBelow)
            a = a / (a / n + 1.0f);
    }
    return ResizeImageToFitFrame(a, doIt, false);
}

bool CDrawBoardView::CanResizeToFitFrame() { return ResizeToFitFrame(false); }

// The count test also keeps ResizeToFitFrame and GetFrames from dividing by zero, so an override
// must not answer true for an empty strip.
bool CDrawBoardView::ShowingButtons() { return mShowButtons && GetButtonStrip().mCount != 0; }

bool CDrawBoardView::BlackAround() { return false; }

SButtonStrip CDrawBoardView::GetButtonStrip() { return mButtonStrip; }

void CDrawBoardView::SetButtonStrip(const SButtonStrip& strip) { mButtonStrip = strip; }

void CDrawBoardView::GetFrames(Rect& frame, Rect& image, Rect& visible, Rect& outline, Rect& buttons,
                               bool& blackMargin) {
    CalcLocalFrameRect(frame);
    SRect32 whole;
    GetImageRect(whole);
    ImageToLocalRect(whole, image);
    Rect seen;
    GetVisibleImageAsLocalRect(seen);
    if (!SectRect(&seen, &image, &visible)) visible = Rect{0, 0, 0, 0};
    // Only the left and top gaps are compared: with either above 9 pixels the view falls back to
    // the thin outline.
    blackMargin = BlackAround() && image.left - frame.left <= 9 && image.top - frame.top <= 9;
    // Taken before an outside strip is cut from the image, so the outline encloses page and strip
    // together.
    outline = image;
    InsetRect(&outline, -1, -1);
    buttons = Rect{0, 0, 0, 0};
    if (!ShowingButtons()) return;

    const SButtonStrip strip = GetButtonStrip();
    const int n = strip.mCount;
    const int h = image.bottom - image.top;
    const int w = image.right - image.left;
    buttons = image;
    switch (strip.mOrientation) {
        case 1:
        case 3:
        case 2:
        case 4:
            // Half a button's share of the height wide and half the image high, which makes the
            // cells about square: height 400 with 8 buttons gives a strip 25 by 200 with cells 25
            // high.
            if (strip.mOrientation == 1 || strip.mOrientation == 3)
                buttons.right = SInt16(buttons.left + (h / n) / 2);
            else
                buttons.left = SInt16(buttons.right - (h / n) / 2);
            if (strip.mOrientation <= 2)
                buttons.bottom = SInt16(buttons.bottom - (buttons.bottom - buttons.top) / 2);
            else
                buttons.top = SInt16(buttons.top + (buttons.bottom - buttons.top) / 2);
            break;
        case kStripLeftOutside:
            image.left = SInt16(image.left + h / n);
            buttons.right = image.left;
            visible.left = std::max(visible.left, image.left);
            break;
        case kStripBelow:
            image.bottom = SInt16(image.bottom - w / n);
            buttons.top = image.bottom;
            visible.bottom = std::min(visible.bottom, image.bottom);
            break;
        default:
            break;
    }
}

Rect CDrawBoardView::GetLocalImageFrame() {
    Rect frame, image, visible, outline, buttons;
    bool blackMargin = false;
    GetFrames(frame, image, visible, outline, buttons, blackMargin);
    return image;
}

Point CDrawBoardView::LocalToImageAreaPoint(Point inLocal) {
    const Rect image = GetLocalImageFrame();
    // Point holds v before h. Positions above or left of the page, an outside strip included, come
    // out negative.
    return Point{SInt16(inLocal.v - image.top), SInt16(inLocal.h - image.left)};
}

void CDrawBoardView::DrawSelf() {
    StClipRgnState clip;
    StColorPenState pen;
    Rect frame, image, visible, outline, buttons;
    bool blackMargin = false;
    GetFrames(frame, image, visible, outline, buttons, blackMargin);
    PenNormal();
    RGBForeColor(&QDColors::kBlack);
    if (blackMargin) {
        StNewRgn margin(frame);
        // The image has already lost an outside strip here, so that strip turns black too until
        // DrawButtons paints over it.
        DiffRgn(margin, StNewRgn(image), margin);
        PaintRgn(margin);
    } else {
        FrameRect(&outline);
    }
    RGBForeColor(&QDColors::kWhite);
    Rect underButtons;
    // When the image will be covered anyway, white goes only under a strip that overlaps the page;
    // strips 5 and 6 merely touch it, so SectRect finds nothing.
    if (!CoversImage(image))
        PaintRect(&visible);
    else if (SectRect(&visible, &buttons, &underButtons))
        PaintRect(&underButtons);
    if (ShowingButtons()) DrawButtons(buttons);
}

bool CDrawBoardView::CoversImage(const Rect&) { return false; }

// Draws a grey edge line first and takes that pixel off the caller's rectangle, then divides the
// rest into cells.
void CDrawBoardView::DrawButtons(Rect& strip) {
    const SButtonStrip shape = GetButtonStrip();
    const int n = shape.mCount;
    const int o = shape.mOrientation;
    if (n <= 0 || o < 1 || o > kStripBelow) return;
    const bool vertical = o != kStripBelow;

    PenNormal();
    RGBForeColor(&sGray);
    if (vertical) {
        MoveTo(SInt16(strip.right - 1), strip.top);
        LineTo(SInt16(strip.right - 1), SInt16(strip.bottom - 1));
        strip.right = SInt16(strip.right - 1);
    } else {
        MoveTo(strip.left, strip.top);
        LineTo(SInt16(strip.right - 1), strip.top);
        strip.top = SInt16(strip.top + 1);
    }

    const int start = vertical ? strip.top : strip.left;
    const float step = float(vertical ? strip.bottom - strip.top : strip.right - strip.left) / float(n);
    const int separator = step / 15.0f > 1.0f ? int(step / 15.0f) : 1;
    // With 10 buttons the pen colours fall on cells 3 to 6, otherwise they start at cell 7.
    const int firstPen = n == 10 ? 3 : 7;

    int cellStart = start;
    for (int i = 0; i < n; ++i) {
        // Measured from the start each time so that rounding does not add up: 100 pixels for 8
        // buttons end at 13, 25, 38, 50 and so on to exactly 100.
        const int cellEnd = start + int(float(i + 1) * step + 0.5f);
        Rect cell = strip;
        if (i > 0) {
            Rect bar = strip;
            if (vertical) {
                bar.top = SInt16(cellStart);
                bar.bottom = SInt16(cellStart + separator);
            } else {
                bar.left = SInt16(cellStart);
                bar.right = SInt16(cellStart + separator);
            }
            RGBForeColor(&QDColors::kWhite);
            PaintRect(&bar);
            cellStart += separator;
        }
        if (vertical) {
            cell.top = SInt16(cellStart);
            cell.bottom = SInt16(cellEnd);
        } else {
            cell.left = SInt16(cellStart);
            cell.right = SInt16(cellEnd);
        }
        const RGBColor* colour = &sLightGray;
        // The pen test comes before the last-button test, so with 11 buttons the last cell is
        // light blue, while with 12 it is grey.
        if (i == 0)
            colour = &sGray;
        else if (i >= firstPen && i < firstPen + 4 && n >= 8) {
            static constexpr const RGBColor* kPens[] = {&sLightRed, &sLightBlack, &sLightGreen, &sLightBlue};
            colour = kPens[i - firstPen];
        } else if (i == n - 1)
            colour = &sGray;
        RGBForeColor(colour);
        PaintRect(&cell);
        cellStart = cellEnd;
    }
    RGBForeColor(&QDColors::kBlack);
}
