// The drawing calls of the system's code: a current port with pen, colours,
// shapes, regions, clipping, text and CopyBits. Coordinates are the port's local
// ones; pixel rules are the classic ones (no anti-aliasing, the pen hangs below
// and right of its location, right and bottom edges exclusive). This header holds
// no Qt type: QDPort.h makes ports over Qt paint devices.
#pragma once

#include <cstddef>

#include "ToolboxTypes.h"

struct GrafPort;
using GrafPtr = GrafPort*;
using CGrafPtr = GrafPort*;
using GWorldPtr = GrafPort*;

struct MacRegion;
using RgnHandle = MacRegion*;

struct MacPolygon;
using PolyHandle = MacPolygon*;

// The pixels of a port or an offscreen image (always 32 bits a pixel).
struct PixMap;
using PixMapHandle = PixMap*;
using BitMap = PixMap;

struct GDevice;
using GDHandle = GDevice*;

struct Pattern {
    UInt8 pat[8] = {};
    friend bool operator==(const Pattern&, const Pattern&) = default;
};

// The standard patterns.
namespace QDPatterns {
constexpr Pattern kBlack{{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}};
constexpr Pattern kWhite{{0, 0, 0, 0, 0, 0, 0, 0}};
constexpr Pattern kGray{{0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55}};
constexpr Pattern kLightGray{{0x88, 0x22, 0x88, 0x22, 0x88, 0x22, 0x88, 0x22}};
constexpr Pattern kDarkGray{{0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD}};
}  // namespace QDPatterns

// The named colours.
namespace QDColors {
constexpr RGBColor kBlack{0, 0, 0};
constexpr RGBColor kWhite{0xFFFF, 0xFFFF, 0xFFFF};
constexpr RGBColor kRed{0xFFFF, 0, 0};
constexpr RGBColor kBlue{0, 0, 0xFFFF};
}  // namespace QDColors

struct PenState {
    Point pnLoc;
    Point pnSize{1, 1};
    SInt16 pnMode = 8;
    Pattern pnPat = QDPatterns::kBlack;
    friend bool operator==(const PenState&, const PenState&) = default;
};

struct FontInfo {
    SInt16 ascent = 0;
    SInt16 descent = 0;
    SInt16 widMax = 0;
    SInt16 leading = 0;
};

// Transfer modes.
enum : SInt16 {
    srcCopy = 0,
    srcOr = 1,
    srcXor = 2,
    srcBic = 3,
    notSrcCopy = 4,
    notSrcOr = 5,
    notSrcXor = 6,
    notSrcBic = 7,
    patCopy = 8,
    patOr = 9,
    patXor = 10,
    patBic = 11,
    notPatCopy = 12,
    notPatOr = 13,
    notPatXor = 14,
    notPatBic = 15,
    adMax = 37,
    adMin = 39,
    hilite = 50,
    ditherCopy = 64,
};

// Classic colour constants for ForeColor/BackColor.
enum : SInt32 {
    blackColor = 33,
    whiteColor = 30,
    redColor = 205,
    greenColor = 341,
    blueColor = 409,
    cyanColor = 273,
    magentaColor = 137,
    yellowColor = 69,
};

// Text faces (bits of TextFace) and font ids.
enum : SInt16 { normal = 0, bold = 1, italic = 2, underline = 4, outline = 8, shadow = 16, condense = 32, extend = 64 };
enum : SInt16 { systemFont = 0, applFont = 1, kFontIDGeneva = 3, kFontIDMonaco = 4 };

// The standard patterns as the Toolbox globals hand them out.
Pattern* GetQDGlobalsBlack(Pattern* pat);
Pattern* GetQDGlobalsWhite(Pattern* pat);
Pattern* GetQDGlobalsGray(Pattern* pat);
Pattern* GetQDGlobalsLightGray(Pattern* pat);
Pattern* GetQDGlobalsDarkGray(Pattern* pat);

// --- Ports -------------------------------------------------------------------
// The current port is per thread of drawing (the main thread); there is none at
// start. Drawing without a current port does nothing.
void GetPort(GrafPtr* port);
void SetPort(GrafPtr port);
GrafPtr GetQDPort();  // the current port, or nullptr
void GetGWorld(CGrafPtr* port, GDHandle* device);
void SetGWorld(CGrafPtr port, GDHandle device);
// A port with no pixels of its own: it draws once SetPortPix gives it some.
CGrafPtr CreateNewPort();
void DisposePort(CGrafPtr port);
void SetPortPix(CGrafPtr port, PixMapHandle pixels);
PixMapHandle GetPortPixMap(CGrafPtr port);
const BitMap* GetPortBitMapForCopyBits(CGrafPtr port);
Rect* GetPortBounds(CGrafPtr port, Rect* bounds);
// The last error of a drawing call: noErr or memFullErr.
OSErr QDError();

void SetOrigin(SInt16 h, SInt16 v);
void GlobalToLocal(Point* pt);
void LocalToGlobal(Point* pt);

