/*
 * Draws one page of a board into the current QuickDraw port: its backdrop, the pen samples over
 * it, then the reveal shade or spotlight if one runs. DrawBoard makes the full picture, while
 * NewPenPosition adds just the line to the newest sample; both set the pen through SetUpPen. The
 * backdrop is kept in an offscreen copy that serves full redraws and the erasers, which rub ink
 * out by copying the backdrop back. Reveal and spotlight work from a page copy taken on their
 * first draw and kept until a mode is turned off or Reset is called.
 */
#include "CBoardImage.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "CCursorUtil.h"
#include "CPenList.h"
#include "FloatToInt.h"
#include "MainThreadCall.h"
#include "PageImages.h"
#include "PageMapping.h"
#include "QDGuards.h"
#include "SystemCursors.h"

// Counts down: each DrawBoard call that finds it above zero takes one off and draws nothing, so a
// value of 2 skips the next two calls, whichever board they are for.
UInt32 gHackSuppressBoardImageDraw = 0;

namespace {

constexpr RGBColor sGreen{0x2D2D, 0x6464, 0x1919};
constexpr RGBColor sGray{0xC000, 0xC000, 0xC000};
constexpr RGBColor sPurple{0x5000, 0x0000, 0x0000};
constexpr RGBColor kSpotlightGray{0x6000, 0x6000, 0x6000};
constexpr RGBColor kSpotlightRim{0xE000, 0xE000, 0xE000};

Rect MakeRect(int left, int top, int right, int bottom) {
    return Rect{SInt16(top), SInt16(left), SInt16(bottom), SInt16(right)};
}

// The pen state a sample starts from when the list has none before it.
CPenPosition NoSample() {
    CPenPosition p;
    p.mPenKind = msg_BlackPen;
    return p;
}

bool PenDiffers(const CPenPosition& a, const CPenPosition& b) {
    return a.mPenKind != b.mPenKind || a.mWidthLevel != b.mWidthLevel || a.mColor != b.mColor;
}

// Whether the pen set up for b would not draw a: an eraser's nib follows its own width too.
bool NibDiffers(const CPenPosition& a, const CPenPosition& b) {
    return PenDiffers(a, b) || (IsEraserKind(a.mPenKind) && a.mPenWidth != b.mPenWidth);
}

// The direction of a line that steps through the same pixels in every way of
// stepping a line: along a row, a column or a diagonal; else none (0, 0).
Point StraightStep(Point from, Point to) {
    const int dh = to.h - from.h;
    const int dv = to.v - from.v;
    if (dh != 0 && dv != 0 && std::abs(dh) != std::abs(dv)) return Point{0, 0};
    // The signs of the two distances, v first as Point holds them: 5 right and 5 up gives v -1, h
    // 1. Two equal points also give (0, 0).
    return Point{SInt16((dv > 0) - (dv < 0)), SInt16((dh > 0) - (dh < 0))};
}

// Leaves out the points of the lines from start through the stroke that add no
// pixel to the pixels the lines step through: a point repeating the one before,
// and the points inside a run of lines along one row, column or diagonal. The
// pen painted at every step of what is left covers the same pixels.
void LeaveOutPointsAddingNoPixel(Point start, std::vector<Point>& stroke) {
    thread_local std::vector<Point> kept;
    // The start heads the list so that the first line has a direction too; it is dropped again at
    // the end. For a start at h 0 and points at h 3, 3 and 8 on one row, then one 4 below the
    // last, the second 3 is dropped, 8 replaces 3, and two points are left.
    kept.assign(1, start);
    for (const Point& p : stroke) {
        const size_t n = kept.size();
        // A first point equal to the start is kept, as a line that goes nowhere still paints one
        // nib, which is how a dot shows.
        if (n >= 2 && p == kept[n - 1]) continue;
        const Point before = n >= 2 ? StraightStep(kept[n - 2], kept[n - 1]) : Point{0, 0};
        const bool nothingBefore = n >= 2 && kept[n - 2] == kept[n - 1];
        // The direction must match, not just the row: a line that turns back keeps its turning
        // point, which the way back would miss.
        const bool alongBefore = (before.h != 0 || before.v != 0) && before == StraightStep(kept[n - 1], p);
        if (nothingBefore || alongBefore)
            kept[n - 1] = p;
        else
            kept.push_back(p);
    }
    stroke.assign(kept.begin() + 1, kept.end());
}

const BitMap* PortBits(GrafPtr port) { return GetPortBitMapForCopyBits(port); }
const BitMap* WorldBits(const LGWorld& world) { return GetPortBitMapForCopyBits(world.GetMacGWorld()); }

}  // namespace

