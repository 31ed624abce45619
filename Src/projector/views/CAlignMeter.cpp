/*
 * Draws a half-round gauge with a green band on a red arc, a needle for the difference between
 * mReference and mValue, and an optional number and caption. Initialize sets the range, band and
 * flags. CalcBounds turns a frame into the gauge, number, caption and outer rectangles, and Draw
 * runs it again on each call, so drawing follows the frame it is given and not an earlier layout.
 */
#include "CAlignMeter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "LStr255.h"
#include "QuickDraw.h"

namespace {

constexpr RGBColor kDarkGrey{0x4000, 0x4000, 0x4000};
constexpr RGBColor kRed{0xDDDD, 0, 0};
constexpr RGBColor kGreen{0, 0xAAAA, 0};

void Colour(const RGBColor& c) { RGBForeColor(&c); }

void Line(SInt16 h0, SInt16 v0, SInt16 h1, SInt16 v1) {
    MoveTo(h0, v0);
    LineTo(h1, v1);
}

void NumberFont(double scale) {
    TextFont(applFont);
    TextSize(SInt16(std::max(1.0, 55 * scale)));
}

// The caption keeps one size whatever the gauge's, so that a meter laid out again in its own outer
// rectangle comes out the same.
constexpr SInt16 kCaptionSize = 11;

void CaptionFont() {
    TextFont(applFont);
    TextSize(kCaptionSize);
}

}  // namespace

// maximum must lie above minimum, since Draw divides by their difference and clamps between them.
void CAlignMeter::Initialize(SInt16 minimum, SInt16 maximum, SInt16 bandLow, SInt16 bandHigh, SInt16 item,
                             UInt16 flags) {
    mMinimum = minimum;
    mMaximum = maximum;
    mBandLow = bandLow;
    mBandHigh = bandHigh;
    mItem = item;
    mFlags = flags;
}

// frame comes in as the space available and goes out as the outer rectangle in use. Direction 1
// puts the number below, 0 lets the frame's shape decide, and other values put it beside the
// gauge.
void CAlignMeter::CalcBounds(Rect& frame, int direction) {
    SInt16 captionHeight = 0;
    if (!mCaption.empty()) {
        CaptionFont();
        FontInfo info;
        GetFontInfo(&info);
        captionHeight = SInt16(info.ascent + info.descent + 4);
    }
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top - captionHeight;
    const bool below = direction == 1 || (direction == 0 && height >= width);
    Rect square;
    if (below) {
        square = Rect{frame.top, frame.left, SInt16(frame.top + width), frame.right};
    } else {
        // Only the upper half of the square shows, so a free height of 100 gives a square of 200.
        const int side = 2 * height;
        const SInt16 left = (mFlags & kNumberLeft) ? SInt16(frame.right - side) : frame.left;
        square = Rect{frame.top, left, SInt16(frame.top + side), SInt16(left + side)};
    }
    mOuter = Rect{square.top, square.left, SInt16(square.top + (square.bottom - square.top) / 2), square.right};
    mGauge = square;
    InsetRect(&mGauge, 4, 4);
    const double s = Scale();
    const SInt16 centre = SInt16(mGauge.top + (mGauge.bottom - mGauge.top) / 2);
    mNumber = Rect{};
    if (mFlags & kShowNumber) {
        NumberFont(s);
        FontInfo info;
        GetFontInfo(&info);
        if (below) {
            mNumber =
                Rect{SInt16(centre + 3), mGauge.left, SInt16(centre + 3 + info.ascent + info.descent), mGauge.right};
            mOuter.bottom = SInt16(mNumber.bottom + info.leading);
        } else {
            const SInt16 textWidth = StringWidth(LStr255("-99"));
            const SInt16 gap = SInt16(5 * s);
            if (mFlags & kNumberLeft) {
                mNumber = Rect{mGauge.top, SInt16(mGauge.left - gap - textWidth), centre, SInt16(mGauge.left - gap)};
                mOuter.left = SInt16(mNumber.left - 3);
            } else {
                mNumber = Rect{mGauge.top, SInt16(mGauge.right + gap), centre, SInt16(mGauge.right + gap + textWidth)};
                mOuter.right = SInt16(mNumber.right + 3);
            }
        }
    }
    mCaptionRect = Rect{mOuter.bottom, mOuter.left, SInt16(mOuter.bottom + captionHeight), mOuter.right};
    mOuter.bottom = mCaptionRect.bottom;
    frame = mOuter;
}

