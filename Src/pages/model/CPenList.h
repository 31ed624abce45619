// One page: the live board, a snapshot, a pasted or dropped page. It keeps the
// display list (what is drawn, compacted as samples arrive and edited as a
// whole) and the replay list (every accepted sample, for timed replay), with
// its geometry, backdrop, cached thumbnail, title and time stamp. Listeners
// follow it through the messages of PageMessages.h, and each sample it takes
// through APenListListener.
#pragma once

#include <vector>

#include "CBoardMetrics.h"
#include "CPenPosition.h"
#include "CPicRef.h"
#include "CStreamable.h"
#include "CString.h"
#include "LBroadcaster.h"
#include "LListener.h"
#include "PageMessages.h"

class CPenListSampleReads;

class CPenList : public LBroadcaster, public LListener, public CStreamable {
public:
    using PenVector = std::vector<CPenPosition>;

    // Sized for a picture of width x height pixels (a pixel counts as 1/72 inch).
    // A zero or negative size gives metrics of 0 x 0 units and inches until
    // real metrics replace them.
    CPenList(int width, int height);
    // A page whose backdrop is the picture, sized from its frame.
    explicit CPenList(const CPicRef& picture);
    // Full copies: display and replay lists. The pointer forms throw
    // err_NilPointer for nil.
    CPenList(const CPenList& source);
    explicit CPenList(const CPenList* source);
    // Partial copies: display positions first .. last - 1 when
    // 0 <= first < last <= count, else none; no replay list.
    CPenList(const CPenList& source, int first, int last);
    CPenList(const CPenList* source, int first, int last);
    ~CPenList() override;
    CPenList& operator=(const CPenList&) = delete;

    // CStreamable and LListener.
    SInt32 CurrentVersion() override { return 6; }
    bool IsSupportedVersion(SInt32 version) override;
    void ListenToMessage(MessageT message, void* param) override;
    void StreamSelf(const CStreamData& data) override;
    void InitializeSelf() override;
    void SynchronizeSelf() override;

    virtual UInt32 GetTimeStamp() const { return mTimeStamp; }
    // 0 stands for now.
    virtual void SetTimeStamp(UInt32 seconds);
    virtual void SetTitle(const CString& title);
    // The stored title; empty when the title is to be made from the time stamp.
    const CString& GetStoredTitle() const { return mTitle; }

    // Samples.
    bool AddPenPosition(const CPenPosition& sample);
    bool AddPoint(const CPenPosition& sample);

    // Geometry, backdrop and pen.
    bool SameMetrics(const CBoardMetrics& metrics) const { return mMetrics == metrics; }
    void SetMetrics(const CBoardMetrics& metrics);
    void SetBackdrop(const CPicRef& picture);
    void SetPenSize(double inches);
    void SetCustomPenColor(RGBColor color);
    void Resize(int left, int top, int right, int bottom);
    bool IsEqual(const CPenList& other) const;

    // Strokes: runs of pen-down positions closed by a pen-up position.
    int CountStrokes() const;
    bool FindStroke(int n, int* first, int* last) const;
    void AddStroke(const PenVector& stroke);
    void AddStroke(const CPenList& page) { AddStroke(page.mPens); }
    void InsertStroke(const PenVector& stroke, int index);
    void InsertStroke(const CPenList& page, int index) { InsertStroke(page.mPens, index); }
    void RollBackStroke(int count);
    void RollBackReplay(int count);
    void SetPens(const PenVector& list);
    void SetReplay(const PenVector& list);
    void CopyPens(const CPenList& page) { SetPens(page.mPens); }
    void CopyList(const CPenList& page);
    void Erase(int first, int last, bool quiet);
    void Erase(bool quiet);
    // Turns eraser samples into removal of the ink they cover.
    bool CompressErase();

    // The two lists in the stream: always written in the newest layout, read
    // in the layout of the version read, with coordinates clamped into the page.
    void StreamOutPens(const CStreamData& data, const PenVector& list);
    void StreamInPens(const CStreamData& data, PenVector& list);
    // Reads the page as StreamIn(stream, false) does, leaving its heavy sample lists to laterSamples:
    // they are empty until it reads them.
    void StreamIn(LStream& stream, CPenListSampleReads& laterSamples);
    using CStreamable::StreamIn;

    // The thumbnail goes unless frozen; the next draw makes a new one.
    void DumpThumbImage();
    void SetThumbnail(const CPicRef& thumbnail) { mThumbnail = thumbnail; }

    SInt32 GetChangeCount() const { return mChangeCount; }
    const CBoardMetrics& GetMetrics() const { return mMetrics; }
    const CPicRef& GetBackdrop() const { return mBackdrop; }
    const CPicRef& GetThumbnail() const { return mThumbnail; }
    bool IsThumbFrozen() const { return mThumbFrozen; }
    RGBColor GetCustomPenColor() const { return mCustomColor; }
    const PenVector& GetPens() const { return mPens; }
    const PenVector& GetReplay() const { return mReplay; }

protected:
    bool ErasePensTo(PenVector::iterator& eraser, int radiusH, int radiusV, SRect32& area, bool& started);
    CPenPosition FindIntersectionOutToIn(const CPenPosition& outside, const CPenPosition& inside,
                                         const CPenPosition& centre, int radiusH, int radiusV) const;
    bool FindIntersectionOutToOut(CPenPosition& a, CPenPosition& b, const CPenPosition& centre, int radius) const;
    static void IncludePen(SRect32& area, bool& started, const CPenPosition& p);

    SInt32 mChangeCount = 0;
    CString mTitle;
    CPicRef mBackdrop;
    CPicRef mThumbnail;
    bool mThumbFrozen = false;
    CBoardMetrics mMetrics;
    UInt32 mTimeStamp = 0;
    RGBColor mCustomColor;
    PenVector mPens;
    PenVector mReplay;

private:
    CPenListSampleReads* mLaterSamples = nullptr;  // while a StreamIn leaves its samples to it
    void SizeForPicture(int width, int height);
    void CopyFrom(const CPenList& source);
    void StrokesChanged();
    void ClosesOpenStroke();
    bool BackdropHoldsPicture() const { return mBackdrop->HoldsPicture(); }
};
