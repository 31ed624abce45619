// Touch-panel coordinates to screen pixels from four calibration touches, one
// at each screen corner. The projected picture is taken as a perspective view
// of the screen: the crossing of the calibration quadrilateral's diagonals is
// the screen centre, each diagonal gets a one-dimensional perspective map, and
// each screen axis is read off one diagonal through the vanishing point of the
// matching pair of sides. Plain functions on caller-owned records; nothing is
// allocated. VBPRJSC_GetScreenPoint keeps its last good values in statics and
// serves one thread.
#pragma once

#include <cstdint>

struct tagTouchPacketData {
    std::uint16_t x;
    std::uint16_t y;
};

struct tagVBPRJSC_POINT {
    float x;
    float y;
};

struct tagVBPRJSC_LINE {
    tagVBPRJSC_POINT ptStart;
    tagVBPRJSC_POINT ptEnd;
};

struct tagVBPRJSC_INTERSECT {
    int bParallel;
    float fFirst;
    float fSecond;
    tagVBPRJSC_POINT pt;
};

struct tagVBPRJSC_DIAGONAL {
    float lthDiagonal;
    float lthFar;
    float lthNear;
    tagVBPRJSC_LINE lineHalf;
    float lthSide;
    int lSign;
    float fCos;
    float fSin;
    float fSec;
    float fTan;
    float fPerspective;
};

struct tagVBPRJSC_PROJECTION {
    int bValid;
    float fScreenWidth;
    float fScreenHeight;
    float lthScreenDiagonal;
    float fWidthPart;
    float fHeightPart;
    int lCenterX;
    int lCenterY;
    float fScale;
    tagVBPRJSC_POINT ptCorner[4];  // top-left, top-right, bottom-right, bottom-left
    tagVBPRJSC_DIAGONAL diagY;     // top-left to bottom-right
    tagVBPRJSC_DIAGONAL diagX;     // top-right to bottom-left
    tagVBPRJSC_INTERSECT intersectX;
    tagVBPRJSC_INTERSECT intersectY;
    tagVBPRJSC_INTERSECT intersectCenter;
    float fTilt;
    float lthDistance;
};

// touches: top-left, top-right, bottom-left, bottom-right of the screen. fMarkRatio: the screen's
// half-diagonal over the marks' distance from the centre (near 0 counts as 1). bCondition straightens
// nearly regular quadrilaterals first. 1 when the record maps touches.
int VBPRJSC_InitProjection(tagVBPRJSC_PROJECTION* projection, const tagTouchPacketData* touches, float fMarkRatio,
                           float fScreenWidth, float fScreenHeight, int bCondition);
// 1 when screenPoint's x and y were written; 0 (nothing written) when the projection is not valid.
int VBPRJSC_GetScreenPoint(const tagVBPRJSC_PROJECTION* projection, const tagTouchPacketData* touch,
                           tagTouchPacketData* screenPoint);

// The internal operations, for their tests.
namespace ProjectionGeometry {
int _IsEqual(float a, float b, float eps);
int _CalcIntersect(tagVBPRJSC_INTERSECT* intersect, const tagVBPRJSC_LINE* line1, const tagVBPRJSC_LINE* line2,
                   int bFirstOnly);
int _IsParallel(const tagVBPRJSC_LINE* line1, const tagVBPRJSC_LINE* line2);
int _CheckForParallel(tagVBPRJSC_POINT* p0, tagVBPRJSC_POINT* p1, tagVBPRJSC_POINT* p2, tagVBPRJSC_POINT* p3,
                      int bEqualise);
int _CheckForSpecial(tagVBPRJSC_POINT* p0, tagVBPRJSC_POINT* p1, tagVBPRJSC_POINT* p2, tagVBPRJSC_POINT* p3);
}  // namespace ProjectionGeometry