// Between OpenRgn and CloseRgn the frame is collected instead of drawn; rgn must already be
// allocated, and its old contents are replaced.
void MakeOvalRgn(RgnHandle rgn, const Rect& r) {
    OpenRgn();
    FrameOval(&r);
    CloseRgn(rgn);
}

CBoardImage::CBoardImage(CPenList* page) : mPenList(page) {}

CBoardImage::~CBoardImage() { DisposeSpotlightEdgeRegion(); }

void CBoardImage::Reset(CPenList* page) {
    mPenList = page;
    mRevealMode = false;
    mSpotlightMode = false;
    mRevealTop = 100;
    mBackdropOptions.reset();
    DeleteEraserWorld();
    ReleaseModeWorlds();
    mDimWorld.reset();
    DisposeSpotlightEdgeRegion();
}

void CBoardImage::DrawBoard(int left, int top, int right, int bottom, RgnHandle clip, bool useThumb) {
    if (gHackSuppressBoardImageDraw > 0) {
        --gHackSuppressBoardImageDraw;
        return;
    }
    StClipRgnState clipState;
    StColorPenState penState;
    if (clip != nullptr) clipState.ClipToIntersection(clip);
    if (mPenList == nullptr) return;

    if (useThumb) {
        if (PageImages::DrawThumbImage(*mPenList, MakeRect(left, top, right, bottom), mThumbPixels)) return;
    }
    // While reveal or spotlight runs, the copy taken when it started stands for the page.
    if (!mPageCopyWorld) {
        // The backdrop goes first, as its copy would cover the ink; 0 asks for pens and erasers
        // together in the order they were made.
        DrawBackdropFromCopy(left, top, right, bottom);
        DrawList(left, top, right, bottom, 0);
    }
    // CopyBits tints by the current colours, so they must be black on white before the modes copy
    // anything.
    RGBForeColor(&QDColors::kBlack);
    RGBBackColor(&QDColors::kWhite);
    if (mSpotlightMode || mRevealMode) ComposeModes(clip);
}

void CBoardImage::ComposeModes(RgnHandle clip) {
    GrafPtr port = GetQDPort();
    if (port == nullptr) return;
    Rect all;
    GetPortBounds(port, &all);
    // Taken from the port just after DrawBoard drew the page there; later calls find the copy, and
    // DrawBoard then skips that drawing.
    if (!mPageCopyWorld) {
        mPageCopyWorld = std::make_unique<LGWorld>(all);
        CopyBits(PortBits(port), WorldBits(*mPageCopyWorld), &all, &all, srcCopy, nullptr);
    }
    if (!mCompositeWorld) mCompositeWorld = std::make_unique<LGWorld>(all);

    if (mRevealMode) {
        CopyBits(WorldBits(*mPageCopyWorld), WorldBits(*mCompositeWorld), &all, &all, srcCopy, clip);
        {
            StGrafPortSaver saver(mCompositeWorld->GetMacGWorld());
            const Rect shade{SInt16(TruncateToInt16(mRevealTop)), 0, 10000, 10000};
            RGBForeColor(&QDColors::kBlack);
            PaintRect(&shade);
        }
        CopyBits(WorldBits(*mCompositeWorld), PortBits(port), &all, &all, srcCopy, clip);
    }
    if (mSpotlightMode) {
        // Made once and kept until the spotlight is turned off, so moving the spot needs no new
        // dimming. The grey world is source and mask at once, which blends grey evenly into the
        // copy rather than painting it over.
        if (!mDimWorld) {
            mDimWorld = std::make_unique<LGWorld>(all, 0, 0, nullptr, nullptr, &kSpotlightGray);
            CopyBits(PortBits(port), WorldBits(*mDimWorld), &all, &all, srcCopy, nullptr);
            LGWorld grey(all, 0, 0, nullptr, nullptr, &kSpotlightGray);
            CopyMask(WorldBits(grey), WorldBits(grey), WorldBits(*mDimWorld), &all, &all, &all);
        }
        StNewRgn oval;
        MakeOvalRgn(oval, mSpotlightRect);
        // The dimmed page first, then the clear page through the oval, then the rim; the port gets
        // the finished result in one copy, so the steps are not seen on it.
        CopyBits(WorldBits(*mDimWorld), WorldBits(*mCompositeWorld), &all, &all, srcCopy, clip);
        CopyBits(WorldBits(*mPageCopyWorld), WorldBits(*mCompositeWorld), &all, &all, srcCopy, oval);
        DrawSpotlightRim();
        CopyBits(WorldBits(*mCompositeWorld), PortBits(port), &all, &all, srcCopy, clip);
    }
}

