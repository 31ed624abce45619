/*
 * Maps a raw touch to a screen pixel from four touched corners, using the points where opposite
 * sides meet. VBPRJSC_InitProjection must succeed first: it may straighten nearly regular corners,
 * then derives tilt and scale from how unevenly the diagonals cut each other.
 * VBPRJSC_GetScreenPoint draws a line from each vanishing point through the touch, measures where
 * it cuts a half-diagonal, undoes the perspective and offsets the result from the screen centre.
 * Each axis keeps its last good value as a fallback.
 */
#include "ProjectionGeometry.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

namespace ProjectionGeometry {

namespace {

constexpr float kTiny = 0.0001f;
constexpr int kTopLeft = 0, kTopRight = 1, kBottomRight = 2, kBottomLeft = 3;

void _InitPoint(tagVBPRJSC_POINT* point, const tagTouchPacketData* touch) {
    point->x = float(touch->x);
    point->y = float(touch->y);
}

void _InitLine(tagVBPRJSC_LINE* line, const tagVBPRJSC_POINT* p, const tagVBPRJSC_POINT* q) {
    line->ptStart = *p;
    line->ptEnd = *q;
}

void _InitVector(tagVBPRJSC_POINT* vector, const tagVBPRJSC_LINE* line) {
    vector->x = line->ptEnd.x - line->ptStart.x;
    vector->y = line->ptEnd.y - line->ptStart.y;
}

float _CalcNorma(const tagVBPRJSC_POINT* v) { return std::sqrt(v->x * v->x + v->y * v->y); }

float _CalcDistance(const tagVBPRJSC_POINT* p, const tagVBPRJSC_POINT* q) {
    const tagVBPRJSC_POINT d{q->x - p->x, q->y - p->y};
    return _CalcNorma(&d);
}

void _CalcParallelLine(tagVBPRJSC_LINE* line, const tagVBPRJSC_POINT* p, const tagVBPRJSC_POINT* v) {
    line->ptStart = *p;
    line->ptEnd = tagVBPRJSC_POINT{p->x + v->x, p->y + v->y};
}

void _CalcMiddlePoint(tagVBPRJSC_POINT* point, const tagVBPRJSC_LINE* line) {
    point->x = (line->ptStart.x + line->ptEnd.x) * 0.5f;
    point->y = (line->ptStart.y + line->ptEnd.y) * 0.5f;
}

// Vectors are scaled to length 100, not 1.
void _NormalizeVector(tagVBPRJSC_POINT* v) {
    const float length = _CalcNorma(v);
    if (_IsEqual(length, 0.0f, kTiny)) return;
    v->x = v->x * 100.0f / length;
    v->y = v->y * 100.0f / length;
}

void _MultiplyVector(tagVBPRJSC_POINT* v, float f) {
    v->x *= f;
    v->y *= f;
}

// Lays a segment of the given length across v, centred on point. The quarter turn decides which
// end is the start: v = (0, 2), length 10 and point (0, 0) give (-5, 0) to (5, 0). Returns 0 when
// v has no length.
int _MakeOrtoganal(tagVBPRJSC_LINE* line, const tagVBPRJSC_POINT* point, float length, const tagVBPRJSC_POINT* v) {
    const float norma = _CalcNorma(v);
    if (_IsEqual(norma, 0.0f, kTiny)) return 0;
    tagVBPRJSC_POINT w{v->y, -v->x};
    _MultiplyVector(&w, length * 0.5f / norma);
    line->ptStart = tagVBPRJSC_POINT{point->x - w.x, point->y - w.y};
    line->ptEnd = tagVBPRJSC_POINT{point->x + w.x, point->y + w.y};
    return 1;
}

// The crossing lies at fraction fAt of the way from a to c. The longer part becomes the measuring
// line, and lSign tells whether it runs to a (1) or c (-1). Length 100 with fAt 0.4 splits into 40
// and 60, so lthFar is 60 and lSign is -1.
int _CalcDiagonal(tagVBPRJSC_DIAGONAL* diagonal, const tagVBPRJSC_POINT* a, const tagVBPRJSC_POINT* b,
                  const tagVBPRJSC_POINT* c, const tagVBPRJSC_POINT* d, const tagVBPRJSC_POINT* crossing, float fAt) {
    const float length = _CalcDistance(a, c);
    const float k1 = length * fAt;
    const float k2 = (1.0f - fAt) * length;
    diagonal->lthDiagonal = length;
    diagonal->lthFar = k1 > k2 ? k1 : k2;
    diagonal->lthNear = k1 > k2 ? k2 : k1;
    const float ab = _CalcDistance(a, b);
    const float cd = _CalcDistance(c, d);
    diagonal->lthSide = ab > cd ? ab : cd;
    if (k2 > k1) {
        diagonal->lSign = -1;
        _InitLine(&diagonal->lineHalf, crossing, c);
    } else {
        diagonal->lSign = 1;
        _InitLine(&diagonal->lineHalf, crossing, a);
    }
    return 1;
}

// The last coordinate each axis delivered, for touches whose construction line runs parallel to a half-diagonal.
float lthLastMX = 0.0f;
float lthLastMY = 0.0f;

// Finds the signed distance from the centre along one half-diagonal, by cutting it with the line
// through the touch and the vanishing point. Returns 0, with result untouched, when those two are
// parallel.
int _CalcCoordinate(const tagVBPRJSC_PROJECTION* projection, const tagVBPRJSC_DIAGONAL* diagonal,
                    const tagVBPRJSC_INTERSECT* vanishing, const tagVBPRJSC_POINT* point, float* result) {
    tagVBPRJSC_LINE line;
    if (vanishing->bParallel == 1) {
        _CalcParallelLine(&line, point, &vanishing->pt);
    } else {
        _InitLine(&line, &vanishing->pt, point);
    }
    tagVBPRJSC_INTERSECT crossing;
    if (_CalcIntersect(&crossing, &diagonal->lineHalf, &line, 1) == 0) return 0;
    const float v = diagonal->lthFar * crossing.fFirst;
    float m = 0.0f;
    if (_IsEqual(diagonal->fSin, 0.0f, kTiny)) {
        m = v;
    } else if (!_IsEqual(v, 0.0f, kTiny)) {
        // Undoes the foreshortening; the test on v keeps a touch at the centre from dividing by
        // zero. With fSec 1.25 and fPerspective 0.01, v = 50 gives 1 / (0.025 + 0.01), about 28.6,
        // and v = -50 about -66.7.
        m = 1.0f / (diagonal->fSec / v + diagonal->fPerspective);
    }
    *result = m * projection->fScale;
    return 1;
}

// Zero is excluded because SetTilt divides by the cosine; one is allowed because it means no tilt.
bool InUnitRange(float value) { return value > 0.0f && value <= 1.0f; }

void SetTilt(tagVBPRJSC_DIAGONAL* diagonal, float cosSquared) {
    diagonal->fCos = std::sqrt(cosSquared);
    diagonal->fSin = std::sqrt(1.0f - cosSquared);
    diagonal->fSec = 1.0f / diagonal->fCos;
    diagonal->fTan = diagonal->fSin / diagonal->fCos;
}

// The perspective factors and the scale; false when the model has no solution.
bool SetUpPerspective(tagVBPRJSC_PROJECTION* p, float markRatio) {
    tagVBPRJSC_DIAGONAL& y = p->diagY;
    tagVBPRJSC_DIAGONAL& x = p->diagX;
    const float FY = y.lthFar, NY = y.lthNear, FX = x.lthFar, NX = x.lthNear;
    const bool yBisected = _IsEqual(FY, NY, 1.0f) != 0;
    const bool xBisected = _IsEqual(FX, NX, 1.0f) != 0;
    if (yBisected && xBisected) {
        // The diagonals halve each other, so there is no perspective to undo, and the zero sine
        // makes _CalcCoordinate use distances unchanged. A corner diagonal of 2000, a screen
        // diagonal of 1000 and markRatio 1 give a scale of 0.5.
        y.fCos = x.fCos = 1.0f;
        y.fSin = x.fSin = 0.0f;
        const float diagonal = _CalcDistance(&p->ptCorner[kTopLeft], &p->ptCorner[kBottomRight]);
        if (_IsEqual(diagonal, 0.0f, kTiny)) return false;
        p->fScale = p->lthScreenDiagonal / diagonal / markRatio;
        return true;
    }
    // These equal 1/near - 1/far and 1/near + 1/far. Halves of 60 and 40 give about 0.0083 and
    // 0.0417, a ratio of 0.2.
    const float DY = (FY - NY) / (NY * FY), SY = (NY + FY) / (NY * FY);
    const float DX = (FX - NX) / (FX * NX), SX = (FX + NX) / (FX * NX);
    if (_IsEqual(FY, FX, 1.0f) && _IsEqual(NY, NX, 1.0f)) {
        // When both diagonals split alike, the differences of squares in the general solution
        // vanish, so the cosine comes from a side's length and the screen's proportions instead.
        float q = p->intersectY.bParallel == 0 ? (0.5f * x.lthSide / FX) / p->fHeightPart
                                               : (0.5f * y.lthSide / FY) / p->fWidthPart;
        float q2 = q * q;
        if (std::fabs(q) > 1.0f) {
            // A cosine above 1 would put a negative number under the root below, so 0.9 and its
            // square replace it.
            q = 0.9f;
            q2 = 0.81f;
        }
        for (tagVBPRJSC_DIAGONAL* d : {&y, &x}) {
            d->fCos = q;
            d->fSin = std::sqrt(1.0f - q2);
            d->fSec = 1.0f / q;
            d->fTan = d->fSin / q;
        }
        p->fTilt = ((FY - NY) / (FY + NY)) * (q / y.fSin);
    } else {
        float cos2Y = 0.0f, cos2X = 0.0f, tilt2 = 0.0f;
        if (yBisected) {
            cos2Y = 1.0f;
            // With FY = 45 and x halves of 60 and 40, c is about 0.94 and passes; FY = 50 gives
            // about 1.04, which the range test below refuses.
            const float c = FY * SX * 0.5f;
            cos2X = c * c;
            tilt2 = (DX * DX / (SX * SX)) * cos2X / (1.0f - cos2X);
        } else if (xBisected) {
            const float c = FX * SY * 0.5f;
            cos2Y = c * c;
            cos2X = 1.0f;
            tilt2 = (DY * DY / (SY * SY)) * cos2Y / (1.0f - cos2Y);
        } else {
            // K makes D * D * K / (1 - S * S * K) the same for both diagonals; that common value
            // is tilt2, so both share one tilt.
            const float K = (DX * DX - DY * DY) / (DX * DX * SY * SY - DY * DY * SX * SX);
            cos2Y = SY * SY * K;
            cos2X = SX * SX * K;
            tilt2 = (DX * DX - DY * DY) / (SY * SY - SX * SX);
        }
        // Written so that a value that is not a number fails too.
        if (!InUnitRange(cos2Y) || !InUnitRange(cos2X) || !(tilt2 > 0.0f)) return false;
        SetTilt(&y, cos2Y);
        SetTilt(&x, cos2X);
        p->fTilt = std::sqrt(tilt2);
    }
    if (!(p->fTilt > 0.0f)) return false;
    const float numerator = FY * (y.fCos - p->fTilt * y.fSin);
    if (!(numerator > 0.0f)) return false;
    p->lthDistance = numerator / p->fTilt;
    y.fPerspective = y.fTan / p->lthDistance;
    x.fPerspective = x.fTan / p->lthDistance;
    const float divisor = 2.0f * p->lthDistance * p->fTilt;
    if (_IsEqual(divisor, 0.0f, kTiny)) return false;
    p->fScale = p->lthScreenDiagonal / divisor / markRatio;
    return true;
}

// Keeps the value within the 16 bits it is cast to; 65535 itself never comes out.
int Clamp(int value) { return value < 0 ? 0 : (value > 65534 ? 65534 : value); }

// Truncation toward zero of a coordinate; one that is not a number, or beyond any screen, is never
// converted as it stands.
int TruncToInt(float value) {
    if (std::isnan(value)) return 0;
    return int(std::trunc(std::fmax(-1.0e8f, std::fmin(1.0e8f, value))));
}

}  // namespace

// The bounds are exclusive, and a NaN on either side counts as not equal.
int _IsEqual(float a, float b, float eps) {
    const float d = a - b;
    return (-eps < d && d < eps) ? 1 : 0;
}

// Solves P + t(Q - P) = R + s(S - R), storing t in fFirst and s in fSecond; either may lie outside
// 0 to 1. Lines (0, 0)-(10, 0) and (4, -2)-(4, 2) give t = 0.4, s = 0.5 and the point (4, 0). With
// bFirstOnly set, fSecond and pt stay zero.
int _CalcIntersect(tagVBPRJSC_INTERSECT* intersect, const tagVBPRJSC_LINE* line1, const tagVBPRJSC_LINE* line2,
                   int bFirstOnly) {
    const tagVBPRJSC_POINT P = line1->ptStart, Q = line1->ptEnd, R = line2->ptStart, S = line2->ptEnd;
    const float a = P.x - Q.x, b = S.y - R.y, c = P.y - Q.y, d = S.x - R.x;
    const float det = a * b - c * d;
    intersect->fFirst = 0.0f;
    intersect->fSecond = 0.0f;
    intersect->pt = tagVBPRJSC_POINT{0.0f, 0.0f};
    intersect->bParallel = _IsEqual(det, 0.0f, kTiny);
    if (intersect->bParallel) {
        // For parallel lines pt holds a direction, which _CalcCoordinate follows in place of a
        // vanishing point.
        _InitVector(&intersect->pt, line2);
        return 0;
    }
    const float e = P.x - R.x, f = P.y - R.y;
    intersect->fFirst = (b * e - d * f) / det;
    if (bFirstOnly) return 1;
    intersect->fSecond = (a * f - c * e) / det;
    if (std::fabs(intersect->fSecond) > std::fabs(intersect->fFirst)) {
        const float t = intersect->fSecond;
        intersect->pt = tagVBPRJSC_POINT{(1.0f - t) * R.x + t * S.x, (1.0f - t) * R.y + t * S.y};
    } else {
        const float t = intersect->fFirst;
        intersect->pt = tagVBPRJSC_POINT{(1.0f - t) * P.x + t * Q.x, (1.0f - t) * P.y + t * Q.y};
    }
    return 1;
}

int _IsParallel(const tagVBPRJSC_LINE* line1, const tagVBPRJSC_LINE* line2) {
    tagVBPRJSC_POINT v1, v2;
    _InitVector(&v1, line1);
    _InitVector(&v2, line2);
    _NormalizeVector(&v1);
    _NormalizeVector(&v2);
    const tagVBPRJSC_POINT negated{-v2.x, -v2.y};
    return (_CalcDistance(&v1, &v2) < 2.0f || _CalcDistance(&v1, &negated) < 2.0f) ? 1 : 0;
}

// Squares up a shape whose sides p0-p1 and p2-p3 run the same way, with the line between their
// midpoints nearly perpendicular to them. Each side is turned about its midpoint to be exactly
// perpendicular; bEqualise also gives both their mean length. The corners change only after every
// test has passed.
int _CheckForParallel(tagVBPRJSC_POINT* p0, tagVBPRJSC_POINT* p1, tagVBPRJSC_POINT* p2, tagVBPRJSC_POINT* p3,
                      int bEqualise) {
    tagVBPRJSC_LINE diagonal1, diagonal2;
    _InitLine(&diagonal1, p0, p3);
    _InitLine(&diagonal2, p2, p1);
    tagVBPRJSC_INTERSECT crossing;
    if (_CalcIntersect(&crossing, &diagonal1, &diagonal2, 1) == 0) return 0;

    tagVBPRJSC_LINE side1, side2;
    _InitLine(&side1, p0, p1);
    _InitLine(&side2, p2, p3);
    tagVBPRJSC_POINT d1, d2;
    _InitVector(&d1, &side1);
    _InitVector(&d2, &side2);
    _NormalizeVector(&d1);
    _NormalizeVector(&d2);
    if (!(_CalcDistance(&d1, &d2) < 2.0f)) return 0;

    tagVBPRJSC_POINT m1, m2, mm;
    _CalcMiddlePoint(&m1, &side1);
    _CalcMiddlePoint(&m2, &side2);
    tagVBPRJSC_LINE midLine;
    _InitLine(&midLine, &m1, &m2);
    _CalcMiddlePoint(&mm, &midLine);
    const tagVBPRJSC_POINT average{(d1.x + d2.x) * 0.5f, (d1.y + d2.y) * 0.5f};
    float len1 = _CalcDistance(p0, p1);
    float len2 = _CalcDistance(p2, p3);

    tagVBPRJSC_LINE test;
    if (_MakeOrtoganal(&test, &mm, _CalcDistance(&m1, &m2), &average) == 0) return 0;
    if (_IsParallel(&test, &midLine) == 0) return 0;
    if (bEqualise) len1 = len2 = (len1 + len2) * 0.5f;

    tagVBPRJSC_POINT across;
    _InitVector(&across, &midLine);
    tagVBPRJSC_LINE new1, new2;
    if (_MakeOrtoganal(&new1, &m1, len1, &across) == 0 || _MakeOrtoganal(&new2, &m2, len2, &across) == 0) return 0;
    *p0 = new1.ptStart;
    *p1 = new1.ptEnd;
    *p2 = new2.ptStart;
    *p3 = new2.ptEnd;
    return 1;
}

// Applies when p1-p3 cuts p0-p2 almost in half and the sides p0-p3 and p1-p2 are parallel. The end
// of p1-p3 nearer the crossing stays; the other moves so that this diagonal keeps its length but
// passes exactly through the middle of p0-p2.
int _CheckForSpecial(tagVBPRJSC_POINT* p0, tagVBPRJSC_POINT* p1, tagVBPRJSC_POINT* p2, tagVBPRJSC_POINT* p3) {
    tagVBPRJSC_LINE A, B, C, D;
    _InitLine(&A, p0, p2);
    _InitLine(&B, p1, p3);
    _InitLine(&C, p0, p3);
    _InitLine(&D, p1, p2);
    tagVBPRJSC_INTERSECT crossing;
    if (_CalcIntersect(&crossing, &A, &B, 0) == 0) return 0;
    const float t = crossing.fFirst;
    const float s = crossing.fSecond;
    if (_IsEqual(t, 0.5f, 0.01f) == 0) return 0;
    if (_IsParallel(&C, &D) == 0) return 0;
    if ((t < 0.5f) == (s < 0.5f)) return 0;
    tagVBPRJSC_POINT middle;
    _CalcMiddlePoint(&middle, &A);
    const float d = _CalcDistance(p1, p3);
    tagVBPRJSC_POINT* kept = s > 0.5f ? p3 : p1;
    tagVBPRJSC_POINT* moved = s > 0.5f ? p1 : p3;
    tagVBPRJSC_POINT toward{middle.x - kept->x, middle.y - kept->y};
    const float length = _CalcNorma(&toward);
    if (_IsEqual(length, 0.0f, kTiny)) return 0;
    *moved = tagVBPRJSC_POINT{kept->x + d * toward.x / length, kept->y + d * toward.y / length};
    return 1;
}

}  // namespace ProjectionGeometry

