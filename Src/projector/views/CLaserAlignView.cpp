/*
 * Lays out the picture of the board with its two laser scanners, and keeps the meters and arrows
 * around it following the board's readings. FinishCreateSelf records the panes' original layout,
 * and AdjustSizes computes new frames from those records after a resize or a zoom, so rounding
 * does not build up. While idling, SpendTime looks for a new reading and AdjustMeter stores it in
 * mMeters. The child panes draw from that same array and pass clicks back to ClickScanner. Pane
 * numbers are fixed in the code: 3, 4, 8 and 9 are the screw meters, 5, 6, 10 and 11 their arrows.
 */
#include "CLaserAlignView.h"

#include <algorithm>
#include <cmath>

#include "CLaserBoard.h"
#include "LStr255.h"
#include "QDGuards.h"
#include "QuickDraw.h"
#include "ResourceStore.h"
#include "StringListIDs.h"

namespace {

// The gap in pixels between a zoomed scanner's picture and the meters beside and below it.
constexpr SInt16 sUiTwiddle = 2;
// Where an arrow marks its screw: from a corner of the zoomed scanner's
// picture, down or up and across by these pixels.
struct SScrewOffset {
    SInt16 vertical;
    SInt16 horizontal;
};
constexpr SScrewOffset sScrewOffset_LeftUpper{10, 14};
constexpr SScrewOffset sScrewOffset_LeftLower{6, 32};
constexpr SScrewOffset sScrewOffset_RightUpper{10, 14};
constexpr SScrewOffset sScrewOffset_RightLower{6, 40};

// Recorded() finds its entries through this list and does not test for a miss, so an id that is
// passed to it must stand here.
constexpr PaneIDT kRecordedPanes[] = {2, 7, 13, 14, 3, 4, 8, 9, 12, 5, 6, 10, 11};
constexpr SInt16 kMeterRange = 50;
constexpr SInt16 kBand = 10;

// The dialog's words: the meters' captions and the scanners' names.
enum : SInt16 { kUpperScrewItem = 1, kLowerScrewItem, kFlatnessItem, kLeftScannerItem, kRightScannerItem };

SInt16 CaptionItem(int meter) {
    // Flatness is tested first, since the even-odd rule below would give it a screw's caption.
    if (meter == CLaserAlignView::kFlatnessMeter) return kFlatnessItem;
    return meter % 2 == 0 ? kUpperScrewItem : kLowerScrewItem;
}

// The sign runs against the difference: a value above the reference gives -1. That does no harm in
// AdjustMeter, which just compares two results with each other.
int Direction(SInt16 value, SInt16 reference) {
    if (value == reference) return 0;
    return reference < value ? -1 : 1;
}

}  // namespace

// A screw's meter pane and its arrow pane lead to the same meter, as 8 and 10 both give 2. An
// unknown item also sets 0, which is a valid meter, so the return value has to be checked wherever
// the item may be something else.
bool ItemToMeter(int item, int* meter) {
    switch (item) {
        case 3:
        case 5:
            *meter = 0;
            return true;
        case 4:
        case 6:
            *meter = 1;
            return true;
        case 8:
        case 10:
            *meter = 2;
            return true;
        case 9:
        case 11:
            *meter = 3;
            return true;
        case 12:
            *meter = 4;
            return true;
        default:
            *meter = 0;
            return false;
    }
}

// Gives the meter pane and not the arrow: meter 2 gives 8, although ItemToMeter takes 10 to meter
// 2 as well.
bool MeterToItem(int meter, int* item) {
    static constexpr int kItems[] = {3, 4, 8, 9, 12};
    if (meter < 0 || meter >= int(std::size(kItems))) {
        *item = 0;
        return false;
    }
    *item = kItems[meter];
    return true;
}

// ---- The view ----

CLaserAlignView::CLaserAlignView(LStream* stream) : CBaseView(stream) {
    for (int m = 0; m < kMeters; ++m) {
        int item = 0;
        MeterToItem(m, &item);
        UInt16 flags = CAlignMeter::kShowNumber;
        // Meters 2 and 3 belong to the right scanner, and AdjustSizes reads this flag again to
        // move their panes' left edge.
        if (m == 2 || m == 3) flags |= CAlignMeter::kNumberLeft;
        mMeters[m].Initialize(-kMeterRange, kMeterRange, -kBand, kBand, SInt16(item), flags);
        mMeters[m].mCaption = ResourceStore::GetIndString(STRx_AlignmentTexts, CaptionItem(m));
    }
}