// The erasers' copy is the backdrop drawn at this very place: a full redraw copies it rather than
// drawing the picture again, scaled, every time.
void CBoardImage::DrawBackdropFromCopy(int left, int top, int right, int bottom) {
    UpdateEraserWorld(left, top, right, bottom);
    GrafPtr port = GetQDPort();
    if (!mEraserWorld || port == nullptr) {
        DrawBackdrop(left, top, right, bottom);
        return;
    }
    const Rect r = MakeRect(left, top, right, bottom);
    RGBForeColor(&QDColors::kBlack);
    RGBBackColor(&QDColors::kWhite);
    CopyBits(WorldBits(*mEraserWorld), PortBits(port), &r, &r, srcCopy, nullptr);
}

// Tells whether DrawBoard without a thumbnail would now start by copying a backdrop over the whole
// rectangle. It reads the suppress count without using it up, and it brings the copy up to date on
// the way.
bool CBoardImage::CoversWithBackdrop(int left, int top, int right, int bottom) {
    if (gHackSuppressBoardImageDraw > 0 || mPenList == nullptr || mPageCopyWorld) return false;
    UpdateEraserWorld(left, top, right, bottom);
    return mEraserWorld && LockPixels(mEraserWorld->GetPixMap()) && GetQDPort() != nullptr;
}

void CBoardImage::DrawBackdrop(int left, int top, int right, int bottom) {
    DrawBackdropInto(MakeRect(left, top, right, bottom));
}

void CBoardImage::DrawBackdropInto(const Rect& given) {
    if (mPenList == nullptr) return;
    CPicHandle* picture = mPenList->GetBackdrop().GetPicHandle();
    if (!picture->HoldsPicture()) return;
    const SBackdropOptions options = GetBackdropOptions();

    const int width = given.right - given.left;
    const int height = given.bottom - given.top;
    const Rect frame = picture->GetPicFrame();
    const double a = double(width) / double(height);
    const double b = double(frame.right - frame.left) / double(frame.bottom - frame.top);

    Rect r = given;
    if (options.mKeepProportions || a == b) {
        const Rect outer = r;
        // For a place of 400 x 300: a 200 x 100 picture takes the full width and a height of 200.
        // A square one is 300 x 300 when it must fit inside; otherwise it takes the full width and
        // is 400 high, more than the place holds.
        if (b > a)
            r.bottom = SInt16(r.top + TruncateToInt32(width / b));
        else if (options.mFitInside)
            r.right = SInt16(r.left + TruncateToInt32(height * b));
        else
            r.bottom = SInt16(r.top + TruncateToInt32(width / b));
        OffsetRect(&r, SInt16(outer.left - r.left), SInt16(outer.top - r.top));
        // Centres the picture; for the one 400 high the shift is -50, so it sticks out equally
        // above and below.
        OffsetRect(&r, SInt16(((outer.right - outer.left) - (r.right - r.left)) / 2),
                   SInt16(((outer.bottom - outer.top) - (r.bottom - r.top)) / 2));
    }

    RGBForeColor(&QDColors::kBlack);
    RGBBackColor(&QDColors::kWhite);
    picture->DrawPicture(r);

    // A picture within 2 pixels of the place on all sides counts as filling it and gets no frame.
    if (options.mFrame && (std::abs(r.left - given.left) > 2 || std::abs(r.top - given.top) > 2 ||
                           std::abs(r.right - given.right) > 2 || std::abs(r.bottom - given.bottom) > 2)) {
        Rect framed = r;
        InsetRect(&framed, -1, -1);
        FrameRect(&framed);
    }

    if (options.mCornerMark && mShowBackdropMark) {
        // A triangle in the top right corner, 5 pixels at thumbnail size and growing with the view
        // up to 8: a view 120 wide with a thumbnail 100 wide gives 6.
        const Rect thumb = GetThumbRect();
        const float scaled = float(width) / float(thumb.right - thumb.left) * 5.0f;
        const SInt16 s = scaled > 8.0f ? 8 : TruncateToInt16(scaled);
        PolyHandle mark = OpenPoly();
        MoveTo(SInt16(given.right - s), given.top);
        LineTo(given.right, SInt16(given.top + s));
        LineTo(given.right, given.top);
        LineTo(SInt16(given.right - s), given.top);
        ClosePoly();
        RGBForeColor(&sPurple);
        PaintPoly(mark);
        KillPoly(mark);
        RGBForeColor(&QDColors::kBlack);
    }
}

