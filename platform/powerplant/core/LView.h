// A pane that holds sub-panes and has an image, a 32-bit coordinate plane
// that can be larger than the frame and is scrolled under it in scroll
// units. Local coordinates of a view equal its image coordinates while those
// fit 16 bits.
#pragma once

#include <vector>

#include "LPane.h"

class LView : public LPane {
public:
    LView();
    LView(const SPaneInfo& inPaneInfo, const SViewInfo& inViewInfo);
    explicit LView(LStream* inStream);  // pane data, then image size, scroll position, scroll unit, overhang
    ~LView() override;                  // deletes its sub-panes

    // Sub-panes, in layout order (drawn first to last, clicked last to first).
    const std::vector<LPane*>& GetSubPanes() const { return mSubPanes; }
    virtual void AddSubPane(LPane* inSub);
    virtual void RemoveSubPane(LPane* inSub);
    void DeleteAllSubPanes();
    LPane* FindPaneByID(PaneIDT inID) override;
    virtual LPane* FindSubPaneHitBy(SInt32 inHorizPort, SInt32 inVertPort) const;
    LPane* FindDeepSubPaneContaining(SInt32 inHorizPort, SInt32 inVertPort);

    // Image and scrolling.
    void GetImageSize(SDimension32& outSize) const { outSize = mImageSize; }
    virtual void ResizeImageTo(SInt32 inWidth, SInt32 inHeight, Boolean inRefresh);
    void ResizeImageBy(SInt32 inWidthDelta, SInt32 inHeightDelta, Boolean inRefresh);
    // The frame's top-left in image coordinates; negative for a smaller, centred image.
    void GetScrollPosition(SPoint32& outPosition) const;
    void GetImageLocation(SPoint32& outLocation) const { outLocation = mImageLocation; }  // port coordinates
    void ScrollImageTo(SInt32 inLeft, SInt32 inTop, Boolean inRefresh);
    virtual void ScrollImageBy(SInt32 inLeftDelta, SInt32 inTopDelta, Boolean inRefresh);
    // Stays inside the image; false when it did not move.
    virtual bool ScrollPinnedImageBy(SInt32 inLeftDelta, SInt32 inTopDelta, Boolean inRefresh);
    void GetScrollUnit(SPoint32& outUnit) const { outUnit = mScrollUnit; }
    void SetScrollUnit(const SPoint32& inUnit) { mScrollUnit = inUnit; }
    // What an arrow of a scroll bar, a line, moves the image by, in pixels: whole scroll units, at least
    // kMinimumScrollLine pixels. A view of rows says its row.
    virtual SPoint32 GetScrollLine() const;
    static constexpr SInt32 kMinimumScrollLine = 20;
    // A sub-view's image or scroll position changed (scrollers follow their view).
    virtual void SubImageChanged(LView*) {}

    // Coordinates.
    void ImageToLocalPoint(const SPoint32& inImagePt, Point& outLocalPt) const;
    void LocalToImagePoint(const Point& inLocalPt, SPoint32& outImagePt) const;
    bool ImagePointIsInFrame(SInt32 inHorizImage, SInt32 inVertImage) const;
    Point GetPortOrigin() const { return mPortOrigin; }

    // Frames, states and drawing reach the sub-panes.
    void AdaptToSuperScroll(SInt32 inHorizScroll, SInt32 inVertScroll) override;
    void AdaptToNewSurroundings() override;
    void Draw(RgnHandle inSuperDrawRgn) override;
    void Click(SMouseDownEvent& inMouseDown) override;
    void AdjustMouse(Point inPortPt, const EventRecord& inMacEvent, RgnHandle outMouseRgn) override;

    // While a view is the default view, panes read from view resources become its sub-panes.
    static LView* GetDefaultView() { return sDefaultView; }
    static void SetDefaultView(LView* inView) { sDefaultView = inView; }

protected:
    void InitView(const SViewInfo& inViewInfo);
    static SViewInfo ReadViewInfo(LStream& inStream);
    void CalcPortOrigin();
    // After a scroll: what stays in the frame is moved, not drawn again; only the uncovered band is.
    void ScrollRevealedPixels(SInt32 inLeftDelta, SInt32 inTopDelta);
    void PassStateToSubPanes(EPaneState inState, bool inOn) override;
    void FrameResized(SInt16 inWidthDelta, SInt16 inHeightDelta, Boolean inRefresh) override;
    void FrameMoved(SInt32 inHorizDelta, SInt32 inVertDelta) override;
    Point GetLocalOrigin() const override { return mPortOrigin; }

    SDimension32 mImageSize;
    SPoint32 mImageLocation;  // port coordinates of the image's (0, 0)
    SPoint32 mScrollUnit{1, 1};
    Point mPortOrigin;  // local = port + origin
    SInt16 mReconcileOverhang = 0;
    std::vector<LPane*> mSubPanes;

private:
    static LView* sDefaultView;
};