void CLaserAlignView::SetBoard(CLaserBoard* board) {
    mBoard = board;
    // SpendTime does the polling, so the view idles just as long as it has a board.
    if (board)
        StartIdling();
    else
        StopIdling();
}

CLaserAlignView::SRecorded CLaserAlignView::Record(PaneIDT id) {
    SRecorded recorded;
    recorded.id = id;
    LPane* pane = FindPaneByID(id);
    // A missing pane still yields an entry with its id, so Recorded() finds one; Place later skips
    // the pane.
    if (!pane) return recorded;
    SPoint32 at{}, origin{};
    pane->GetFrameLocation(at);
    GetFrameLocation(origin);
    SDimension16 size{};
    pane->GetFrameSize(size);
    // Positions are kept relative to this view, so they do not depend on where the view itself
    // stands.
    recorded.h = at.h - origin.h;
    recorded.v = at.v - origin.v;
    recorded.width = size.width;
    recorded.height = size.height;
    return recorded;
}

void CLaserAlignView::FinishCreateSelf() {
    // Recording has to come before AdjustSizes, which overwrites the frames that are being
    // recorded.
    for (PaneIDT id : kRecordedPanes) mRecorded.push_back(Record(id));
    mBoardFrame = Record(kBoardPicture);
    // The screw arrows belong to a zoomed scanner and stay hidden until ZoomLaser shows them.
    ShowPanes({5, 6, 10, 11}, false);
    AdjustSizes();
}

void CLaserAlignView::ShowPanes(std::initializer_list<PaneIDT> ids, bool show) {
    for (PaneIDT id : ids) {
        if (LPane* pane = FindPaneByID(id)) {
            if (show)
                pane->Show();
            else
                pane->Hide();
        }
    }
}

void CLaserAlignView::RefreshPanes(PaneIDT first, PaneIDT last) {
    for (PaneIDT id = first; id <= last; ++id)
        if (LPane* pane = FindPaneByID(id)) pane->Refresh();
}

void CLaserAlignView::SpendTime(const EventRecord&) {
    // The reading count tells whether anything new came in; an unchanged count ends the idle call
    // without touching the meters.
    if (!mBoard || mBoard->GetReadingCount() == mLastReadingCount) return;
    mLastReadingCount = mBoard->GetReadingCount();
    if (mBoard->FlatnessValid())
        AdjustMeter(kFlatnessPane, 0, kFlatnessMeter, mBoard->GetFlatness(), 0, kFlatnessArrowLeft,
                    kFlatnessArrowRight);
    // A screw's meter shows the actual height against the ideal one, so both sets must be valid.
    if (mBoard->IdealHeightsValid() && mBoard->ActualHeightsValid()) {
        // Each row holds a meter pane and its arrow pane; the row number is at once the meter's
        // index and the index of the board's height.
        static constexpr PaneIDT kScrewPanes[4][2] = {{3, 5}, {4, 6}, {8, 10}, {9, 11}};
        for (int k = 0; k < 4; ++k)
            AdjustMeter(kScrewPanes[k][0], kScrewPanes[k][1], k, mBoard->GetActualHeight(k), mBoard->GetIdealHeight(k),
                        0, 0);
    }
}

// A changed reference alone does not redraw: only a new reading does.
void CLaserAlignView::AdjustMeter(PaneIDT meterPane, PaneIDT arrowPane, int meter, SInt16 value, SInt16 reference,
                                  PaneIDT extraArrow1, PaneIDT extraArrow2) {
    CAlignMeter& m = mMeters[meter];
    if (m.mValue == value) return;
    // The old direction must be taken before the fields are overwritten. The extra arrows are
    // redrawn just when it changes: flatness going from 5 to 8 leaves them alone, from 5 to -3
    // refreshes them.
    const bool turned = Direction(m.mValue, m.mReference) != Direction(value, reference);
    m.mValue = value;
    m.mReference = reference;
    if (LPane* pane = FindPaneByID(meterPane)) pane->Refresh();
    if (arrowPane != 0)
        if (LPane* pane = FindPaneByID(arrowPane)) pane->Refresh();
    if (!turned) return;
    for (PaneIDT extra : {extraArrow1, extraArrow2})
        if (extra != 0)
            if (LPane* pane = FindPaneByID(extra)) pane->Refresh();
}