// Holds what DrawBackdropInto draws from. Anything new that changes how the backdrop looks must be
// added here and to the comparison below, or UpdateEraserWorld would keep an outdated copy.
CBoardImage::SEraserSource CBoardImage::CurrentEraserSource(const Rect& bounds) const {
    CPicHandle* picture = mPenList->GetBackdrop().GetPicHandle();
    return SEraserSource{
        mPenList, picture->GetID(), picture->GetPicture(), GetBackdropOptions(), mShowBackdropMark, GetThumbRect(),
        bounds};
}

bool CBoardImage::SEraserSource::operator==(const SEraserSource& other) const {
    return page == other.page && picture == other.picture && pixels == other.pixels && options == other.options &&
           cornerMark == other.cornerMark && EqualRect(&thumb, &other.thumb) && EqualRect(&bounds, &other.bounds);
}

void CBoardImage::UpdateEraserWorld(int left, int top, int right, int bottom) {
    if (mPenList == nullptr || !mPenList->GetBackdrop()->HoldsPicture()) {
        DeleteEraserWorld();
        return;
    }
    // The copy is drawn again only when what it shows changed: another page, picture, place or option.
    const Rect r = MakeRect(left, top, right, bottom);
    const SEraserSource source = CurrentEraserSource(r);
    if (mEraserWorld && source == mEraserSource) return;

    const bool quiet = mProjector != nullptr && mProjector->IsProjectorModeOn() &&
                       (mProjector->IsRevealRunning() || mProjector->IsSpotlightRunning());
    if (!quiet && IsMainThread()) CCursorUtil::SetTheCursor(kWatchCursor);

    // Drawn into a new world and swapped in when done, so an exception on the way leaves the old
    // copy with the source that describes it.
    auto world = std::make_unique<LGWorld>(r);
    {
        StGrafPortSaver saver(world->GetMacGWorld());
        DrawBackdropInto(r);
        PenNormal();
    }
    mEraserWorld = std::move(world);
    mEraserSource = source;
}

void CBoardImage::DeleteEraserWorld() { mEraserWorld.reset(); }

