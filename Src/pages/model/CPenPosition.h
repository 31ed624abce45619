// One pen sample as a board reports it, and the pen kinds it carries. A stroke
// is a run of pen-down samples closed by one pen-up sample, stored too.
#pragma once

#include "ToolboxTypes.h"

// Pen kinds. The board numbers double as the messages by which boards announce
// a pen change.
enum class EPenKind : SInt32 {
    BluePen = 2000,
    GreenPen = 2001,
    BlackPen = 2002,
    RedPen = 2003,
    LargeEraser = 2004,
    SmallEraser = 2005,
    LargeViewEraser = 2006,
    None = 2007,
    SmallViewEraser = 2008,
    CustomColorPen = 2009,
    HighlighterPen = 2010,
};

// The numbers of the kinds as samples store them and messages carry them; they
// keep their message names.
constexpr SInt32 msg_BluePen = SInt32(EPenKind::BluePen);
constexpr SInt32 msg_GreenPen = SInt32(EPenKind::GreenPen);
constexpr SInt32 msg_BlackPen = SInt32(EPenKind::BlackPen);
constexpr SInt32 msg_RedPen = SInt32(EPenKind::RedPen);
constexpr SInt32 msg_LargeEraser = SInt32(EPenKind::LargeEraser);
constexpr SInt32 msg_SmallEraser = SInt32(EPenKind::SmallEraser);
constexpr SInt32 kPenKind_LargeViewEraser = SInt32(EPenKind::LargeViewEraser);
constexpr SInt32 kPenKind_None = SInt32(EPenKind::None);
constexpr SInt32 kPenKind_SmallViewEraser = SInt32(EPenKind::SmallViewEraser);
constexpr SInt32 msg_CustomColorPen = SInt32(EPenKind::CustomColorPen);
constexpr SInt32 msg_HighlighterPen = SInt32(EPenKind::HighlighterPen);

// The pen kinds a board announces as pen changes: its pens and erasers, the
// custom colour pen and the highlighter (the view erasers are the views' own).
constexpr bool IsBoardPenKind(long kind) {
    return kind == msg_BluePen || kind == msg_GreenPen || kind == msg_BlackPen || kind == msg_RedPen ||
           kind == msg_LargeEraser || kind == msg_SmallEraser || kind == msg_CustomColorPen ||
           kind == msg_HighlighterPen;
}

// Board erasers (2004, 2005) and view erasers (2006, 2008); 2007 is no kind.
constexpr bool IsEraserKind(SInt32 kind) {
    return kind == msg_LargeEraser || kind == msg_SmallEraser || kind == kPenKind_LargeViewEraser ||
           kind == kPenKind_SmallViewEraser;
}

// A document holds tens of millions of samples, so the fields are ordered for
// 28 bytes without padding; the width level is held in the byte it is stored in.
struct CPenPosition {
    SInt32 mX = 0;      // board units, 0 at the left
    SInt32 mY = 0;      // board units, 0 at the top
    UInt32 mTicks = 0;  // 1/60 second
    SInt32 mPenKind = 0;
    float mPenWidth = 0.0f;  // nib width in inches; only the view erasers draw with it
    RGBColor mColor;
    SInt8 mWidthLevel = 0;  // 0 is the thinnest
    bool mPenDown = false;
};
static_assert(sizeof(CPenPosition) == 28, "a sample grew: every page in memory grows with it");

// The comparison pages use for display positions: times and nib widths do not count.
constexpr bool SameDisplayPosition(const CPenPosition& a, const CPenPosition& b) {
    return a.mX == b.mX && a.mY == b.mY && a.mPenDown == b.mPenDown && a.mPenKind == b.mPenKind &&
           a.mWidthLevel == b.mWidthLevel && a.mColor == b.mColor;
}