// A click on the scanner that is already zoomed returns to both; a click on the other one switches
// directly. Other pane ids do nothing.
void CLaserAlignView::ClickScanner(PaneIDT scanner) {
    if (scanner == kLeftScanner) ZoomLaser(mZoom == kZoomLeft ? kZoomBoth : kZoomLeft);
    if (scanner == kRightScanner) ZoomLaser(mZoom == kZoomRight ? kZoomBoth : kZoomRight);
}

void CLaserAlignView::ZoomLaser(SInt32 zoom) {
    // The old zoom is undone completely before the new one is applied, so left to right also
    // works. Panes 7 to 9 come back and arrows 5 and 6 go; then 2 to 4 are hidden and arrows 10
    // and 11 appear.
    if (mZoom == kZoomRight) {
        ShowPanes({2, 3, 4}, true);
        RefreshPanes(7, 11);
        ShowPanes({10, 11}, false);
    } else if (mZoom == kZoomLeft) {
        ShowPanes({7, 8, 9}, true);
        RefreshPanes(2, 6);
        ShowPanes({5, 6}, false);
    }
    mZoom = zoom;
    if (zoom == kZoomRight) {
        ShowPanes({2, 3, 4}, false);
        RefreshPanes(7, 11);
        ShowPanes({10, 11}, true);
    } else if (zoom == kZoomLeft) {
        ShowPanes({7, 8, 9}, false);
        RefreshPanes(2, 6);
        ShowPanes({5, 6}, true);
    }
    // AdjustSizes reads mZoom, so it runs after the new value is set. Its placing does not redraw,
    // which is why a Refresh of the whole view follows.
    AdjustSizes();
    Refresh();
}

void CLaserAlignView::ResizeFrameBy(SInt16 widthDelta, SInt16 heightDelta, Boolean refresh) {
    // The base class goes first, because AdjustSizes asks for the view's new size.
    CBaseView::ResizeFrameBy(widthDelta, heightDelta, refresh);
    AdjustSizes();
}

void CLaserAlignView::Place(PaneIDT id, SInt32 h, SInt32 v, SInt32 width, SInt32 height) {
    LPane* pane = FindPaneByID(id);
    if (!pane) return;
    // A pane is kept at least one pixel wide and high, however small the view becomes.
    pane->ResizeFrameTo(SInt16(std::max<SInt32>(width, 1)), SInt16(std::max<SInt32>(height, 1)), false);
    pane->PlaceInSuperFrameAt(h, v, false);
}

const CLaserAlignView::SRecorded& CLaserAlignView::Recorded(PaneIDT id) const {
    return *std::find_if(mRecorded.begin(), mRecorded.end(), [&](const SRecorded& r) { return r.id == id; });
}

SDimension16 CLaserAlignView::MeterSize(PaneIDT id, double scale) {
    const SRecorded& r = Recorded(id);
    // The frame starts at 0, 0 because just the size matters here; CalcBounds changes it in place
    // to what the meter needs at this scale.
    Rect frame{0, 0, SInt16(r.height * scale), SInt16(r.width * scale)};
    int meter = 0;
    ItemToMeter(int(id), &meter);
    mMeters[meter].CalcBounds(frame, 0);
    return SDimension16{SInt16(frame.right - frame.left), SInt16(frame.bottom - frame.top)};
}