using namespace ProjectionGeometry;

int VBPRJSC_InitProjection(tagVBPRJSC_PROJECTION* projection, const tagTouchPacketData* touches, float fMarkRatio,
                           float fScreenWidth, float fScreenHeight, int bCondition) {
    // Zeroing also clears bValid, so after an early return VBPRJSC_GetScreenPoint refuses this
    // projection.
    std::memset(projection, 0, sizeof *projection);
    tagVBPRJSC_POINT* corner = projection->ptCorner;
    _InitPoint(&corner[kTopLeft], &touches[0]);
    _InitPoint(&corner[kTopRight], &touches[1]);
    // Touches arrive row by row, but the corners are stored around the ring, so touch 3 comes
    // before touch 2.
    _InitPoint(&corner[kBottomRight], &touches[3]);
    _InitPoint(&corner[kBottomLeft], &touches[2]);
    tagVBPRJSC_POINT* TL = &corner[kTopLeft];
    tagVBPRJSC_POINT* TR = &corner[kTopRight];
    tagVBPRJSC_POINT* BR = &corner[kBottomRight];
    tagVBPRJSC_POINT* BL = &corner[kBottomLeft];

    bool parallelMode = false;
    if (bCondition) {
        const int r1 = _CheckForParallel(TL, TR, BL, BR, 0);
        // Passing r1 makes this step equalise the sides if the first pair was squared up, which
        // yields a rectangle.
        const int r2 = _CheckForParallel(BL, TL, BR, TR, r1);
        parallelMode = r1 == 1 || r2 == 1;
        if (!parallelMode && _CheckForSpecial(TL, TR, BR, BL) == 0) _CheckForSpecial(TR, BR, BL, TL);
    }

    tagVBPRJSC_LINE top, right, bottom, left, diagonalY, diagonalX;
    _InitLine(&top, TL, TR);
    _InitLine(&right, TR, BR);
    _InitLine(&bottom, BR, BL);
    _InitLine(&left, BL, TL);
    _InitLine(&diagonalY, TL, BR);
    _InitLine(&diagonalX, TR, BL);

    if (parallelMode && _IsParallel(&right, &left)) {
        projection->intersectX = tagVBPRJSC_INTERSECT{1, 0.0f, 0.0f, {0.0f, 0.0f}};
        _InitVector(&projection->intersectX.pt, &right);
    } else {
        _CalcIntersect(&projection->intersectX, &right, &left, 0);
    }
    if (parallelMode && _IsParallel(&top, &bottom)) {
        projection->intersectY = tagVBPRJSC_INTERSECT{1, 0.0f, 0.0f, {0.0f, 0.0f}};
        _InitVector(&projection->intersectY.pt, &top);
    } else {
        _CalcIntersect(&projection->intersectY, &top, &bottom, 0);
    }
    tagVBPRJSC_INTERSECT& centre = projection->intersectCenter;
    if (_CalcIntersect(&centre, &diagonalY, &diagonalX, 0) == 0) return 0;
    const float t = centre.fFirst;
    const float s = centre.fSecond;
    // The crossing must lie strictly inside both diagonals. This rules out concave corners and
    // keeps the near halves from being zero where SetUpPerspective divides by them.
    if (!(t > 0.0f && t < 1.0f) || !(s > 0.0f && s < 1.0f)) return 0;
    _CalcDiagonal(&projection->diagY, TL, TR, BR, BL, &centre.pt, t);
    _CalcDiagonal(&projection->diagX, TR, BR, BL, TL, &centre.pt, s);

    projection->fScreenWidth = fScreenWidth;
    projection->fScreenHeight = fScreenHeight;
    projection->lthScreenDiagonal = std::sqrt(fScreenWidth * fScreenWidth + fScreenHeight * fScreenHeight);
    // These split a length along the diagonal into x and y: 800 by 600 has a diagonal of 1000 and
    // parts of 0.8 and 0.6.
    projection->fWidthPart = fScreenWidth / projection->lthScreenDiagonal;
    projection->fHeightPart = fScreenHeight / projection->lthScreenDiagonal;
    projection->lCenterX = int(std::trunc(fScreenWidth)) / 2;
    projection->lCenterY = int(std::trunc(fScreenHeight)) / 2;

    if (_IsEqual(fMarkRatio, 0.0f, kTiny)) fMarkRatio = 1.0f;
    projection->bValid = SetUpPerspective(projection, fMarkRatio) ? 1 : 0;
    return projection->bValid;
}