// --- Clipping ----------------------------------------------------------------
void ClipRect(const Rect* r);
void GetClip(RgnHandle rgn);
void SetClip(RgnHandle rgn);

// --- Pen ---------------------------------------------------------------------
void PenNormal();
void PenSize(SInt16 width, SInt16 height);
void PenMode(SInt16 mode);
void PenPat(const Pattern* pat);
void GetPenState(PenState* state);
void SetPenState(const PenState* state);
void GetPen(Point* pt);
void HidePen();
void ShowPen();
void MoveTo(SInt16 h, SInt16 v);
void Move(SInt16 dh, SInt16 dv);
void LineTo(SInt16 h, SInt16 v);
// LineTo through each point in turn. Into pixels, with a mode where painting a
// pixel twice is painting it once (all but the inverting ones), where neighbouring
// lines overlap their pixels are painted once, so a stroke of many short lines
// costs about its area rather than the sum of its pieces; anywhere else (pictures,
// regions and polygons being built, printers) it is LineTo for each point.
void LinesTo(const Point* points, size_t count);
void Line(SInt16 dh, SInt16 dv);
// An oval nib of the pen's size, centred on the path from the pen location through
// each point in turn: PaintOval at every pixel step of each line, ends included;
// the pen moves to the last point. Where LinesTo paints a stroke once, so does this
// (a long line costs its area rather than an oval a step); anywhere else it is
// PaintOval at each step.
void OvalNibLinesTo(const Point* points, size_t count);
// The same nib copying the source's pixels at each place (CopyBits srcCopy, the
// oval for mask) instead of painting: into pixels as one copy of the nibs' area;
// into a picture or a printer, one copy a step.
void CopyOvalNibLinesTo(const BitMap* srcBits, const Point* points, size_t count);

// --- Colours -----------------------------------------------------------------
void RGBForeColor(const RGBColor* color);
void RGBBackColor(const RGBColor* color);
void GetForeColor(RGBColor* color);
void GetBackColor(RGBColor* color);
void ForeColor(SInt32 classicColor);
void BackColor(SInt32 classicColor);
// The colour that hilite mode swaps with the background colour.
void HiliteColor(const RGBColor* color);
void GetHiliteColor(RGBColor* color);
// The next InvertRect/InvertRgn/InvertOval swaps background and hilite colours
// instead of inverting.
void SetHiliteMode();
// The same through the low-memory byte: bit 7 clear asks for hilite mode.
enum : UInt8 { hiliteBit = 7 };
UInt8 LMGetHiliteMode();
void LMSetHiliteMode(UInt8 value);

// --- Rectangles, ovals, rounded rectangles, arcs -----------------------------
void FrameRect(const Rect* r);
void PaintRect(const Rect* r);
void EraseRect(const Rect* r);
void InvertRect(const Rect* r);
void FillRect(const Rect* r, const Pattern* pat);
void FrameOval(const Rect* r);
void PaintOval(const Rect* r);
void EraseOval(const Rect* r);
void InvertOval(const Rect* r);
void FrameRoundRect(const Rect* r, SInt16 ovalWidth, SInt16 ovalHeight);
void PaintRoundRect(const Rect* r, SInt16 ovalWidth, SInt16 ovalHeight);
void EraseRoundRect(const Rect* r, SInt16 ovalWidth, SInt16 ovalHeight);
// Angles in degrees, clockwise from 12 o'clock; 45 points at the rectangle's corner.
void FrameArc(const Rect* r, SInt16 startAngle, SInt16 arcAngle);
void PaintArc(const Rect* r, SInt16 startAngle, SInt16 arcAngle);
void EraseArc(const Rect* r, SInt16 startAngle, SInt16 arcAngle);

// --- Polygons ----------------------------------------------------------------
// Between OpenPoly and ClosePoly, MoveTo/LineTo/Line add vertices and draw nothing.
PolyHandle OpenPoly();
void ClosePoly();
void KillPoly(PolyHandle poly);
void OffsetPoly(PolyHandle poly, SInt16 dh, SInt16 dv);
Rect GetPolyBounds(PolyHandle poly);
void FramePoly(PolyHandle poly);
void PaintPoly(PolyHandle poly);
void ErasePoly(PolyHandle poly);

