/*
 * Turns drawing calls into picture opcodes, each followed at once by its operands in mOut, so the
 * order of the writes is the format itself. The constructor emits the header and a first clip.
 * Sync then writes the port state that differs from the cached copies, and the shape, text and
 * pixel calls write geometry that a reader interprets under the state already in the stream. A
 * changed port therefore has to be synced before the drawing that depends on it, and Finish comes
 * last. Fill patterns and oval sizes arrive as arguments, so they are cached outside Sync.
 */
#include "PictRecorder.h"

#include <algorithm>

#include "PackBits.h"
#include "PictRegions.h"
#include "QDPort.h"

namespace {

// A 16.16 fixed-point number: the high word 0x0048 is 72 and the fraction is zero.
constexpr UInt32 k72Dpi = 0x00480000;
// Row bytes hold 14 bits, so a direct pixel map is at most this wide.
constexpr int kMaxStripWidth = 4095;

// Adds height and width to the origin because QRect's own bottom() and right() are inclusive,
// while a Rect ends one past the last pixel: 10 rows from 0 give bottom 10, not 9.
Rect ToRect(const QRect& r) {
    return Rect{SInt16(r.top()), SInt16(r.left()), SInt16(r.top() + r.height()), SInt16(r.left() + r.width())};
}

}  // namespace

PictRecorder::PictRecorder(const Rect& frame) : mFrame(frame), mClip(PictRectRegion(frame)) {
    mOut.Put16(0);  // size, patched by Finish
    mOut.PutRect(frame);
    Op(PictOp::kVersion);
    mOut.Put16(0x02FF);
    Op(PictOp::kHeader);
    mOut.Put16(0xFFFE);
    mOut.Put16(0);
    mOut.Put32(k72Dpi);
    mOut.Put32(k72Dpi);
    mOut.PutRect(frame);
    mOut.Put32(0);
    Op(PictOp::kDefHilite);
    // This clip equals the initial mClip, which lets Sync compare clips without consulting
    // mSynced. Its size of 10 is the size word itself plus the 8-byte box, with no row data.
    Op(PictOp::kClip);
    mOut.Put16(10);
    mOut.PutRect(frame);
}

// The first call writes every field except the clip whatever its value, since the caches do not
// yet describe anything in the stream. Later calls write just the differences, so a cache must
// change only together with its opcode.
void PictRecorder::Sync(const GrafPort& port) {
    if (!mSynced || port.fg != mFg) {
        Op(PictOp::kRGBFgCol);
        mOut.PutColor(port.fg);
        mFg = port.fg;
    }
    if (!mSynced || port.bk != mBk) {
        Op(PictOp::kRGBBkCol);
        mOut.PutColor(port.bk);
        mBk = port.bk;
    }
    if (!mSynced || port.pen.pnSize != mPen.pnSize) {
        Op(PictOp::kPnSize);
        mOut.PutPoint(port.pen.pnSize);
    }
    if (!mSynced || port.pen.pnMode != mPen.pnMode) {
        Op(PictOp::kPnMode);
        mOut.Put16(UInt16(port.pen.pnMode));
    }
    if (!mSynced || port.pen.pnPat != mPen.pnPat) {
        Op(PictOp::kPnPat);
        mOut.PutBytes(port.pen.pnPat.pat, 8);
    }
    // Copied after the three pen tests above; any earlier and they would compare the port's pen
    // with itself and record nothing.
    mPen = port.pen;
    // Limited to the frame before comparing, so port clips that differ only outside the picture
    // add no opcode.
    const QRegion clip = port.clip.intersected(PictRectRegion(mFrame));
    if (clip != mClip) {
        Op(PictOp::kClip);
        PutRegion(clip);
        mClip = clip;
    }
    if (!mSynced || port.txFont != mTxFont) {
        Op(PictOp::kTxFont);
        mOut.Put16(UInt16(port.txFont));
        mTxFont = port.txFont;
    }
    if (!mSynced || port.txSize != mTxSize) {
        Op(PictOp::kTxSize);
        mOut.Put16(UInt16(port.txSize));
        mTxSize = port.txSize;
    }
    if (!mSynced || port.txFace != mTxFace) {
        Op(PictOp::kTxFace);
        mOut.Put8(UInt8(port.txFace));
        // The face takes one byte; this filler keeps the next opcode on an even offset.
        mOut.Put8(0);
        mTxFace = port.txFace;
    }
    if (!mSynced || port.txMode != mTxMode) {
        Op(PictOp::kTxMode);
        mOut.Put16(UInt16(port.txMode));
        mTxMode = port.txMode;
    }
    mSynced = true;
}