void CAlignMeter::Draw(Rect frame, bool framed) {
    CalcBounds(frame, 0);
    PenNormal();
    Colour(QDColors::kBlack);
    // Only the needle is limited to the range; the number shows the full difference, with the
    // opposite sign. With a range of -45 to 45, reference 0 and value 60, the needle stops at -45
    // and the number reads 60.
    const SInt16 p = std::clamp<SInt16>(SInt16(mReference - mValue), mMinimum, mMaximum);
    Rect outer = mOuter;
    EraseRect(&outer);
    if (framed) {
        FrameRect(&outer);
        InsetRect(&outer, 1, 1);
    }
    Colour(kDarkGrey);
    Line(outer.left, SInt16(outer.bottom - 1), outer.left, outer.top);
    Line(outer.left, outer.top, SInt16(outer.right - 1), outer.top);
    Colour(QDColors::kWhite);
    Line(SInt16(outer.right - 1), outer.top, SInt16(outer.right - 1), SInt16(outer.bottom - 1));
    Line(SInt16(outer.right - 1), SInt16(outer.bottom - 1), outer.left, SInt16(outer.bottom - 1));

    const double s = Scale();
    Rect dial = mGauge;
    OffsetRect(&dial, 0, -2);
    // Black arcs of width w lie under coloured ones two pixels thinner and inset by one, which
    // leaves a black outline. A scale of 1 gives 15 and 13; 0.2 would give 3, so 5 and 3 are used.
    SInt16 w = SInt16(15 * s);
    SInt16 thin = SInt16(w - 2);
    if (w < 5) {
        w = 5;
        thin = 3;
    }
    const double k = 180.0 / (mMaximum - mMinimum);
    Rect inner = dial;
    InsetRect(&inner, 1, 1);
    PenSize(w, w);
    Colour(QDColors::kBlack);
    FrameArc(&dial, -90, 180);
    PenSize(thin, thin);
    Colour(kRed);
    FrameArc(&inner, -88, 176);
    // For a range of -45 to 45, k is 2: a band from -5 to 5 starts at -10 degrees and spans 20,
    // its green part starting at -8 and spanning 16.
    const SInt16 bandStart = SInt16(mBandLow * k);
    const SInt16 bandArc = SInt16((mBandHigh - mBandLow) * k);
    PenSize(w, w);
    Colour(QDColors::kBlack);
    FrameArc(&dial, bandStart, bandArc);
    PenSize(thin, thin);
    Colour(kGreen);
    FrameArc(&inner, SInt16(bandStart + 2), SInt16(bandArc - 4));
    Rect hole = dial;
    InsetRect(&hole, w, w);
    // Clears the inside of the ring, so it must come before the needle.
    EraseArc(&hole, -90, 180);

    PenNormal();
    Colour(QDColors::kBlack);
    const SInt16 n = std::max<SInt16>(2, SInt16(5 * s));
    const SInt16 gaugeHeight = SInt16(mGauge.bottom - mGauge.top);
    const SInt16 h0 = SInt16(mGauge.left + (mGauge.right - mGauge.left) / 2 - 2);
    const SInt16 v0 = SInt16(mGauge.top + gaugeHeight / 2 - n);
    if (!HasValue()) {
        TextSize(SInt16(std::max(1.0, gaugeHeight / 2 - 15 * s)));
        MoveTo(h0, v0);
        DrawString(LStr255("?"));
    } else {
        const double length = gaugeHeight / 2 - 2 * n;
        // Angles here grow clockwise from the right, so 270 degrees points straight up; 57.29
        // converts degrees to radians. With k at 2, p = 10 gives 290 degrees, which leans right.
        const double a = (p * k + 270) / 57.29;
        PenSize(n, n);
        Line(h0, v0, SInt16(h0 + int(length * std::cos(a))), SInt16(v0 + int(length * std::sin(a))));
        PenNormal();
    }

    if (mFlags & kShowNumber) {
        char text[16] = "?";
        if (HasValue()) std::snprintf(text, sizeof text, "%d", int(mValue) - int(mReference));
        NumberFont(s);
        const LStr255 shown(text);
        const SInt16 across = StringWidth(shown);
        MoveTo(SInt16(mNumber.left + (mNumber.right - mNumber.left - across) / 2), SInt16(mNumber.bottom - 3));
        DrawString(shown);
    }

    if (!mCaption.empty()) {
        CaptionFont();
        FontInfo info;
        GetFontInfo(&info);
        const LStr255 caption(mCaption.c_str());
        const SInt16 across = StringWidth(caption);
        // The baseline stands above the strip's bottom by the descent and 2 pixels, keeping
        // descenders inside.
        MoveTo(SInt16(mCaptionRect.left + (mCaptionRect.right - mCaptionRect.left - across) / 2),
               SInt16(mCaptionRect.bottom - 2 - info.descent));
        DrawString(caption);
    }
}
