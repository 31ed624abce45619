#include "CAnnotationStroke.h"

#include <cmath>

#include "BoardCursors.h"
#include "CBoardImage.h"
#include "CBoardView.h"
#include "CCursorUtil.h"
#include "CPenList.h"
#include "FloatToInt.h"
#include "PageMapping.h"
#include "PaneServices.h"

namespace {

// Only the highlighter draws with the colour a sample stores; every other kind
// draws with its own, and its samples store this one.
constexpr RGBColor kUnusedPenColor{0xFFFF, 0xFFFF, 0x0000};
// The highlighter of the default pen settings, for a view drawn without the application.
constexpr RGBColor kDefaultHighlighterColor{0xFFFF, 0xFFFF, 0x4040};

// The nib a stroke shows on the screen, in pixels.
int NibPixels(EPenKind kind) {
    if (kind == EPenKind::LargeViewEraser) return 38;
    if (kind == EPenKind::SmallViewEraser) return 12;
    return 10;
}

bool IsViewEraser(EPenKind kind) { return kind == EPenKind::LargeViewEraser || kind == EPenKind::SmallViewEraser; }

RGBColor ColorOf(AAnnotationServices* services, EPenKind kind) {
    if (kind != EPenKind::HighlighterPen) return kUnusedPenColor;
    return services != nullptr ? services->GetHighlighterColor() : kDefaultHighlighterColor;
}

// The pointer position to store: the projector's fine one when it belongs to the
// point, and with inCheck only when it lies within a pixel of it. True for the fine one.
bool PrecisePosition(AAnnotationServices* services, Point inGlobal, double& outH, double& outV, bool inCheck) {
    outH = inGlobal.h;
    outV = inGlobal.v;
    if (services == nullptr || !services->UseHiResMouse(inGlobal)) return false;
    double fh = 0, fv = 0;
    services->GetHiResMouse(fh, fv);
    if (inCheck && (std::abs(fh - inGlobal.h) > 1.0 || std::abs(fv - inGlobal.v) > 1.0)) return false;
    outH = fh;
    outV = fv;
    return true;
}

}  // namespace

CAnnotationStroke::CAnnotationStroke(CBoardView& inView, EPenKind inKind, SInt32 inWidthLevel, Point inLocal,
                                     Point inGlobal, UInt32 inTicks)
    : mView(inView),
      mServices(PaneServices::Of(&inView).mAnnotation),
      mPage(*inView.GetPenList()),
      mEraser(IsViewEraser(inKind)),
      mNib(NibPixels(inKind)),
      mTicks(inTicks),
      mNibAt(inLocal) {
    const Rect image = mView.GetLocalImageFrame();
    mImageWidth = static_cast<unsigned long>(std::max(image.right - image.left, 0));
    mImageHeight = static_cast<unsigned long>(std::max(image.bottom - image.top, 0));
    double nibH = mNib, nibV = mNib;
    PageMapping::MapFromViewPosition(mPage, mImageWidth, mImageHeight, nibH, nibV, true);

    mSample.mPenKind = SInt32(inKind);
    mSample.mWidthLevel = inWidthLevel;
    mSample.mPenWidth = float(nibH / mPage.GetMetrics().mUnitsPerInchH);
    mSample.mColor = ColorOf(mServices, inKind);
    const bool fine = PrecisePosition(mServices, inGlobal, mLastH, mLastV, true);
    Place(inLocal, inGlobal, fine, mLastH, mLastV);
    mSample.mTicks = mTicks;

    if (!mPage.GetPens().empty() && mPage.GetPens().back().mPenDown) {
        CPenPosition close = mPage.GetPens().back();
        close.mPenDown = false;
        close.mTicks = mTicks;
        mPage.AddPenPosition(close);
    }
    if (mEraser) mDisplayBefore = std::make_unique<std::vector<CPenPosition>>(mPage.GetPens());
    mDisplayLength = mPage.GetPens().size();
    mReplayLength = mPage.GetReplay().size();
    mSample.mPenDown = true;
    mPage.AddPenPosition(mSample);

    if (mEraser) {
        CCursorUtil::SetTheCursor(inKind == EPenKind::SmallViewEraser ? kCursor_SmallEraser : kCursor_LargeEraser);
        FrameNib();
    }
}

void CAnnotationStroke::TrackTo(Point inLocal, Point inGlobal, UInt32 inTicks) {
    mTicks = inTicks;
    double h = 0, v = 0;
    const bool fine = PrecisePosition(mServices, inGlobal, h, v, false);
    if (h == mLastH && v == mLastV) return;
    mLastH = h;
    mLastV = v;
    HideNib();
    Place(inLocal, inGlobal, fine, h, v);
    mSample.mTicks = mTicks;
    mSample.mPenDown = true;
    mPage.AddPenPosition(mSample);
    if (mEraser) {
        mNibAt = inLocal;
        FrameNib();
    }
}

void CAnnotationStroke::HideNib() {
    if (mEraser) FrameNib();
}

SAnnotateStroke CAnnotationStroke::Finish() {
    mSample.mPenDown = false;
    mSample.mTicks = mTicks;
    if (!mPage.AddPenPosition(mSample)) mDisplayBefore.reset();

    SAnnotateStroke stroke;
    stroke.actionIndex = mDisplayBefore != nullptr ? kStrokeAction_Erase : kStrokeAction_Annotate;
    stroke.displayBefore = std::move(mDisplayBefore);
    const auto& pens = mPage.GetPens();
    const auto& replay = mPage.GetReplay();
    if (mDisplayLength <= pens.size()) stroke.addedDisplay.assign(pens.begin() + long(mDisplayLength), pens.end());
    if (mReplayLength <= replay.size()) {
        stroke.addedReplay.assign(replay.begin() + long(mReplayLength), replay.end());
    }
    stroke.displayLength = int(mDisplayLength);
    stroke.replayLength = int(mReplayLength);
    stroke.changeCount = mPage.GetChangeCount();
    return stroke;
}

// The fine position moves the sample by its offset from the pixel, in board units.
void CAnnotationStroke::Place(Point inLocal, Point inGlobal, bool inFine, double inH, double inV) {
    const Point p = mView.LocalToImageAreaPoint(inLocal);
    mSample.mX = p.h;
    mSample.mY = p.v;
    PageMapping::MapFromViewPosition(mPage, mImageWidth, mImageHeight, mSample);
    if (!inFine) return;
    double dh = inH - inGlobal.h, dv = inV - inGlobal.v;
    PageMapping::MapFromViewPosition(mPage, mImageWidth, mImageHeight, dh, dv, false);
    mSample.mX = TruncateToInt32(mSample.mX + dh + 0.5);
    mSample.mY = TruncateToInt32(mSample.mY + dv + 0.5);
}

// Drawn in XOR, so framing the nib again at the same place takes it off.
void CAnnotationStroke::FrameNib() {
    const Rect r{SInt16(mNibAt.v - mNib / 2), SInt16(mNibAt.h - mNib / 2), SInt16(mNibAt.v - mNib / 2 + mNib),
                 SInt16(mNibAt.h - mNib / 2 + mNib)};
    MakeOvalRgn(mNibRgn, r);
    StColorPenState state;
    ::PenNormal();
    ::PenMode(patXor);
    ::FrameRgn(mNibRgn);
}
