// Copying pixels between ports and offscreen images, with point-sampled scaling.
#include <algorithm>
#include <cstring>
#include <vector>

#include "PictRecorder.h"
#include "QDPort.h"

namespace {

// Rect's right and bottom are exclusive while QRect::right() is the last column inside, so the
// width is passed: left 10 and right 20 give width 10 and right() 19.
QRect ToQRect(const Rect& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

inline QRgb MinRgb(QRgb a, QRgb b) {
    return qRgb(std::min(qRed(a), qRed(b)), std::min(qGreen(a), qGreen(b)), std::min(qBlue(a), qBlue(b)));
}

inline QRgb MaxRgb(QRgb a, QRgb b) {
    return qRgb(std::max(qRed(a), qRed(b)), std::max(qGreen(a), qGreen(b)), std::max(qBlue(a), qBlue(b)));
}

// Also serves as the mask of the colour bits, so comparisons against white or the background
// ignore alpha.
constexpr QRgb kWhite = 0x00FFFFFFu;

// The boolean modes treat white as "no ink": srcOr lays the non-white pixels,
// srcXor inverts under the non-white ones, srcBic clears them to the background.
inline QRgb Transfer(SInt16 mode, QRgb src, QRgb dst, QRgb bk) {
    switch (mode) {
        case srcOr:
            return (src & kWhite) == kWhite ? dst : src;
        case srcXor:
            // White source pixels give 0 and leave the destination alone, black ones flip its 24
            // colour bits: 0xFF123456 becomes 0xFFEDCBA9. Alpha is not touched.
            return dst ^ (~src & kWhite);
        case srcBic:
            return (src & kWhite) == kWhite ? dst : bk;
        case notSrcCopy:
            return (~src & kWhite) | 0xFF000000u;
        case 36:  // transparent: the background colour of the source lets the destination show
            return (src & kWhite) == (bk & kWhite) ? dst : src;
        case adMin:
            return MinRgb(src, dst);
        case adMax:
            return MaxRgb(src, dst);
        default:
            // Modes without a case of their own, srcCopy among them, copy the source and make it
            // opaque.
            return src | 0xFF000000u;
    }
}

// Folds the pattern modes onto the source modes in the same order, so patOr is handled as srcOr,
// and treats ditherCopy as a plain copy. Other modes pass through unchanged.
SInt16 NormalMode(SInt16 mode) {
    if (mode >= patCopy && mode <= notPatBic) return SInt16(mode - patCopy);
    if (mode == ditherCopy) return srcCopy;
    return mode;
}

// For every destination column (or row) of `dst`, the source one it samples.
std::vector<int> SampleTable(int dstSize, int srcStart, int srcSize) {
    std::vector<int> table(size_t(std::max(dstSize, 0)));
    // Rounds down, in 64 bits so the product cannot overflow. From start 10, two source pixels
    // over four destination ones give 10, 10, 11, 11; four over two give 10, 12. A size of zero or
    // less yields an empty table and never reaches the division.
    for (int i = 0; i < dstSize; ++i) table[size_t(i)] = srcStart + int(SInt64(i) * srcSize / dstSize);
    return table;
}

// The destination area in device pixels: the rectangle, cut by the device, by the
// current port's clip when drawing into it, and by the mask.
QRegion DestinationArea(GrafPort& dst, const QRect& devRect, RgnHandle mask) {
    // Every later step only intersects, so the result stays inside devRect; the callers rely on
    // that when they index their sample tables by distance from its top left corner. The mask is
    // in the port's own coordinates and is shifted to device pixels first.
    QRegion area = QRegion(devRect & QRect(0, 0, dst.DeviceWidth(), dst.DeviceHeight()));
    if (&dst == GetQDPort()) area = area.intersected(dst.DeviceClip());
    if (mask != nullptr) area = area.intersected(RgnToQRegion(mask).translated(dst.dx(), dst.dy()));
    return area;
}

}  // namespace

// Goes one of four ways: into the picture being recorded, through a QPainter when the destination
// has no pixel image, by whole rows for an unscaled srcCopy, or pixel by pixel through Transfer.
// Null arguments, ownerless bitmaps and empty rectangles do nothing.
void CopyBits(const BitMap* srcBits, const BitMap* dstBits, const Rect* srcRect, const Rect* dstRect, SInt16 mode,
              RgnHandle maskRgn) {
    if (srcBits == nullptr || dstBits == nullptr || srcRect == nullptr || dstRect == nullptr) return;
    GrafPort* src = srcBits->owner;
    GrafPort* dst = dstBits->owner;
    if (src == nullptr || dst == nullptr || EmptyRect(srcRect) || EmptyRect(dstRect)) return;
    QImage* srcImage = src->Pixels();
    if (srcImage == nullptr) return;
    const QRect srcDev = ToQRect(*srcRect).translated(src->dx(), src->dy());

    // Comes before any clipping, since a recording port is not drawn. Sync runs before the pixels
    // are recorded, and the destination stays in port coordinates while the source is already in
    // device ones.
    if (dst == GetQDPort() && dst->picture != nullptr) {
        dst->picture->Sync(*dst);
        dst->picture->Pixels(*srcImage, srcDev, *dstRect, mode, maskRgn != nullptr ? &RgnToQRegion(maskRgn) : nullptr);
        return;
    }

    const QRect dstDev = ToQRect(*dstRect).translated(dst->dx(), dst->dy());
    const QRegion area = DestinationArea(*dst, dstDev, maskRgn);
    if (area.isEmpty()) return;

    QImage* dstImage = dst->Pixels();
    if (dstImage == nullptr) {
        if (dst->painter == nullptr) return;
        dst->painter->save();
        dst->painter->setClipRegion(area);
        // Smoothing is turned off so that scaling samples single pixels, as the loops below do.
        dst->painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
        dst->painter->drawImage(dstDev, *srcImage, srcDev);
        dst->painter->restore();
        return;
    }

    // Copying within one image reads from a copy, so overlapping moves are right.
    QImage ownCopy;
    const QImage* from = srcImage;
    if (srcImage == dstImage) {
        ownCopy = srcImage->copy();
        from = &ownCopy;
    }
    // Done after the recording branch, so the recorder receives the caller's mode unaltered.
    mode = NormalMode(mode);
    // The background comes from the current port, which need not be the destination; without one
    // it is white.
    const QRgb bk = QDColor::ToQRgb(GetQDPort() != nullptr ? GetQDPort()->bk : RGBColor{0xFFFF, 0xFFFF, 0xFFFF});
    // The tables span the whole destination rectangle, not the clipped area, so clipping never
    // shifts which source pixel a position samples.
    const std::vector<int> columns = SampleTable(dstDev.width(), srcDev.left(), srcDev.width());
    const std::vector<int> rows = SampleTable(dstDev.height(), srcDev.top(), srcDev.height());
    const QRect fromBounds = from->rect();
    if (mode == srcCopy && srcDev.size() == dstDev.size()) {
        const QPoint shift = srcDev.topLeft() - dstDev.topLeft();
        for (const QRect& r : area) {
            // Cuts off what lies outside the source image. With the source at column 5 and the
            // destination at 20, shift is -15: columns 20 to 29 read 5 to 14, and subtracting the
            // shift leads back. An empty intersection has its bottom above its top, so no row is
            // copied.
            const QRect readable = r.translated(shift) & fromBounds;
            for (int y = readable.top(); y <= readable.bottom(); ++y) {
                std::memcpy(reinterpret_cast<QRgb*>(dstImage->scanLine(y - shift.y())) + readable.left() - shift.x(),
                            reinterpret_cast<const QRgb*>(from->constScanLine(y)) + readable.left(),
                            size_t(readable.width()) * sizeof(QRgb));
            }
        }
        return;
    }
    for (const QRect& r : area) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            const int sy = rows[size_t(y - dstDev.top())];
            // Positions that sample outside the source image keep their old destination pixels.
            if (sy < 0 || sy >= fromBounds.height()) continue;
            const auto* srcLine = reinterpret_cast<const QRgb*>(from->constScanLine(sy));
            auto* dstLine = reinterpret_cast<QRgb*>(dstImage->scanLine(y));
            for (int x = r.left(); x <= r.right(); ++x) {
                const int sx = columns[size_t(x - dstDev.left())];
                if (sx < 0 || sx >= fromBounds.width()) continue;
                dstLine[x] = Transfer(mode, srcLine[sx], dstLine[x], bk);
            }
        }
    }
}