// Has to run before the shape's opcode is written, because the pattern is an opcode of its own and
// would otherwise land among the shape's operands. A null pattern leaves the last recorded one in
// force.
void PictRecorder::FillPat(const Pattern* pat) {
    if (pat == nullptr || (mHaveFillPat && *pat == mFillPat)) return;
    Op(PictOp::kFillPat);
    mOut.PutBytes(pat->pat, 8);
    mFillPat = *pat;
    mHaveFillPat = true;
}

void PictRecorder::Shape(UInt16 opcode, UInt16 verb, const Rect& r, const Pattern* fillPat) {
    if (verb == PictOp::kFill) FillPat(fillPat);
    Op(UInt16(opcode + verb));
    mOut.PutRect(r);
}

void PictRecorder::RoundRect(UInt16 verb, const Rect& r, SInt16 ovalWidth, SInt16 ovalHeight, const Pattern* fillPat) {
    // Points store the vertical part first, hence height before width.
    const Point size{ovalHeight, ovalWidth};
    if (!mHaveOvSize || size != mOvSize) {
        Op(PictOp::kOvSize);
        mOut.PutPoint(size);
        mOvSize = size;
        mHaveOvSize = true;
    }
    Shape(PictOp::kRRect, verb, r, fillPat);
}

void PictRecorder::Arc(UInt16 verb, const Rect& r, SInt16 startAngle, SInt16 arcAngle, const Pattern* fillPat) {
    Shape(PictOp::kArc, verb, r, fillPat);
    mOut.Put16(UInt16(startAngle));
    mOut.Put16(UInt16(arcAngle));
}

void PictRecorder::Poly(UInt16 verb, const std::vector<Point>& points, const Pattern* fillPat) {
    // The size field is 16 bits: 8000 points give 10 + 4 * 8000 = 32010, still within a signed
    // word. Larger polygons are dropped whole, before any opcode is written.
    if (points.empty() || points.size() > 8000) return;
    if (verb == PictOp::kFill) FillPat(fillPat);
    Rect box{points[0].v, points[0].h, points[0].v, points[0].h};
    for (const Point& p : points) {
        box.top = std::min(box.top, p.v);
        box.left = std::min(box.left, p.h);
        box.bottom = std::max(box.bottom, p.v);
        box.right = std::max(box.right, p.h);
    }
    Op(UInt16(PictOp::kPoly + verb));
    mOut.Put16(UInt16(10 + 4 * points.size()));
    mOut.PutRect(box);
    for (const Point& p : points) mOut.PutPoint(p);
}

// Writes the size, the bounding box and, for a region of more than one rectangle, its row lists.
// The size counts its own two bytes: an L shape whose rows take 13 words is written as 10 + 2 * 13
// = 36. An empty or single-rectangle region is written as its box alone, with size 10.
void PictRecorder::PutRegion(const QRegion& rgn) {
    const Rect box = ToRect(rgn.boundingRect());
    const std::vector<SInt16> rows = rgn.rectCount() > 1 ? PictRegionRows(rgn) : std::vector<SInt16>();
    // Sizes are 16 bits: a region too intricate for that goes as its bounding box.
    if (rows.empty() || 10 + 2 * rows.size() > 0x7FFF) {
        mOut.Put16(10);
        mOut.PutRect(box);
        return;
    }
    mOut.Put16(UInt16(10 + 2 * rows.size()));
    mOut.PutRect(box);
    for (SInt16 v : rows) mOut.Put16(UInt16(v));
}

void PictRecorder::Region(UInt16 verb, const QRegion& rgn, const Pattern* fillPat) {
    if (rgn.isEmpty()) return;
    if (verb == PictOp::kFill) FillPat(fillPat);
    Op(UInt16(PictOp::kRgn + verb));
    PutRegion(rgn);
}

void PictRecorder::Line(Point from, Point to) {
    Op(PictOp::kLine);
    mOut.PutPoint(from);
    mOut.PutPoint(to);
}

void PictRecorder::Text(Point at, const UInt8* bytes, size_t count) {
    // The length is stored in a single byte, so text beyond 255 bytes is cut off.
    count = std::min<size_t>(count, 255);
    Op(PictOp::kLongText);
    mOut.PutPoint(at);
    mOut.Put8(UInt8(count));
    mOut.PutBytes(bytes, count);
    // The point and length take 5 bytes, so an even count such as 4 ends on an odd offset, where
    // the next opcode may not start.
    mOut.PadToEven();
}