// The zoomed scanner keeps its proportions and grows as far as its two meters, beside and below it, leave
// room above the flatness meter; it stands at the top, in the middle across.
Rect CLaserAlignView::ZoomedPicture(PaneIDT scanner, double scale, SInt32 boardV, SDimension16 view) {
    const bool left = scanner == kLeftScanner;
    const SDimension16 beside = MeterSize(left ? 3 : 8, scale);
    const SDimension16 below = MeterSize(left ? 4 : 9, scale);
    // The board picture's recorded distance from the top of the view serves as the margin on all
    // sides.
    const SInt32 margin = mBoardFrame.v;
    const SInt32 flatnessTop = boardV + SInt32((Recorded(kFlatnessPane).v - mBoardFrame.v) * scale);
    // The meter stands on one side, but its width is taken off twice because the picture is
    // centred. With a view 600 wide, a margin of 10 and a meter 58 wide, 600 - 20 - 120 leaves
    // 460.
    const double roomH = view.width - 2 * margin - 2 * (beside.width + sUiTwiddle);
    const double roomV = flatnessTop - margin - below.height - 2 * sUiTwiddle;
    const SRecorded& r = Recorded(scanner);
    // The tighter direction decides. A scanner recorded as 100 by 50 with room for 460 by 200
    // could grow 4.6 or 4 times, so it becomes 400 by 200. The floor of 0.1 keeps the size
    // positive when there is no room left.
    const double fit =
        std::max(0.1, std::min(roomH / std::max<SInt16>(r.width, 1), roomV / std::max<SInt16>(r.height, 1)));
    const SInt16 w = SInt16(r.width * fit), h = SInt16(r.height * fit);
    const SInt16 pictureLeft = SInt16((view.width - w) / 2);
    return Rect{SInt16(margin), pictureLeft, SInt16(margin + h), SInt16(pictureLeft + w)};
}

void CLaserAlignView::AdjustSizes() {
    // Without a recorded board picture there is nothing to scale by; this also covers a resize
    // that comes before FinishCreateSelf.
    if (mBoardFrame.width <= 0 || mBoardFrame.height <= 0) return;
    // The meters measure their numbers and captions in the window's port, shown or not yet.
    const StGrafPortSaver measuring(GetMacPort());
    SDimension16 view{};
    GetFrameSize(view);
    const double margin = mBoardFrame.v;
    // A view wider in proportion than the board is limited by its height, otherwise by its width.
    // For a board of 400 by 200, a margin of 10 and a view of 900 by 220, the scale is 200 / 200 =
    // 1, and the board stands at 250 across and 10 down.
    const bool wider =
        double(view.width) / std::max<SInt16>(view.height, 1) > double(mBoardFrame.width) / mBoardFrame.height;
    const double scale = std::max(
        0.05, wider ? (view.height - 2 * margin) / mBoardFrame.height : (view.width - 2 * margin) / mBoardFrame.width);
    const SInt32 boardWidth = SInt32(mBoardFrame.width * scale);
    const SInt32 boardHeight = SInt32(mBoardFrame.height * scale);
    const SInt32 boardH = (view.width - boardWidth) / 2;
    const SInt32 boardV = (view.height - boardHeight) / 2;
    Place(kBoardPicture, boardH, boardV, boardWidth, boardHeight);

    const PaneIDT zoomed = mZoom == kZoomRight ? kRightScanner : mZoom == kZoomLeft ? kLeftScanner : 0;
    const Rect picture = zoomed != 0 ? ZoomedPicture(zoomed, scale, boardV, view) : Rect{};
    for (const SRecorded& r : mRecorded) {
        SInt32 width = SInt32(r.width * scale), height = SInt32(r.height * scale);
        // Panes keep their scaled distance from the board picture's corner: 50 pixels to its right
        // becomes 75 at a scale of 1.5.
        SInt32 h = boardH + SInt32((r.h - mBoardFrame.h) * scale);
        SInt32 v = boardV + SInt32((r.v - mBoardFrame.v) * scale);
        if (zoomed != 0) {
            if (r.id == zoomed) {
                h = picture.left, v = picture.top;
                width = picture.right - picture.left, height = picture.bottom - picture.top;
            } else if ((zoomed == kLeftScanner && (r.id == 3 || r.id == 4)) ||
                       (zoomed == kRightScanner && (r.id == 8 || r.id == 9))) {
                // The two scanners mirror each other: meter 3 stands right of the left one and
                // meter 8 left of the right one, while 4 and 9 stand below, aligned to the left
                // and right edge.
                if (r.id == 3) h = picture.right + sUiTwiddle, v = picture.top + sUiTwiddle;
                if (r.id == 4) h = picture.left + sUiTwiddle, v = picture.bottom + sUiTwiddle;
                if (r.id == 8) h = picture.left - sUiTwiddle - width, v = picture.top + sUiTwiddle;
                if (r.id == 9) h = picture.right - sUiTwiddle - width, v = picture.bottom + sUiTwiddle;
            } else if (r.id == 5 || r.id == 6 || r.id == 10 || r.id == 11) {
                // Arrows keep their recorded size, since their screw offsets are plain pixels and
                // do not scale either.
                width = r.width, height = r.height;
                SInt32 ph = 0, pv = 0;
                if (r.id == 5)
                    ph = picture.right - sScrewOffset_LeftUpper.horizontal,
                    pv = picture.top + sScrewOffset_LeftUpper.vertical;
                if (r.id == 6)
                    ph = picture.left + sScrewOffset_LeftLower.horizontal,
                    pv = picture.bottom - sScrewOffset_LeftLower.vertical;
                if (r.id == 10)
                    ph = picture.left + sScrewOffset_RightUpper.horizontal,
                    pv = picture.top + sScrewOffset_RightUpper.vertical;
                if (r.id == 11)
                    ph = picture.right - sScrewOffset_RightLower.horizontal,
                    pv = picture.bottom - sScrewOffset_RightLower.vertical;
                // ph is the arrow's middle; pv is its top for 5 and 10 and its bottom for 6 and
                // 11. Arrow 6, 20 by 16, at a picture with left 100 and bottom 300 gets ph 132 and
                // pv 294, so it is placed at 122, 278.
                h = ph - width / 2;
                v = (r.id == 6 || r.id == 11) ? pv - height : pv;
            }
        }
        int meter = 0;
        // ItemToMeter accepts the arrow panes too, so the ids are tested again to let just the
        // meter panes take on the meter's bounds.
        if (ItemToMeter(int(r.id), &meter) && (r.id == 3 || r.id == 4 || r.id == 8 || r.id == 9 || r.id == 12)) {
            Rect frame{SInt16(v), SInt16(h), SInt16(v + height), SInt16(h + width)};
            mMeters[meter].CalcBounds(frame, 0);
            // With the number at the left the bounds can reach out to that side, so the pane has
            // to start where they do.
            if (mMeters[meter].mFlags & CAlignMeter::kNumberLeft) h = frame.left;
            width = frame.right - frame.left;
            height = frame.bottom - frame.top;
        }
        Place(r.id, h, v, width, height);
    }
}

