// The base of most of the application's views: rectangle conversions between
// image, local and port coordinates, the visible part of the image,
// scrolling a rectangle or a sub-pane into the frame, centring and fitting
// the image, and pane lookup that fails loudly.
#pragma once

#include "LView.h"

class CBaseView : public LView {
public:
    CBaseView() = default;
    CBaseView(const SPaneInfo& inPaneInfo, const SViewInfo& inViewInfo);
    explicit CBaseView(LStream* inStream);
    static CBaseView* CreateBaseViewStream(LStream* inStream);

    void Refresh() override;
    void UpdatePort() override;
    void Draw(RgnHandle inSuperDrawRgn) override;
    void PrintPanelSelf(const PanelSpec& inPanel) override;

    virtual void RefreshView();
    virtual bool ResizeImageToFitFrame(double inAspect, bool inDoResize, bool inRefresh);
    virtual bool CenterImageInFrame(bool inRefresh);
    virtual bool CenterImagePoint(SPoint32& inPoint, bool inRefresh);
    virtual bool ScrollImageRectIntoFrame(SRect32& inRect, bool inRefresh);
    virtual bool ScrollSubpaneIntoFrame(LPane* inSub, bool inRefresh);
    virtual LPane* FindPaneByIDOrFail(PaneIDT inID);  // throws a CErr naming the id
    virtual void RefreshPane(PaneIDT inID);
    virtual LPane* FindSubPane(PaneIDT inOuter, PaneIDT inInner);

    void GetImageRect(SRect32& outRect) const;
    void ImageToLocalRect(SRect32& inImage, Rect& outLocal) const;
    void LocalToImageRect(Rect& inLocal, SRect32& outImage) const;
    void PortToImageRect(Rect& inPort, SRect32& outImage) const;
    void GetVisibleImageRect(SRect32& outRect) const;
    void GetVisibleImageAsLocalRect(Rect& outRect) const;

    bool mRefreshPending = false;  // from Refresh until the next Draw; the board view skips partial invalidations
    bool mPrinting = false;        // only while PrintPanelSelf runs
};

// Byte n of a value counted from the least significant (3: the first character of a four-character code).
char ostoc(unsigned long inValue, short inIndex);
