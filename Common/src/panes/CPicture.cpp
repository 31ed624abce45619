/*
 * Draws the picture into a target rectangle, either the pane's frame or the picture's own size at
 * the image origin, and then veils it if the pane is disabled or inactive.
 */
#include "CPicture.h"

#include "StQtPortPainter.h"

Rect CPicture::GetTruePictureBounds() const {
    if (mPicture == nullptr) {
        return Rect{0, 0, 0, 0};
    }
    // A picture frame need not start at zero: left 20, right 220 becomes 0 to 200.
    Rect frame = ::GetPictureFrame(mPicture);
    ::OffsetRect(&frame, SInt16(-frame.left), SInt16(-frame.top));
    return frame;
}

void CPicture::DrawSelf() {
    Rect target;
    if (mFillFrame) {
        CalcLocalFrameRect(target);
        if (mInsetFrame) ::InsetRect(&target, 1, 1);
    } else {
        const Rect bounds = GetTruePictureBounds();
        Point origin;
        ImageToLocalPoint(SPoint32{0, 0}, origin);
        target = bounds;
        ::OffsetRect(&target, origin.h, origin.v);
    }
    if (mPicture != nullptr && !::EmptyRect(&target)) {
        ::DrawPicture(mPicture, &target);
        if (!(IsEnabled() && IsActive())) {
            // Dimmed: blended with the light and dark greys of the ramp.
            StQtPortPainter painter;
            if (painter.IsActive()) {
                painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
                // About half opaque: black comes out near 0x6F and white near 0xEE.
                painter->fillRect(StQtPortPainter::ToQRect(target), QColor(0xDD, 0xDD, 0xDD, 0x80));
            }
        }
        return;
    }
    // Reached when the picture is missing or the target is empty.
    if (!mNoDefaultDraw) {
        LPicture::DrawSelf();
    }
}