// ---- Its panes ----

void CLaserAlignPane::FinishCreateSelf() {
    auto* view = dynamic_cast<CLaserAlignView*>(GetSuperView());
    // The array stays the view's own, so the pane sees new values without being told and needs
    // just a Refresh to show them.
    if (view) mMeters = view->GetMeters();
}

void CLaserAlignPane::ClickSelf(const SMouseDownEvent&) {
    if (auto* view = dynamic_cast<CLaserAlignView*>(GetSuperView())) view->ClickScanner(GetPaneID());
}

void CLaserAlignPane::DrawSelf() {
    Rect frame;
    if (!CalcLocalFrameRect(frame)) return;
    const PaneIDT id = GetPaneID();
    int meter = 0;
    // The meter panes must be picked out first, because ItemToMeter accepts them as well; what it
    // accepts in the next branch are then the screw arrows.
    if (mMeters && (id == 3 || id == 4 || id == 8 || id == 9 || id == 12)) {
        ItemToMeter(int(id), &meter);
        mMeters[meter].Draw(frame, true);
    } else if (mMeters && ItemToMeter(int(id), &meter)) {
        Draw_Arrow(frame, mMeters[meter]);
    } else if (mMeters && (id == CLaserAlignView::kFlatnessArrowLeft || id == CLaserAlignView::kFlatnessArrowRight)) {
        Draw_Arrow(frame, mMeters[CLaserAlignView::kFlatnessMeter]);
    } else {
        PenNormal();
        FrameRect(&frame);
        if (id == CLaserAlignView::kLeftScanner || id == CLaserAlignView::kRightScanner) DrawName(frame);
    }
}

