// One annotation stroke drawn with the mouse on a board view, straight into
// the page the view shows: it closes a stroke the page left open, adds a
// pen-down sample for the click and for each move of the pointer and a pen-up
// sample at the end, and then hands over what undoing it needs. An eraser
// stroke also keeps the page's display list from before it and frames its nib
// on the screen as it goes. The caller runs the mouse-tracking loop.
#pragma once

#include <memory>
#include <vector>

#include "AnnotationServices.h"
#include "CPenPosition.h"
#include "QDGuards.h"

class CBoardView;
class CPenList;

class CAnnotationStroke {
public:
    // Starts at the click, given in the view's local and global coordinates.
    CAnnotationStroke(CBoardView& inView, EPenKind inKind, SInt32 inWidthLevel, Point inLocal, Point inGlobal,
                      UInt32 inTicks);
    CAnnotationStroke(const CAnnotationStroke&) = delete;
    CAnnotationStroke& operator=(const CAnnotationStroke&) = delete;

    bool IsEraser() const { return mEraser; }
    // The pointer seen at inTicks: one more pen-down sample, unless it has not moved.
    void TrackTo(Point inLocal, Point inGlobal, UInt32 inTicks);
    // Takes the eraser's nib frame off the screen.
    void HideNib();
    // Adds the pen-up sample and gives the stroke's undo record.
    SAnnotateStroke Finish();

private:
    void Place(Point inLocal, Point inGlobal, bool inFine, double inH, double inV);
    void FrameNib();

    CBoardView& mView;
    AAnnotationServices* mServices;  // the view's window's; nullptr outside an application
    CPenList& mPage;
    const bool mEraser;
    const int mNib;
    unsigned long mImageWidth = 0;
    unsigned long mImageHeight = 0;
    CPenPosition mSample;
    UInt32 mTicks = 0;
    double mLastH = 0;
    double mLastV = 0;
    std::unique_ptr<std::vector<CPenPosition>> mDisplayBefore;
    size_t mDisplayLength = 0;
    size_t mReplayLength = 0;
    StNewRgn mNibRgn;
    Point mNibAt;
};