void CBoardImage::SetUpPen(const CPenPosition& sample, int width, int height) {
    DoPenColor(sample.mPenKind, sample.mColor);
    if (mPenList == nullptr) return;
    const CBoardMetrics& m = mPenList->GetMetrics();
    int w = 0, h = 0;
    if (IsEraserKind(sample.mPenKind)) {
        m.GetEraserWidth(sample, &w, &h);
        PageMapping::MapToViewPosition(*mPenList, (unsigned long)std::max(width, 0), (unsigned long)std::max(height, 0),
                                       w, h);
        PenSize(TruncateToInt16(w), TruncateToInt16(h));
        return;
    }
    const int level = sample.mWidthLevel + 1;
    if (m.mPenUnitsH == 0 || m.mPenUnitsV == 0) {
        w = h = mThinPens ? 1 : level;
    } else {
        // Scales with the view and rounds to the nearest pixel: a view 600 wide on a page 400
        // wide, at width level 0 and 1 unit, gives 1.5 and so 2.
        const float fw = float(width) / float(m.mWidth) * float(level) * float(m.mPenUnitsH);
        const float fh = float(height) / float(m.mHeight) * float(level) * float(m.mPenUnitsV);
        w = TruncateToInt32(double(fw) + 0.5);
        h = TruncateToInt32(double(fh) + 0.5);
    }
    if (w < 1) w = 1;
    if (h < 1) h = 1;
    if (sample.mPenKind == msg_HighlighterPen) {
        w *= 3;
        h *= 3;
    }
    PenSize(TruncateToInt16(w), TruncateToInt16(h));
}

void CBoardImage::DoPenColor(int kind, const RGBColor& colour) {
    SInt16 mode = srcCopy;
    switch (kind) {
        case msg_BluePen:
            RGBForeColor(&QDColors::kBlue);
            break;
        case msg_GreenPen:
            RGBForeColor(&sGreen);
            break;
        case msg_BlackPen:
            RGBForeColor(&QDColors::kBlack);
            break;
        case msg_RedPen:
            RGBForeColor(&QDColors::kRed);
            break;
        // White does the erasing when there is no backdrop copy; with one, CircularLinesTo copies
        // from it instead.
        case msg_LargeEraser:
        case msg_SmallEraser:
        case kPenKind_LargeViewEraser:
        case kPenKind_SmallViewEraser:
            RGBForeColor(&QDColors::kWhite);
            break;
        case msg_CustomColorPen:
            // Taken from the page and not from the sample, so changing the page's custom colour
            // changes ink already drawn with this pen at the next redraw.
            if (mPenList != nullptr) {
                const RGBColor custom = mPenList->GetCustomPenColor();
                RGBForeColor(&custom);
            }
            break;
        case msg_HighlighterPen:
            RGBForeColor(&colour);
            // Each component the smaller of pen and page: the highlighter only darkens.
            mode = adMin;
            break;
        default:
            break;
    }
    PenMode(mode);
}

void CBoardImage::DrawPenTo(const CPenPosition& s, bool circular) {
    if (IsEraserKind(s.mPenKind))
        CircularLineTo(s.mX, s.mY, mEraserWorld.get());
    else if (circular)
        CircularLineTo(s.mX, s.mY, nullptr);
    else
        SquareLineTo(s.mX, s.mY);
}