// A scanner's picture names it, centred, in as large a size as fits.
void CLaserAlignPane::DrawName(const Rect& frame) {
    const LStr255 name(ResourceStore::GetIndString(STRx_AlignmentTexts, GetPaneID() == CLaserAlignView::kLeftScanner
                                                                            ? kLeftScannerItem
                                                                            : kRightScannerItem)
                           .c_str());
    const int width = frame.right - frame.left - 6;
    TextFont(applFont);
    // The size starts at a third of the height, held between 9 and 24, so a frame 60 high starts
    // at 20. It then shrinks until the name fits, but not below 9, where the name is drawn even if
    // it is too wide.
    SInt16 size = SInt16(std::clamp((frame.bottom - frame.top) / 3, 9, 24));
    TextSize(size);
    while (size > 9 && StringWidth(name) > width) TextSize(--size);
    FontInfo info;
    GetFontInfo(&info);
    // DrawString starts at the baseline. In a frame 40 high with ascent 12 and descent 4 the
    // baseline lies 24 down, so the text covers 12 to 28, centred on 20.
    MoveTo(SInt16(frame.left + (frame.right - frame.left - StringWidth(name)) / 2),
           SInt16(frame.top + (frame.bottom - frame.top + info.ascent - info.descent) / 2));
    DrawString(name);
}

// Panes 5 and 10 point up or down, the others right or left; pane 13 shows
// the flatness the other way round.
void CLaserAlignPane::Draw_Arrow(const Rect& frame, const CAlignMeter& meter) {
    // Erasing comes before the early returns, so an old arrow disappears once the value meets its
    // reference.
    EraseRect(&frame);
    if (!meter.HasValue()) return;
    int d = int(meter.mValue) - int(meter.mReference);
    const PaneIDT id = GetPaneID();
    if (id == CLaserAlignView::kFlatnessArrowLeft) d = -d;
    if (d == 0) return;
    const bool vertical = id == 5 || id == 10;
    const SInt16 midH = SInt16((frame.left + frame.right) / 2), midV = SInt16((frame.top + frame.bottom) / 2);
    // The lines up to ClosePoly are recorded in the polygon and not drawn; PaintPoly fills the
    // shape afterwards.
    PolyHandle arrow = OpenPoly();
    if (vertical) {
        // A value above the reference points up, below it down. The bottom edge lies outside the
        // frame, so its last usable row is one less.
        const SInt16 tip = d > 0 ? frame.top : SInt16(frame.bottom - 1);
        const SInt16 base = d > 0 ? SInt16(frame.bottom - 1) : frame.top;
        MoveTo(midH, tip);
        LineTo(SInt16(frame.right - 1), midV);
        // The shaft reaches a sixth of the width to either side of the middle, a third in all: 4
        // pixels each way in a frame 24 wide.
        LineTo(SInt16(midH + (frame.right - frame.left) / 6), midV);
        LineTo(SInt16(midH + (frame.right - frame.left) / 6), base);
        LineTo(SInt16(midH - (frame.right - frame.left) / 6), base);
        LineTo(SInt16(midH - (frame.right - frame.left) / 6), midV);
        LineTo(frame.left, midV);
        LineTo(midH, tip);
    } else {
        // The same outline turned on its side: a positive difference points right, a negative one
        // left.
        const SInt16 tip = d > 0 ? SInt16(frame.right - 1) : frame.left;
        const SInt16 base = d > 0 ? frame.left : SInt16(frame.right - 1);
        MoveTo(tip, midV);
        LineTo(midH, frame.top);
        LineTo(midH, SInt16(midV - (frame.bottom - frame.top) / 6));
        LineTo(base, SInt16(midV - (frame.bottom - frame.top) / 6));
        LineTo(base, SInt16(midV + (frame.bottom - frame.top) / 6));
        LineTo(midH, SInt16(midV + (frame.bottom - frame.top) / 6));
        LineTo(midH, SInt16(frame.bottom - 1));
        LineTo(tip, midV);
    }
    ClosePoly();
    PenNormal();
    PaintPoly(arrow);
    // OpenPoly allocated the polygon, and a new one is made at each drawing, so it has to be
    // released here.
    KillPoly(arrow);
}
