// Records the drawing of a port with an open picture as version 2 picture data:
// the pen and colour state as it changes, shapes, lines, text, and copied pixels
// as 32-bit direct pixel maps packed by PackBits.
#pragma once

#include <QImage>
#include <QRect>
#include <QRegion>
#include <vector>

#include "PictBytes.h"
#include "QuickDraw.h"

struct GrafPort;

namespace PictOp {
enum : UInt16 {
    kNop = 0x0000,
    kClip = 0x0001,
    kTxFace = 0x0004,
    kPnSize = 0x0007,
    kPnMode = 0x0008,
    kPnPat = 0x0009,
    kFillPat = 0x000A,
    kOvSize = 0x000B,
    kTxFont = 0x0003,
    kTxMode = 0x0005,
    kTxSize = 0x000D,
    kVersion = 0x0011,
    kRGBFgCol = 0x001A,
    kRGBBkCol = 0x001B,
    kDefHilite = 0x001E,
    kLine = 0x0020,
    kLongText = 0x0028,
    kRect = 0x0030,   // + verb
    kRRect = 0x0040,  // + verb
    kOval = 0x0050,   // + verb
    kArc = 0x0060,    // + verb
    kPoly = 0x0070,   // + verb
    kRgn = 0x0080,    // + verb
    kBitsRect = 0x0090,
    kBitsRgn = 0x0091,
    kPackBitsRect = 0x0098,
    kPackBitsRgn = 0x0099,
    kDirectBitsRect = 0x009A,
    kDirectBitsRgn = 0x009B,
    kShortComment = 0x00A0,
    kCompressedImage = 0x8200,
    kLongComment = 0x00A1,
    kEnd = 0x00FF,
    kHeader = 0x0C00,
};
// Verbs added to the shape opcodes.
enum : UInt16 { kFrame = 0, kPaint = 1, kErase = 2, kInvert = 3, kFill = 4 };
}  // namespace PictOp

class PictRecorder {
public:
    explicit PictRecorder(const Rect& frame);

    // Brings the recorded state (colours, pen, clip, text) up to the port's.
    void Sync(const GrafPort& port);
    void Shape(UInt16 opcode, UInt16 verb, const Rect& r, const Pattern* fillPat);
    void RoundRect(UInt16 verb, const Rect& r, SInt16 ovalWidth, SInt16 ovalHeight, const Pattern* fillPat);
    void Arc(UInt16 verb, const Rect& r, SInt16 startAngle, SInt16 arcAngle, const Pattern* fillPat);
    void Poly(UInt16 verb, const std::vector<Point>& points, const Pattern* fillPat);
    void Region(UInt16 verb, const QRegion& rgn, const Pattern* fillPat);
    void Line(Point from, Point to);
    void Text(Point at, const UInt8* bytes, size_t count);
    // The pixels `srcPixels` of `src`, drawn into `dstRect` (picture coordinates),
    // through `mask` (picture coordinates) when there is one.
    void Pixels(const QImage& src, const QRect& srcPixels, const Rect& dstRect, SInt16 mode,
                const QRegion* mask = nullptr);
    // Ends the picture and answers its bytes.
    std::vector<UInt8> Finish();

    const Rect& Frame() const { return mFrame; }

private:
    void Op(UInt16 opcode) { mOut.Put16(opcode); }
    void FillPat(const Pattern* pat);
    void PutRegion(const QRegion& rgn);
    void PixelStrip(const QImage& src, const QRect& srcPixels, const Rect& dstRect, SInt16 mode, const QRegion* mask);

    Rect mFrame;
    PictWriter mOut;
    bool mSynced = false;
    RGBColor mFg, mBk;
    PenState mPen;
    QRegion mClip;
    Point mOvSize;
    bool mHaveOvSize = false;
    Pattern mFillPat;
    bool mHaveFillPat = false;
    SInt16 mTxFont = 0, mTxSize = 0, mTxFace = 0, mTxMode = srcOr;
};