// Draws the samples in order; which is 0 for all, 1 for pens without erasers and 2 for erasers
// alone. A sample's mPenDown tells whether a line leads on from it: with A and B down and C up,
// lines run from A to B and from B to C, and the sample after C starts afresh.
void CBoardImage::DrawList(int left, int top, int right, int bottom, int which) {
    if (mPenList == nullptr) return;
    const int width = right - left;
    const int height = bottom - top;
    const unsigned long w = (unsigned long)std::max(width, 0);
    const unsigned long h = (unsigned long)std::max(height, 0);
    CPenPosition previous = NoSample();
    SetUpPen(previous, width, height);
    UpdateEraserWorld(left, top, right, bottom);
    bool circular = ViewServices::CurrentSettings().mCircularNibs;
    if (mNibOverride == 1) circular = true;
    if (mNibOverride == 2) circular = false;

    std::optional<PageMapping::ViewGrid> grid;
    if (mReduceToPixels && PageMapping::ViewGrid::Fits(*mPenList)) grid.emplace(*mPenList, w, h);

    const CPenList::PenVector& pens = mPenList->GetPens();
    const size_t count = pens.size();
    // The lines of one pen are gathered and swept together, so that where
    // neighbouring pieces of a stroke overlap their pixels are painted once.
    enum class Nib { kSquare, kOval, kEraser };
    Nib strokeNib = Nib::kSquare;
    std::vector<Point> stroke;
    // Draws from the port's present pen location with its present pen, so it has to run before
    // every SetUpPen or MoveTo in the loop and once at the end.
    auto sweep = [&] {
        if (stroke.empty()) return;
        if (mReduceToPixels) {
            PenState pen;
            GetPenState(&pen);
            LeaveOutPointsAddingNoPixel(pen.pnLoc, stroke);
        }
        if (strokeNib == Nib::kSquare)
            SquareLinesTo(stroke.data(), stroke.size());
        else
            CircularLinesTo(stroke.data(), stroke.size(), strokeNib == Nib::kEraser ? mEraserWorld.get() : nullptr);
        stroke.clear();
    };
    for (size_t i = 0; i < count; ++i) {
        CPenPosition s = pens[i];
        const bool eraser = IsEraserKind(s.mPenKind);
        if ((which == 1 && eraser) || (which == 2 && !eraser)) continue;
        const bool penChanged = NibDiffers(s, previous);
        if (penChanged) {
            sweep();
            SetUpPen(s, width, height);
        }
        if (grid)
            grid->MapToViewPosition(s);
        else
            PageMapping::MapToViewPosition(*mPenList, w, h, s);
        s.mX += left;
        s.mY += top;
        // An eraser's repeated samples are drawn all the same, as they always were.
        const bool repeated = !penChanged && !eraser && SameDisplayPosition(s, previous) && i + 1 != count;
        if (!repeated) {
            if (!previous.mPenDown) {
                sweep();
                MoveTo(SInt16(s.mX), SInt16(s.mY));
            } else {
                strokeNib = eraser ? Nib::kEraser : (circular ? Nib::kOval : Nib::kSquare);
                stroke.push_back(Point{SInt16(s.mY), SInt16(s.mX)});
            }
        }
        // Copied from the page, not from s just written, which would wait on the stores to s.
        previous = pens[i];
        previous.mX = s.mX;
        previous.mY = s.mY;
    }
    sweep();
    PenNormal();
}

// Draws just the line from the last sample but one to the newest, for a page being drawn on;
// outDrawn receives the part of the board it touched, or an empty rectangle when nothing was
// drawn.
void CBoardImage::NewPenPosition(int left, int top, int right, int bottom, Rect* outDrawn) {
    if (outDrawn != nullptr) *outDrawn = Rect{0, 0, 0, 0};
    if (mPenList == nullptr) return;
    const int width = right - left;
    const int height = bottom - top;
    const unsigned long w = (unsigned long)std::max(width, 0);
    const unsigned long h = (unsigned long)std::max(height, 0);
    const CPenList::PenVector& pens = mPenList->GetPens();
    CPenPosition last = pens.empty() ? NoSample() : pens.back();
    CPenPosition previous = pens.size() < 2 ? NoSample() : pens[pens.size() - 2];
    SetUpPen(previous, width, height);
    SetUpPen(last, width, height);
    UpdateEraserWorld(left, top, right, bottom);
    PageMapping::MapToViewPosition(*mPenList, w, h, last);
    PageMapping::MapToViewPosition(*mPenList, w, h, previous);
    const bool circular = ViewServices::CurrentSettings().mCircularNibs;
    const bool moved = last.mX != previous.mX || last.mY != previous.mY || PenDiffers(last, previous);
    // A sample that did not move is still drawn when it lifts the pen: pressing and releasing on
    // one spot leaves a dot.
    if (previous.mPenDown && (moved || !last.mPenDown)) {
        MoveTo(SInt16(left + previous.mX), SInt16(top + previous.mY));
        StClipRgnState clip;
        clip.ClipToIntersection(MakeRect(left, top, right, bottom));
        last.mX += left;
        last.mY += top;
        if (outDrawn != nullptr) {
            PenState pen;
            GetPenState(&pen);
            // The nib reaches half its size, rounded down, to the left of and above the line, as
            // in SquareLinesTo: a line from 10 to 20 with a nib 5 wide covers 8 to 23.
            const int halfW = pen.pnSize.h / 2, halfH = pen.pnSize.v / 2;
            const int px = left + previous.mX, py = top + previous.mY;
            const int x0 = std::min(px, last.mX), x1 = std::max(px, last.mX);
            const int y0 = std::min(py, last.mY), y1 = std::max(py, last.mY);
            const Rect swept{SInt16(y0 - halfH), SInt16(x0 - halfW), SInt16(y1 - halfH + pen.pnSize.v),
                             SInt16(x1 - halfW + pen.pnSize.h)};
            const Rect bounds = MakeRect(left, top, right, bottom);
            if (!SectRect(&swept, &bounds, outDrawn)) *outDrawn = Rect{0, 0, 0, 0};
        }
        DrawPenTo(last, circular);
    }
    PenNormal();
}