// Mixes source and destination by the mask's colour, channel by channel: black lays the source,
// white keeps the destination, and values between blend the two. All three ports need a pixel
// image, otherwise nothing happens.
void CopyMask(const BitMap* srcBits, const BitMap* maskBits, const BitMap* dstBits, const Rect* srcRect,
              const Rect* maskRect, const Rect* dstRect) {
    if (srcBits == nullptr || maskBits == nullptr || dstBits == nullptr || srcRect == nullptr || maskRect == nullptr ||
        dstRect == nullptr)
        return;
    GrafPort* src = srcBits->owner;
    GrafPort* mask = maskBits->owner;
    GrafPort* dst = dstBits->owner;
    if (src == nullptr || mask == nullptr || dst == nullptr || EmptyRect(srcRect) || EmptyRect(maskRect) ||
        EmptyRect(dstRect))
        return;
    QImage* srcImage = src->Pixels();
    QImage* maskImage = mask->Pixels();
    QImage* dstImage = dst->Pixels();
    if (srcImage == nullptr || maskImage == nullptr || dstImage == nullptr) return;
    // Copies are made only where an image is also the destination, because the loop would
    // otherwise read pixels it has already written. The local srcCopy is an image and hides the
    // transfer mode of that name.
    const QImage srcCopy = srcImage == dstImage ? srcImage->copy() : QImage();
    const QImage maskCopy = maskImage == dstImage ? maskImage->copy() : QImage();
    const QImage& from = srcImage == dstImage ? srcCopy : *srcImage;
    const QImage& through = maskImage == dstImage ? maskCopy : *maskImage;

    const QRect srcDev = ToQRect(*srcRect).translated(src->dx(), src->dy());
    const QRect maskDev = ToQRect(*maskRect).translated(mask->dx(), mask->dy());
    const QRect dstDev = ToQRect(*dstRect).translated(dst->dx(), dst->dy());
    const QRegion area = DestinationArea(*dst, dstDev, nullptr);
    const auto srcCols = SampleTable(dstDev.width(), srcDev.left(), srcDev.width());
    const auto srcRows = SampleTable(dstDev.height(), srcDev.top(), srcDev.height());
    // The mask has tables of its own, so its rectangle may differ in size from the source's and is
    // scaled separately.
    const auto maskCols = SampleTable(dstDev.width(), maskDev.left(), maskDev.width());
    const auto maskRows = SampleTable(dstDev.height(), maskDev.top(), maskDev.height());
    // Adding 127 rounds to the nearest value: s 200, d 100 and m 128 give 38327 / 255 = 150, where
    // plain truncation would give 149.
    auto blend = [](int s, int d, int m) { return (s * (255 - m) + d * m + 127) / 255; };
    for (const QRect& r : area) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            const int sy = srcRows[size_t(y - dstDev.top())];
            const int my = maskRows[size_t(y - dstDev.top())];
            if (sy < 0 || sy >= from.height() || my < 0 || my >= through.height()) continue;
            const auto* s = reinterpret_cast<const QRgb*>(from.constScanLine(sy));
            const auto* m = reinterpret_cast<const QRgb*>(through.constScanLine(my));
            auto* d = reinterpret_cast<QRgb*>(dstImage->scanLine(y));
            for (int x = r.left(); x <= r.right(); ++x) {
                const int sx = srcCols[size_t(x - dstDev.left())];
                const int mx = maskCols[size_t(x - dstDev.left())];
                // A pixel is written only when both its source and its mask sample exist.
                if (sx < 0 || sx >= from.width() || mx < 0 || mx >= through.width()) continue;
                d[x] =
                    qRgb(blend(qRed(s[sx]), qRed(d[x]), qRed(m[mx])), blend(qGreen(s[sx]), qGreen(d[x]), qGreen(m[mx])),
                         blend(qBlue(s[sx]), qBlue(d[x]), qBlue(m[mx])));
            }
        }
    }
}