void PictRecorder::Pixels(const QImage& src, const QRect& srcPixels, const Rect& dstRect, SInt16 mode,
                          const QRegion* mask) {
    const QRect pixels = srcPixels & src.rect();
    if (pixels.isEmpty()) return;
    // Wide images go as several strips side by side, each mapped to its share of
    // the destination.
    const int dstWidth = dstRect.right - dstRect.left;
    for (int x = 0; x < pixels.width(); x += kMaxStripWidth) {
        const int w = std::min(kMaxStripWidth, pixels.width() - x);
        Rect part = dstRect;
        // Both edges are computed from the full width, so one strip's right edge equals the next
        // one's left and rounding opens no gap. With 5000 pixels going to a width of 100 at 0, the
        // first strip covers 0 to 81 and the second 81 to 100.
        part.left = SInt16(dstRect.left + SInt64(x) * dstWidth / pixels.width());
        part.right = SInt16(dstRect.left + SInt64(x + w) * dstWidth / pixels.width());
        PixelStrip(src, QRect(pixels.left() + x, pixels.top(), w, pixels.height()), part, mode, mask);
    }
}

// Writes one complete direct-pixel opcode: pixel map, source and destination, mode, optional mask,
// then the rows. The caller keeps the width within kMaxStripWidth, so row bytes reach at most
// 16380 and stay clear of the flag bit.
void PictRecorder::PixelStrip(const QImage& src, const QRect& px, const Rect& dstRect, SInt16 mode,
                              const QRegion* mask) {
    const int w = px.width();
    const int h = std::min(px.height(), 32767);
    // Rows under 8 bytes are stored unpacked, which here means a strip one pixel wide.
    const bool packed = w * 4 >= 8;
    Op(mask != nullptr ? PictOp::kDirectBitsRgn : PictOp::kDirectBitsRect);
    mOut.Put32(0x000000FF);                // base address of direct pixel maps
    mOut.Put16(UInt16(0x8000 | (w * 4)));  // row bytes, pixel-map flag
    const Rect bounds{0, 0, SInt16(h), SInt16(w)};
    mOut.PutRect(bounds);
    mOut.Put16(0);               // version
    mOut.Put16(packed ? 4 : 1);  // pack type: channels packed apart, or none
    mOut.Put32(0);               // pack size
    mOut.Put32(k72Dpi);
    mOut.Put32(k72Dpi);
    mOut.Put16(16);        // direct pixels
    mOut.Put16(32);        // bits a pixel
    mOut.Put16(3);         // components
    mOut.Put16(8);         // bits a component
    mOut.Put32(0);         // plane bytes
    mOut.Put32(0);         // colour table
    mOut.Put32(0);         // reserved
    mOut.PutRect(bounds);  // source
    mOut.PutRect(dstRect);
    mOut.Put16(UInt16(mode));
    if (mask != nullptr) PutRegion(*mask);
    std::vector<UInt8> planes(size_t(w) * 3);
    std::vector<UInt8> row;
    for (int y = 0; y < h; ++y) {
        // Reads the scan line as QRgb values, so src must be in a 32-bit format.
        const auto* line = reinterpret_cast<const QRgb*>(src.constScanLine(px.top() + y)) + px.left();
        if (!packed) {
            for (int x = 0; x < w; ++x) mOut.Put32(line[x] & 0x00FFFFFFu);
            continue;
        }
        // Gathers the row as all reds, then greens, then blues. For w = 2 the order is R0 R1 G0 G1
        // B0 B1, which gives PackBits longer runs than interleaved pixels would.
        for (int x = 0; x < w; ++x) {
            planes[size_t(x)] = UInt8(qRed(line[x]));
            planes[size_t(w + x)] = UInt8(qGreen(line[x]));
            planes[size_t(2 * w + x)] = UInt8(qBlue(line[x]));
        }
        row.clear();
        PackBits::Pack(planes.data(), planes.size(), row);
        // The width of the packed length depends on the unpacked row bytes, not on the packed
        // size, because a reader must know it before reading: 62 pixels (248) take a byte, 63
        // pixels (252) a word.
        if (w * 4 > 250) {
            mOut.Put16(UInt16(row.size()));
        } else {
            mOut.Put8(UInt8(row.size()));
        }
        mOut.PutBytes(row.data(), row.size());
    }
    mOut.PadToEven();
}

std::vector<UInt8> PictRecorder::Finish() {
    mOut.PadToEven();
    Op(PictOp::kEnd);
    // Keeps the low 16 bits of the total, so a 70000-byte picture stores 4464; a reader cannot
    // take this field as the true length of a large picture.
    mOut.Patch16(0, UInt16(mOut.Size() & 0xFFFF));
    return std::move(mOut.Bytes());
}