// Takes over the object given, which the caller must not delete; nullptr goes back to the common
// settings.
void CBoardImage::SetBackdropOptions(SBackdropOptions* options) {
    mBackdropOptions.reset(options);
    DeleteEraserWorld();
}

SBackdropOptions CBoardImage::GetBackdropOptions() const {
    return mBackdropOptions ? *mBackdropOptions : ViewServices::CurrentSettings().mBackdrop;
}

void CBoardImage::ReleaseModeWorlds() {
    mPageCopyWorld.reset();
    mCompositeWorld.reset();
}

// Turning off drops the page copy, which makes DrawBoard draw the page itself again; if reveal
// still runs, ComposeModes takes a new copy from that drawing.
void CBoardImage::SetSpotlightMode(bool on) {
    mSpotlightMode = on;
    if (!on) {
        ReleaseModeWorlds();
        mDimWorld.reset();
    }
}

void CBoardImage::SetRevealMode(bool on) {
    mRevealMode = on;
    if (!on) ReleaseModeWorlds();
}

// Just outside the oval, so that it shows where the window is cut to let the screen show through the spot.
void CBoardImage::DrawSpotlightRim() {
    StGrafPortSaver saver(mCompositeWorld->GetMacGWorld());
    const Rect rim = SpotlightDrawnRect();
    PenSize(kSpotlightRimWidth, kSpotlightRimWidth);
    RGBForeColor(&kSpotlightRim);
    FrameOval(&rim);
    PenNormal();
}

Rect CBoardImage::SpotlightDrawnRect() const {
    Rect drawn = mSpotlightRect;
    InsetRect(&drawn, SInt16(-kSpotlightRimWidth), SInt16(-kSpotlightRimWidth));
    return drawn;
}

// Built on the first request and kept, so DisposeSpotlightEdgeRegion has to be called whenever the
// spot or the band changes. The board owns the region; callers must not dispose of it.
RgnHandle CBoardImage::GetSpotlightEdgeRegion() {
    if (mSpotlightEdgeRgn == nullptr) {
        Rect outer = mSpotlightRect;
        InsetRect(&outer, SInt16(-mSpotlightEdgeBand), SInt16(-mSpotlightEdgeBand));
        // Twice the band in from the outer edge is one band inside the spot: with a band of 4, a
        // spot from 100 to 200 gives 96 to 204 and 104 to 196.
        Rect inner = outer;
        InsetRect(&inner, SInt16(2 * mSpotlightEdgeBand), SInt16(2 * mSpotlightEdgeBand));
        StNewRgn a, b;
        MakeOvalRgn(a, outer);
        MakeOvalRgn(b, inner);
        RgnHandle ring = NewRgn();
        DiffRgn(a, b, ring);
        mSpotlightEdgeRgn = ring;
    }
    return mSpotlightEdgeRgn;
}

void CBoardImage::DisposeSpotlightEdgeRegion() {
    if (mSpotlightEdgeRgn != nullptr) DisposeRgn(mSpotlightEdgeRgn);
    mSpotlightEdgeRgn = nullptr;
}