// Returns 0 only for an invalid projection; an axis that cannot be resolved reuses its last value,
// which starts at 0, the screen centre. The working values are static and shared by all
// projections, so calls must not overlap.
int VBPRJSC_GetScreenPoint(const tagVBPRJSC_PROJECTION* projection, const tagTouchPacketData* touch,
                           tagTouchPacketData* screenPoint) {
    if (projection->bValid == 0) return 0;
    static tagVBPRJSC_POINT ptTouch;
    static float lthScreenMX, lthScreenMY;
    static int lX, lY;
    _InitPoint(&ptTouch, touch);
    if (_CalcCoordinate(projection, &projection->diagX, &projection->intersectX, &ptTouch, &lthScreenMX)) {
        lthLastMX = lthScreenMX;
    } else {
        lthScreenMX = lthLastMX;
    }
    lX =
        Clamp(TruncToInt(projection->fWidthPart * lthScreenMX + 0.5f) * projection->diagX.lSign + projection->lCenterX);
    screenPoint->x = std::uint16_t(lX);
    if (_CalcCoordinate(projection, &projection->diagY, &projection->intersectY, &ptTouch, &lthScreenMY)) {
        lthLastMY = lthScreenMY;
    } else {
        lthScreenMY = lthLastMY;
    }
    // Subtracted because lSign is 1 when the half-diagonal runs to the top corner, while screen y
    // grows downward: 100 * 0.6 with a centre of 300 gives 240.
    lY = Clamp(projection->lCenterY -
               TruncToInt(projection->fHeightPart * lthScreenMY + 0.5f) * projection->diagY.lSign);
    screenPoint->y = std::uint16_t(lY);
    return 1;
}
