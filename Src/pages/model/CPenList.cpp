#include "CPenList.h"

#include "APenListListener.h"
#include "FloatToInt.h"
#include "LException.h"
#include "PageServices.h"
#include "StrokeReduction.h"
#include "Ticks.h"

namespace {

// The live page merges a sample into the last position only while the path
// stays within a unit of a straight line shorter than this.
constexpr int kMergeTolerance = 1;
constexpr int kMergeMaxLength = 512;

// Pages without a usable scale resize at the default board scale.
constexpr double kDefaultUnitsPerInch = 160.0;

const CPenList& Deref(const CPenList* source) {
    ThrowIfNil_(source);
    return *source;
}

CPoint PointOf(const CPenPosition& p) { return {p.mX, p.mY}; }

bool SameStroke(const CPenPosition& a, const CPenPosition& b) {
    return a.mPenDown == b.mPenDown && a.mPenKind == b.mPenKind && a.mWidthLevel == b.mWidthLevel;
}

}  // namespace

CPenList::CPenList(int width, int height) { SizeForPicture(width, height); }

CPenList::CPenList(const CPicRef& picture) : mBackdrop(picture) {
    const Rect frame = mBackdrop->GetPicFrame();
    SizeForPicture(frame.right - frame.left, frame.bottom - frame.top);
}

CPenList::CPenList(const CPenList& source) : LBroadcaster(), LListener(), CStreamable(), mReplay(source.mReplay) {
    CopyFrom(source);
    mPens = source.mPens;
}

CPenList::CPenList(const CPenList* source) : CPenList(Deref(source)) {}

CPenList::CPenList(const CPenList& source, int first, int last) : LBroadcaster(), LListener(), CStreamable() {
    CopyFrom(source);
    if (0 <= first && first < last && last <= int(source.mPens.size()))
        mPens.assign(source.mPens.begin() + first, source.mPens.begin() + last);
}

CPenList::CPenList(const CPenList* source, int first, int last) : CPenList(Deref(source), first, last) {}

CPenList::~CPenList() = default;

// What every copy shares with its source; a failure part-way unwinds the new
// page whole, so the source never sees it.
void CPenList::CopyFrom(const CPenList& source) {
    mTimeStamp = source.mTimeStamp;
    mMetrics = source.mMetrics;
    mTitle = source.mTitle;
    mCustomColor = source.mCustomColor;
    mThumbnail = CPicRef(source.mThumbnail->Clone());
    mBackdrop = source.mBackdrop;
}

void CPenList::SizeForPicture(int width, int height) {
    if (width > 0 && height > 0) {
        const float aspect = float(width) / float(height);
        SInt32 unitsWidth = 0, unitsHeight = 0;
        if (aspect > 1.0f) {
            unitsWidth = 10000;
            unitsHeight = TruncateToInt32(10000.0f / aspect);
        } else {
            unitsWidth = TruncateToInt32(double(aspect) * 10000.0);
            unitsHeight = TruncateToInt32(float(unitsWidth) / aspect);
        }
        mMetrics.Set(unitsWidth, unitsHeight, width / 72.0, height / 72.0, false);
    } else {
        // No picture to size from: no units and no inches, so that the first
        // real metrics always differ and replace these.
        mMetrics.Set(0, 0, 0.0, 0.0, false);
    }
    // Pages sized from pictures draw their strokes from the width level alone.
    mMetrics.SetPenSize(0.0);
    mCustomColor = PageServices::CurrentPenSettings().mCustomPenColor;
}

bool CPenList::IsSupportedVersion(SInt32 version) { return version == 3 || version == 5 || version == 6; }

void CPenList::ListenToMessage(MessageT message, void*) {
    // The backdrop is drawn with options from the preferences.
    if (message == msg_PrefsChanged && BackdropHoldsPicture()) {
        DumpThumbImage();
        BroadcastMessage(msg_PenListChanged, nullptr);
    }
}

void CPenList::InitializeSelf() {
    mPens.clear();
    DumpThumbImage();
    mBackdrop = CPicRef();
    mMetrics.Initialize();
    mReplay.clear();
}

void CPenList::SynchronizeSelf() { BroadcastMessage(msg_PenListChanged, nullptr); }

void CPenList::SetTimeStamp(UInt32 seconds) { mTimeStamp = seconds != 0 ? seconds : GetDateTime(); }