// --- Regions -----------------------------------------------------------------
RgnHandle NewRgn();
void DisposeRgn(RgnHandle rgn);
void CopyRgn(RgnHandle src, RgnHandle dst);
void SetEmptyRgn(RgnHandle rgn);
void SetRectRgn(RgnHandle rgn, SInt16 left, SInt16 top, SInt16 right, SInt16 bottom);
void RectRgn(RgnHandle rgn, const Rect* r);
// Between OpenRgn and CloseRgn, framed and painted rectangles, ovals and rounded
// rectangles add their area to the region being built (overlaps cancel, as outlines
// do) and draw nothing.
void OpenRgn();
void CloseRgn(RgnHandle dst);
void OffsetRgn(RgnHandle rgn, SInt16 dh, SInt16 dv);
void InsetRgn(RgnHandle rgn, SInt16 dh, SInt16 dv);
void SectRgn(RgnHandle a, RgnHandle b, RgnHandle dst);
void UnionRgn(RgnHandle a, RgnHandle b, RgnHandle dst);
void DiffRgn(RgnHandle a, RgnHandle b, RgnHandle dst);
void XorRgn(RgnHandle a, RgnHandle b, RgnHandle dst);
bool PtInRgn(Point pt, RgnHandle rgn);
bool RectInRgn(const Rect* r, RgnHandle rgn);
bool EmptyRgn(RgnHandle rgn);
bool EqualRgn(RgnHandle a, RgnHandle b);
Rect* GetRegionBounds(RgnHandle rgn, Rect* bounds);
void FrameRgn(RgnHandle rgn);
void PaintRgn(RgnHandle rgn);
void EraseRgn(RgnHandle rgn);
void InvertRgn(RgnHandle rgn);
void FillRgn(RgnHandle rgn, const Pattern* pat);

// --- Text --------------------------------------------------------------------
// Text is Mac OS Roman bytes; one point is one pixel.
void TextFont(SInt16 fontId);
void TextSize(SInt16 size);
void TextFace(SInt16 face);
void TextMode(SInt16 mode);
void CharExtra(Fixed extra);
SInt16 StringWidth(ConstStringPtr s);
SInt16 TextWidth(const void* text, SInt16 firstByte, SInt16 byteCount);
SInt16 CharWidth(char ch);
void GetFontInfo(FontInfo* info);
// Draws with its baseline at the pen location and advances the pen.
void DrawString(ConstStringPtr s);
void DrawText(const void* text, SInt16 firstByte, SInt16 byteCount);
void DrawChar(char ch);

// --- Copying pixels ----------------------------------------------------------
// Point-sampled scaling from srcRect (source local coordinates) to dstRect
// (destination local coordinates). Into the current port's pixels the copy is
// clipped by the port's clip region; maskRgn (destination coordinates) clips too.
void CopyBits(const BitMap* srcBits, const BitMap* dstBits, const Rect* srcRect, const Rect* dstRect, SInt16 mode,
              RgnHandle maskRgn);
// A grey mask blends source and destination by its grey: black takes the source,
// white keeps the destination.
void CopyMask(const BitMap* srcBits, const BitMap* maskBits, const BitMap* dstBits, const Rect* srcRect,
              const Rect* maskRect, const Rect* dstRect);

// --- Offscreen images --------------------------------------------------------
using GWorldFlags = UInt32;
enum : GWorldFlags { pixPurge = 1u << 0, noNewDevice = 1u << 1, useTempMem = 1u << 2, keepLocal = 1u << 3 };
// 32 bits a pixel whatever depth is asked (0 = the deepest screen's, also 32).
// The pixels are made on first use, white; memFullErr when they cannot be.
OSErr NewGWorld(GWorldPtr* world, SInt16 depth, const Rect* bounds, void* cTable, GDHandle device, GWorldFlags flags);
void DisposeGWorld(GWorldPtr world);
// Gives the world new bounds; its pixels are remade when the size changes.
OSErr UpdateGWorld(GWorldPtr* world, SInt16 depth, const Rect* bounds, void* cTable, GDHandle device,
                   GWorldFlags flags);
PixMapHandle GetGWorldPixMap(GWorldPtr world);
bool LockPixels(PixMapHandle pixels);
void UnlockPixels(PixMapHandle pixels);
// Raw access: 0xFFRRGGBB words, GetPixRowBytes bytes a row; nullptr when the
// pixels cannot be made.
void* GetPixBaseAddr(PixMapHandle pixels);
SInt32 GetPixRowBytes(PixMapHandle pixels);
Rect* GetPixBounds(PixMapHandle pixels, Rect* bounds);
SInt16 GetPixDepth(PixMapHandle pixels);

// --- Rectangle and point arithmetic ------------------------------------------
void SetRect(Rect* r, SInt16 left, SInt16 top, SInt16 right, SInt16 bottom);
void OffsetRect(Rect* r, SInt16 dh, SInt16 dv);
void InsetRect(Rect* r, SInt16 dh, SInt16 dv);
bool SectRect(const Rect* a, const Rect* b, Rect* dst);
void UnionRect(const Rect* a, const Rect* b, Rect* dst);
bool PtInRect(Point pt, const Rect* r);
bool EmptyRect(const Rect* r);
bool EqualRect(const Rect* a, const Rect* b);
void Pt2Rect(Point a, Point b, Rect* dst);
// Pins pt inside r: h <= right - 1, v <= bottom - 1. Answers the pinned point,
// v in the high word and h in the low word.
SInt32 PinRect(const Rect* r, Point pt);
// Maps between two rectangles, scaling by their sizes.
void MapPt(Point* pt, const Rect* src, const Rect* dst);
void MapRect(Rect* r, const Rect* src, const Rect* dst);
void AddPt(Point src, Point* dst);
void SubPt(Point src, Point* dst);
bool EqualPt(Point a, Point b);