// Gives 0 away from the edge, 1 to 4 for top, bottom, left and right, and 5 to 8 for upper left,
// upper right, lower left and lower right. Sides are tried first. With a spot from 100 to 200 both
// ways and a band of 4, h 150, v 98 gives 1 and h 185, v 115 gives 6.
int CBoardImage::GetSpotlightEdgeCode(Point pt) {
    if (!PtInRgn(pt, GetSpotlightEdgeRegion())) return 0;
    const Rect& r = mSpotlightRect;
    if (std::abs(pt.v - r.top) <= mSpotlightEdgeBand) return 1;
    if (std::abs(pt.v - r.bottom) <= mSpotlightEdgeBand) return 2;
    if (std::abs(pt.h - r.left) <= mSpotlightEdgeBand) return 3;
    if (std::abs(pt.h - r.right) <= mSpotlightEdgeBand) return 4;
    const int midV = r.top + (r.bottom - r.top) / 2;
    const int midH = r.left + (r.right - r.left) / 2;
    if (pt.v < midV) return pt.h >= midH ? 6 : 5;
    return pt.h >= midH ? 8 : 7;
}

Rect CBoardImage::GetThumbRect() const {
    return mPenList != nullptr ? PageImages::GetThumbRect(*mPenList) : Rect{0, 0, 0, 0};
}

CString CBoardImage::GetTitle() const {
    return mPenList != nullptr ? PageImages::GetTitle(*mPenList) : CString(1000, 6);
}

double CBoardImage::GetAspectRatio() const { return mPenList != nullptr ? mPenList->GetMetrics().mAspect : 1.0; }

void CBoardImage::DrawProjectorGhost(int left, int top, int right, int bottom) {
    if (mPenList == nullptr || mProjectorOutline.size() < 4) return;
    const unsigned long w = (unsigned long)std::max(right - left, 0);
    const unsigned long h = (unsigned long)std::max(bottom - top, 0);
    PolyHandle ghost = OpenPoly();
    bool first = true;
    for (int index : {0, 2, 3, 1, 0}) {
        int x = mProjectorOutline[size_t(index)].h;
        int y = mProjectorOutline[size_t(index)].v;
        PageMapping::MapToViewPosition(*mPenList, w, h, x, y);
        if (first)
            MoveTo(SInt16(x), SInt16(y));
        else
            LineTo(SInt16(x), SInt16(y));
        first = false;
    }
    ClosePoly();
    // Mapping gives positions within the view, so the finished outline is moved to the board's
    // corner in one step.
    OffsetPoly(ghost, SInt16(left), SInt16(top));
    PenNormal();
    RGBForeColor(&sGray);
    PaintPoly(ghost);
    RGBForeColor(&QDColors::kBlack);
    FramePoly(ghost);
    KillPoly(ghost);
}

void SquareLineTo(int h, int v) {
    const Point to{SInt16(v), SInt16(h)};
    SquareLinesTo(&to, 1);
}

void SquareLinesTo(const Point* points, size_t count) {
    if (count == 0) return;
    PenState pen;
    GetPenState(&pen);
    const int halfW = pen.pnSize.h / 2;
    const int halfH = pen.pnSize.v / 2;
    thread_local std::vector<Point> nibCorners;
    nibCorners.clear();
    for (size_t i = 0; i < count; ++i)
        nibCorners.push_back(Point{SInt16(points[i].v - halfH), SInt16(points[i].h - halfW)});
    // QuickDraw hangs the pen to the right of and below its location, so the location is moved
    // back by half the nib: with a nib of 5, a point at 10 is drawn from 8 to 12.
    Move(SInt16(-halfW), SInt16(-halfH));
    LinesTo(nibCorners.data(), count);
    // Puts the location back on the true point, where the next line starts; otherwise each call
    // would shift the stroke by half a nib.
    MoveTo(points[count - 1].h, points[count - 1].v);
}

void CircularLineTo(int h, int v, const LGWorld* source) {
    const Point to{SInt16(v), SInt16(h)};
    CircularLinesTo(&to, 1, source);
}

void CircularLinesTo(const Point* points, size_t count, const LGWorld* source) {
    if (source == nullptr) {
        OvalNibLinesTo(points, count);
        return;
    }
    // Copying is tinted by the port's colours, as with CopyBits, and the eraser's pen has set
    // white.
    RGBForeColor(&QDColors::kBlack);
    RGBBackColor(&QDColors::kWhite);
    CopyOvalNibLinesTo(WorldBits(*source), points, count);
}