void CPenList::SetTitle(const CString& title) {
    mTitle = title;
    BroadcastMessage(msg_PenListTitleChanged, this);
}

bool CPenList::AddPenPosition(const CPenPosition& sample) {
    // An eraser on a blank page has nothing to uncover.
    if (IsEraserKind(sample.mPenKind) && mPens.empty() && !BackdropHoldsPicture()) return false;
    if (!AddPoint(sample)) return false;
    mReplay.push_back(sample);
    DumpThumbImage();
    ForEachListener([this](LListener& listener) {
        if (auto* follower = dynamic_cast<APenListListener*>(&listener)) follower->PenPositionAdded(*this);
    });
    return true;
}

bool CPenList::AddPoint(const CPenPosition& sample) {
    const size_t n = mPens.size();
    if (n == 0) {
        if (!sample.mPenDown) return false;
    } else {
        CPenPosition& last = mPens[n - 1];
        if (!sample.mPenDown && !last.mPenDown) return false;
        if (n == 1) {
            if (SameDisplayPosition(sample, last)) return false;
        } else {
            const CPenPosition& prev = mPens[n - 2];
            if (SameStroke(sample, last) && SameStroke(last, prev) &&
                TestCollinear(PointOf(prev), PointOf(last), PointOf(sample), kMergeTolerance, kMergeMaxLength)) {
                last = sample;
                return true;
            }
        }
    }
    mPens.push_back(sample);
    ++mChangeCount;
    return true;
}

void CPenList::SetMetrics(const CBoardMetrics& metrics) {
    if (mMetrics == metrics) return;
    mMetrics = metrics;
    BroadcastMessage(msg_PenListMetricsChanged, nullptr);
}

void CPenList::SetBackdrop(const CPicRef& picture) {
    if (picture.GetPicHandle() == mBackdrop.GetPicHandle()) return;
    mBackdrop = picture;
    DumpThumbImage();
    BroadcastMessage(msg_PenListChanged, nullptr);
}

void CPenList::SetPenSize(double inches) {
    mMetrics.SetPenSize(inches);
    ++mChangeCount;
    DumpThumbImage();
    BroadcastMessage(msg_PenListChanged, nullptr);
}

void CPenList::SetCustomPenColor(RGBColor color) {
    mCustomColor = color;
    ++mChangeCount;
    DumpThumbImage();
    BroadcastMessage(msg_PenListChanged, nullptr);
}

void CPenList::Resize(int left, int top, int right, int bottom) {
    const float w = float(SInt64(right) - left);
    const float h = float(SInt64(bottom) - top);
    // The page keeps its scales; one that never had any takes the board default.
    const double scaleH = mMetrics.mUnitsPerInchH > 0.0 ? mMetrics.mUnitsPerInchH : kDefaultUnitsPerInch;
    const double scaleV = mMetrics.mUnitsPerInchV > 0.0 ? mMetrics.mUnitsPerInchV : kDefaultUnitsPerInch;
    mMetrics.Set(TruncateToInt32(w), TruncateToInt32(h), w / scaleH, h / scaleV, false);
    ++mChangeCount;
    DumpThumbImage();
    BroadcastMessage(msg_PenListMetricsChanged, nullptr);
    BroadcastMessage(msg_PenListStrokesChanged, nullptr);
    BroadcastMessage(msg_PenListChanged, nullptr);
}

bool CPenList::IsEqual(const CPenList& other) const {
    if (mMetrics.mWidth != other.mMetrics.mWidth || mMetrics.mAspect != other.mMetrics.mAspect ||
        mMetrics.mHeight != other.mMetrics.mHeight || mPens.size() != other.mPens.size() ||
        mBackdrop.GetPicHandle() != other.mBackdrop.GetPicHandle())
        return false;
    for (size_t i = 0; i < mPens.size(); ++i) {
        if (!SameDisplayPosition(mPens[i], other.mPens[i])) return false;
    }
    return true;
}

void CPenList::DumpThumbImage() {
    if (mThumbFrozen) return;
    // Replacing an empty thumbnail nobody else holds by another empty one
    // changes nothing, and the live page does this for every sample.
    CPicHandle* thumb = mThumbnail.GetPicHandle();
    if (!thumb->HasPicture() && thumb->GetRefCount() == 1) return;
    mThumbnail = CPicRef();
}
