/*
 * Draws an icon resource into the current port. PlotIconID loads and decodes the resource, shrinks
 * it if the rectangle is too small, aligns it on each axis and clips it to the port. It then
 * either draws through the port's painter, when the port has no pixels, or blends straight into
 * the port's 32-bit pixels.
 */
#include "Icons.h"

#include <algorithm>

#include "QDPort.h"
#include "ResourceStore.h"

namespace {

QImage LoadIcon(SInt16 id) {
    Handle h = GetResource(FourCC("icns"), id);
    if (h == nullptr || *h == nullptr) return {};
    QImage image = QImage::fromData(reinterpret_cast<const uchar*>(*h), int(GetHandleSize(h)));
    ReleaseResource(h);
    // Plain, not premultiplied, alpha is what the blend in PlotIconID expects. A failed decode
    // stays a null image here, which the caller reports as resNotFound.
    return image.convertToFormat(QImage::Format_ARGB32);
}

// The icon as it fits: its own size, else the largest standard member that fits.
QImage Fitted(const QImage& icon, int width, int height) {
    if (icon.width() <= width && icon.height() <= height) return icon;
    // A 128-pixel icon in a 40 by 20 rectangle passes over 32, which is too tall, and is drawn at
    // 16. Below 16 it is scaled to the rectangle itself.
    for (int side : {32, 16}) {
        if (side <= width && side <= height)
            return icon.scaled(side, side, Qt::KeepAspectRatio, Qt::FastTransformation);
    }
    return icon.scaled(std::max(width, 1), std::max(height, 1), Qt::KeepAspectRatio, Qt::FastTransformation);
}

int Place(int start, int end, int size, bool centre, bool toEnd) {
    // For 0 to 20 and size 16, centring gives 2, the end gives 4 and the start gives 0.
    if (centre) return start + (end - start - size) / 2;
    return toEnd ? end - size : start;
}

}  // namespace

OSErr PlotIconID(const Rect* r, IconAlignmentType align, IconTransformType transform, SInt16 iconId) {
    if (r == nullptr) return paramErr;
    const QImage icon = LoadIcon(iconId);
    if (icon.isNull()) return resNotFound;
    GrafPort* port = GetQDPort();
    if (port == nullptr || EmptyRect(r)) return noErr;
    const QImage fitted = Fitted(icon, r->right - r->left, r->bottom - r->top);
    // The low two bits hold the vertical choice and the next two the horizontal one. No alignment
    // falls through to the top left.
    const int vertical = align & 0x03;
    const int horizontal = align & 0x0C;
    const int left =
        Place(r->left, r->right, fitted.width(), horizontal == kAlignHorizontalCenter, horizontal == kAlignRight);
    const int top =
        Place(r->top, r->bottom, fitted.height(), vertical == kAlignVerticalCenter, vertical == kAlignBottom);
    QImage* pixels = port->Pixels();
    const QRect target(left + port->dx(), top + port->dy(), fitted.width(), fitted.height());
    const QRegion area = port->DeviceClip().intersected(target);
    const bool disabled = (transform & 0x03) == kTransformDisabled;
    const bool selected = (transform & kTransformSelected) != 0;
    if (pixels == nullptr) {
        if (port->painter == nullptr) return noErr;
        port->painter->save();
        port->painter->setClipRegion(area);
        if (disabled) port->painter->setOpacity(0.5);
        port->painter->drawImage(target.topLeft(), fitted);
        port->painter->restore();
        return noErr;
    }
    // The area was cut to the target, so the offsets into the fitted image stay within it.
    for (const QRect& part : area) {
        for (int y = part.top(); y <= part.bottom(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(pixels->scanLine(y));
            const auto* from = reinterpret_cast<const QRgb*>(fitted.constScanLine(y - target.top()));
            for (int x = part.left(); x <= part.right(); ++x) {
                const QRgb s = from[x - target.left()];
                int a = qAlpha(s);
                if (disabled) a /= 2;
                // Adding 127 rounds to the nearest value: 200 over 100 at alpha 128 is 38427 /
                // 255, which gives 150.
                auto mix = [a](int src, int dst) { return (src * a + dst * (255 - a) + 127) / 255; };
                auto shade = [selected](int c) { return selected ? c / 2 : c; };
                line[x] = qRgb(mix(shade(qRed(s)), qRed(line[x])), mix(shade(qGreen(s)), qGreen(line[x])),
                               mix(shade(qBlue(s)), qBlue(line[x])));
            }
        }
    }
    return noErr;
}
