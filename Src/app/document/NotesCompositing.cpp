/*
 * Merges notes into a page by mapping between the page's upright rectangle and the screen
 * quadrilateral on the board. AddNotes straightens the notes into the page's space and nests the
 * backdrop in a larger picture; AddNotesDistort bends the page's strokes into board space and
 * warps the backdrop's pixels to fit. Both build the mapper, and leave if there is none, before
 * they touch the page; then they place the page's strokes, insert the notes at index 0 and replace
 * the backdrop last. Screen quadrilaterals run top-left, bottom-left, top-right, bottom-right.
 */
#include "NotesCompositing.h"

#include <QPainter>
#include <QPolygonF>
#include <QTransform>
#include <algorithm>
#include <optional>

#include "CBoardMetrics.h"
#include "CPenList.h"
#include "CPicRef.h"
#include "CQuadraticMapper.h"
#include "FloatToInt.h"
#include "LGWorld.h"
#include "Pictures.h"
#include "QDGuards.h"
#include "QDPort.h"

namespace {

// The longer side of every picture frame the compositing makes, in picture units.
constexpr double kFrameUnits = 10000.0;

// The four-point mapper taking each source corner onto its destination; nothing when the corners
// admit no mapping.
std::optional<CQuadraticMapper> CornerMapper(const SScreenQuad& source, const SScreenQuad& destination) {
    CQuadraticMapper mapper;
    mapper.mNumPoints = 4;
    // Corners pair up by index, so both quadrilaterals must list them in the same order.
    std::copy(source.begin(), source.end(), mapper.mBoardPoints);
    std::copy(destination.begin(), destination.end(), mapper.mScreenPoints);
    mapper.mValid = true;
    if (!mapper.FinalizeMapping()) return std::nullopt;
    return mapper;
}

CPenList::PenVector Mapped(const CPenList::PenVector& pens, const CQuadraticMapper& mapper) {
    CPenList::PenVector mapped = pens;
    for (CPenPosition& p : mapped) mapper.ConvertToScreenCoords(p.mX, p.mY);
    return mapped;
}

CPenList::PenVector Moved(CPenList::PenVector pens, SInt32 dx, SInt32 dy) {
    for (CPenPosition& p : pens) {
        p.mX += dx;
        p.mY += dy;
    }
    return pens;
}

// Include can only grow the box. AddNotes starts it at the page's own area, which keeps dx and dy
// from going negative.
struct SBox {
    SInt32 left, top, right, bottom;
    void Include(SInt32 x, SInt32 y) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
};

// Takes left before top, though Rect stores top first.
Rect ScaledRect(double left, double top, double right, double bottom, double s) {
    return Rect{TruncateToInt16(top * s), TruncateToInt16(left * s), TruncateToInt16(bottom * s),
                TruncateToInt16(right * s)};
}

// A picture with that frame, recorded from what `draw` does inside a small offscreen world.
CPicRef RecordPicture(const Rect& frame, SInt16 depth, const auto& draw) {
    LGWorld world(Rect{0, 0, 100, 100}, depth, useTempMem);
    world.SetBounds(frame);
    StGrafPortSaver saver(world.GetMacGWorld());
    // The world has to be the current port by now, because OpenPicture records what is drawn in
    // that port until ClosePicture.
    PicHandle picture = OpenPicture(&frame);
    if (picture == nullptr) return CPicRef();
    draw(world);
    ClosePicture();
    return CPicRef(new CPicHandle(picture, false, false, false));
}

// The old backdrop drawn over a world of its frame's size, warped into the destination quadrilateral
// (top-left, bottom-left, top-right, bottom-right) of a world covering `area`.
std::unique_ptr<LGWorld> WarpBackdrop(CPicHandle& backdrop, const Rect& area, const SScreenQuad& corners) {
    Rect frame = backdrop.GetPicFrame();
    const SInt16 w = SInt16(frame.right - frame.left);
    const SInt16 h = SInt16(frame.bottom - frame.top);
    const Rect sourceRect{0, 0, h, w};
    LGWorld source(sourceRect, 32, useTempMem);
    {
        StGrafPortSaver saver(source.GetMacGWorld());
        backdrop.DrawPicture(sourceRect);
    }
    auto warped = std::make_unique<LGWorld>(area, 32, useTempMem);
    // Qt walks around the outline, so the indices 0, 2, 3, 1 below turn the screen order into
    // top-left, top-right, bottom-right, bottom-left, in step with these points.
    const QPolygonF from({QPointF(0, 0), QPointF(w, 0), QPointF(w, h), QPointF(0, h)});
    // The image's pixels count from 0, 0, so the area's origin comes off the corners.
    const auto at = [&](const SPoint32& p) { return QPointF(p.h - area.left, p.v - area.top); };
    const QPolygonF to({at(corners[0]), at(corners[2]), at(corners[3]), at(corners[1])});
    QTransform matrix;
    QImage* sourcePixels = PixMapImage(source.GetPixMap());
    QImage* warpedPixels = PixMapImage(warped->GetPixMap());
    if (sourcePixels != nullptr && warpedPixels != nullptr && QTransform::quadToQuad(from, to, matrix)) {
        QPainter painter(warpedPixels);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setTransform(matrix);
        painter.drawImage(QPointF(0, 0), *sourcePixels);
    }
    return warped;
}

}  // namespace

