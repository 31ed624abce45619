// Rectangle and point arithmetic: right and bottom are one past the last pixel.
#include <algorithm>

#include "QuickDraw.h"

void SetRect(Rect* r, SInt16 left, SInt16 top, SInt16 right, SInt16 bottom) {
    // The Rect fields run top, left, bottom, right, unlike the arguments, so the order here
    // matters.
    if (r != nullptr) *r = Rect{top, left, bottom, right};
}

void OffsetRect(Rect* r, SInt16 dh, SInt16 dv) {
    if (r == nullptr) return;
    // The sum is computed as int and cut back to 16 bits, so a coordinate pushed past 32767 wraps
    // to the negative end.
    r->left = SInt16(r->left + dh);
    r->right = SInt16(r->right + dh);
    r->top = SInt16(r->top + dv);
    r->bottom = SInt16(r->bottom + dv);
}

void InsetRect(Rect* r, SInt16 dh, SInt16 dv) {
    if (r == nullptr) return;
    r->left = SInt16(r->left + dh);
    r->right = SInt16(r->right - dh);
    r->top = SInt16(r->top + dv);
    r->bottom = SInt16(r->bottom - dv);
    // When the sides meet or cross, the result becomes the zero rectangle and its position is
    // lost. Negative amounts grow the rectangle.
    if (EmptyRect(r)) *r = Rect{};
}

// A null pointer counts as empty, as does any rectangle whose sides touch or are crossed.
bool EmptyRect(const Rect* r) { return r == nullptr || r->right <= r->left || r->bottom <= r->top; }

bool SectRect(const Rect* a, const Rect* b, Rect* dst) {
    if (a == nullptr || b == nullptr || dst == nullptr) return false;
    // Built in a separate value first, so dst may be the same rectangle as a or b. Rectangles that
    // only share an edge give an empty result.
    const Rect s{std::max(a->top, b->top), std::max(a->left, b->left), std::min(a->bottom, b->bottom),
                 std::min(a->right, b->right)};
    if (EmptyRect(&s)) {
        *dst = Rect{};
        return false;
    }
    *dst = s;
    return true;
}

void UnionRect(const Rect* a, const Rect* b, Rect* dst) {
    // The corners are taken as they are, even from empty rectangles, so a union with the zero
    // rectangle stretches to include (0, 0).
    if (a == nullptr || b == nullptr || dst == nullptr) return;
    *dst = Rect{std::min(a->top, b->top), std::min(a->left, b->left), std::max(a->bottom, b->bottom),
                std::max(a->right, b->right)};
}

bool PtInRect(Point pt, const Rect* r) {
    return r != nullptr && pt.h >= r->left && pt.h < r->right && pt.v >= r->top && pt.v < r->bottom;
}

bool EqualRect(const Rect* a, const Rect* b) { return a != nullptr && b != nullptr && *a == *b; }

void Pt2Rect(Point a, Point b, Rect* dst) {
    // The larger coordinates become right and bottom without one being added, so two points on the
    // same row or column give an empty rectangle.
    if (dst == nullptr) return;
    *dst = Rect{std::min(a.v, b.v), std::min(a.h, b.h), std::max(a.v, b.v), std::max(a.h, b.h)};
}

// Moves the point to the nearest pixel inside and returns it packed, v in the high half and h in
// the low. For h = 200, v = -3 and a rectangle from 0 to 100 both ways, the result is h 99 and v
// 0, or 0x00000063.
SInt32 PinRect(const Rect* r, Point pt) {
    if (r == nullptr) return 0;
    SInt16 h = pt.h;
    SInt16 v = pt.v;
    if (h < r->left) h = r->left;
    if (h > r->right - 1) h = SInt16(r->right - 1);
    if (v < r->top) v = r->top;
    if (v > r->bottom - 1) v = SInt16(r->bottom - 1);
    // Passing through UInt16 keeps a negative h from spreading its sign bits over v.
    return SInt32((UInt32(UInt16(v)) << 16) | UInt16(h));
}

namespace {
SInt16 MapCoord(SInt16 value, SInt16 srcStart, SInt16 srcEnd, SInt16 dstStart, SInt16 dstEnd) {
    const SInt32 srcSize = srcEnd - srcStart;
    // With no source extent there is nothing to scale by, so the value is only shifted.
    if (srcSize == 0) return SInt16(value - srcStart + dstStart);
    // The product of two 16-bit extents can exceed 32 bits, hence SInt64. Mapping 15 from 10..20
    // to 100..200 gives 100 + 5 * 100 / 10 = 150; fractions are dropped toward zero.
    return SInt16(dstStart + SInt64(value - srcStart) * (dstEnd - dstStart) / srcSize);
}
}  // namespace

void MapPt(Point* pt, const Rect* src, const Rect* dst) {
    if (pt == nullptr || src == nullptr || dst == nullptr) return;
    pt->h = MapCoord(pt->h, src->left, src->right, dst->left, dst->right);
    pt->v = MapCoord(pt->v, src->top, src->bottom, dst->top, dst->bottom);
}

void MapRect(Rect* r, const Rect* src, const Rect* dst) {
    if (r == nullptr || src == nullptr || dst == nullptr) return;
    r->left = MapCoord(r->left, src->left, src->right, dst->left, dst->right);
    r->right = MapCoord(r->right, src->left, src->right, dst->left, dst->right);
    r->top = MapCoord(r->top, src->top, src->bottom, dst->top, dst->bottom);
    r->bottom = MapCoord(r->bottom, src->top, src->bottom, dst->top, dst->bottom);
}

void AddPt(Point src, Point* dst) {
    if (dst == nullptr) return;
    dst->h = SInt16(dst->h + src.h);
    dst->v = SInt16(dst->v + src.v);
}

void SubPt(Point src, Point* dst) {
    if (dst == nullptr) return;
    // The result is dst minus src, not the other way round.
    dst->h = SInt16(dst->h - src.h);
    dst->v = SInt16(dst->v - src.v);
}

bool EqualPt(Point a, Point b) { return a == b; }