namespace NotesCompositing {

bool AddNotes(CPenList& page, const CPenList& notes, const SScreenQuad& screen) {
    const CBoardMetrics& metrics = page.GetMetrics();
    const SInt32 x0 = screen[0].h;
    const SInt32 y0 = screen[0].v;
    const SInt32 W = metrics.mWidth;
    const SInt32 H = metrics.mHeight;
    // The page's own rectangle, unscaled, with its top-left on the screen's top-left corner.
    // Mapping onto it removes the skew from the notes while the page's strokes need no more than a
    // shift.
    const SScreenQuad upright = {SPoint32{x0, y0}, SPoint32{x0, y0 + H}, SPoint32{x0 + W, y0},
                                 SPoint32{x0 + W, y0 + H}};
    const std::optional<CQuadraticMapper> mapper = CornerMapper(screen, upright);
    if (!mapper) return false;

    SBox box{x0, y0, x0 + W, y0 + H};
    CPenList::PenVector mappedNotes = Mapped(notes.GetPens(), *mapper);
    for (const CPenPosition& p : mappedNotes) box.Include(p.mX, p.mY);
    // The notes' whole area counts for the box, ink or not.
    const SInt32 wn = notes.GetMetrics().mWidth;
    const SInt32 hn = notes.GetMetrics().mHeight;
    for (SPoint32 corner : {SPoint32{0, 0}, SPoint32{wn, 0}, SPoint32{0, hn}, SPoint32{wn, hn}}) {
        mapper->ConvertToScreenCoords(corner);
        box.Include(corner.h, corner.v);
    }

    // The page's origin stands at x0, y0 in the mapped space and moves to its place inside the
    // box. With x0 = 100, W = 400 and the leftmost note at 40, the box runs from 40 to 500: the
    // strokes shift by 60, the notes by -40, and the page becomes 460 wide.
    const SInt32 dx = x0 - box.left;
    const SInt32 dy = y0 - box.top;
    // The page's strokes shift before the notes go in; the other way round the notes would be
    // shifted twice.
    page.SetPens(Moved(page.GetPens(), dx, dy));
    page.InsertStroke(Moved(std::move(mappedNotes), -box.left, -box.top), 0);
    const double boxWidth = double(box.right) - box.left;
    const double boxHeight = double(box.bottom) - box.top;
    page.Resize(0, 0, box.right - box.left, box.bottom - box.top);

    // The old backdrop keeps its place relative to the old strokes in a frame of about 10000 units.
    const double s = kFrameUnits / (boxWidth > boxHeight ? boxWidth : boxHeight);
    const Rect frame = ScaledRect(0, 0, boxWidth, boxHeight, s);
    // The old page's area inside the box, in picture units. For a box 460 by 300 with dx = 60, s
    // is about 21.74, the frame is 10000 by 6521 and the old backdrop starts at 1304.
    const Rect old = ScaledRect(dx, dy, double(x0) + W - box.left, double(y0) + H - box.top, s);
    CPicRef oldBackdrop = page.GetBackdrop();
    page.SetBackdrop(RecordPicture(frame, 0, [&](LGWorld&) { oldBackdrop->DrawPicture(old); }));
    return true;
}

bool AddNotesDistort(CPenList& page, const CPenList& notes, const CBoardMetrics& board, const SScreenQuad& screen) {
    const CBoardMetrics old = page.GetMetrics();
    const double s = kFrameUnits / (board.mWidth > board.mHeight ? double(board.mWidth) : double(board.mHeight));
    // Board units become inches, then page units, before s applies, separately for the two axes.
    // If the board's longer side is 8000, s is 1.25; with 1000 units per inch on the board and 500
    // on the page, sx is 0.625 and a corner at 4000 lands at 2500.
    const double sx = s * (old.mUnitsPerInchH / board.mUnitsPerInchH);
    const double sy = s * (old.mUnitsPerInchV / board.mUnitsPerInchV);
    SScreenQuad scaled;
    for (size_t i = 0; i < scaled.size(); ++i) {
        scaled[i] = SPoint32{TruncateToInt32(screen[i].h * sx), TruncateToInt32(screen[i].v * sy)};
    }
    // Each side is taken from the two corners that belong to it, so this relies on the corner
    // order.
    Rect area{TruncateToInt16(std::min(scaled[0].v, scaled[2].v)), TruncateToInt16(std::min(scaled[0].h, scaled[1].h)),
              TruncateToInt16(std::max(scaled[1].v, scaled[3].v)), TruncateToInt16(std::max(scaled[2].h, scaled[3].h))};
    // A calibration that collapsed the screen onto a line leaves nothing to warp into.
    if (area.right <= area.left || area.bottom <= area.top) return false;

    const SInt32 W = old.mWidth;
    const SInt32 H = old.mHeight;
    const SScreenQuad pageCorners = {SPoint32{0, 0}, SPoint32{0, H}, SPoint32{W, 0}, SPoint32{W, H}};
    const std::optional<CQuadraticMapper> mapper = CornerMapper(pageCorners, screen);
    if (!mapper) return false;

    // The notes are already in board coordinates, so the page's strokes are mapped before the
    // notes join them. The metrics change last, as the mapper was built from the old size.
    page.SetPens(Mapped(page.GetPens(), *mapper));
    page.InsertStroke(notes, 0);
    page.SetMetrics(board);
    const CPicRef oldBackdrop = page.GetBackdrop();
    // Without a picture the work is done: strokes and metrics are already in place.
    if (!oldBackdrop->HoldsPicture()) return true;

    Rect frame = oldBackdrop->GetPicFrame();
    const double w = double(frame.right) - frame.left;
    const double h = double(frame.bottom) - frame.top;
    // The warped image needs no more pixels than the source picture has.
    const double f = std::min(w / (area.right - area.left), h / (area.bottom - area.top));
    area = ScaledRect(area.left, area.top, area.right, area.bottom, f);
    // The corners shrink by the same factor as the area, since WarpBackdrop measures them from the
    // area's origin.
    for (SPoint32& corner : scaled) corner = SPoint32{TruncateToInt32(corner.h * f), TruncateToInt32(corner.v * f)};
    // The whole board at the warped image's scale, truncated before f applies just as the corners
    // were. A board 8000 by 6000 with sx = sy = 1.25 and f = 0.12 gives about 1200 by 900.
    const Rect whole{0, 0, TruncateToInt16(TruncateToInt32(board.mHeight * sy) * f),
                     TruncateToInt16(TruncateToInt32(board.mWidth * sx) * f)};
    // Truncation after the shrinking can leave no width or height. Unlike the earlier check this
    // returns true, because the page has already been changed.
    if (area.right <= area.left || area.bottom <= area.top) {
        page.SetBackdrop(CPicRef());  // too small a picture to show anything at this size
        return true;
    }

    const std::unique_ptr<LGWorld> warped = WarpBackdrop(*oldBackdrop.GetPicHandle(), area, scaled);
    // The picture's frame is the whole board, while the warped pixels fill just the area around
    // the screen.
    page.SetBackdrop(
        RecordPicture(whole, 32, [&](LGWorld& host) { warped->CopyImage(host.GetMacGWorld(), area, srcCopy); }));
    return true;
}

}  // namespace NotesCompositing
