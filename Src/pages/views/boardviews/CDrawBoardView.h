// A view that stands for a physical board: an image area of the board's
// shape, fitted or centred in the frame, a black margin or a one-pixel
// outline around it, and the board's button strip coloured like the real
// buttons. It draws no ink; CBoardView draws the page into the image area.
#pragma once

#include "CBoardMetrics.h"
#include "CCommanderView.h"
#include "ViewServices.h"

class CDrawBoardView : public CCommanderView {
public:
    static constexpr ClassIDT class_ID = FourCC("DBdV");

    explicit CDrawBoardView(LStream* inStream);
    CDrawBoardView(const SPaneInfo& inPaneInfo, const SViewInfo& inViewInfo);

    void AdaptToNewSurroundings() override;
    void DrawSelf() override;

    virtual void AdaptSelf();
    // Fits the image to the frame at the board's shape, the strip included;
    // without doIt only tells whether the size would change.
    virtual bool ResizeToFitFrame(bool doIt);
    virtual bool CanResizeToFitFrame();
    virtual void FitToWindow();
    virtual bool ShowingButtons();
    virtual bool BlackAround();
    // The board's button strip: its count and orientation shape the view.
    virtual SButtonStrip GetButtonStrip();
    virtual void SetButtonStrip(const SButtonStrip& strip);

    // Local rectangles: the frame, the image (where the page goes), its
    // visible part, the outline around it and the button strip.
    void GetFrames(Rect& frame, Rect& image, Rect& visible, Rect& outline, Rect& buttons, bool& blackMargin);
    Rect GetLocalImageFrame();
    // A local point relative to the top left of the page's image area.
    Point LocalToImageAreaPoint(Point inLocal);
    void DrawButtons(Rect& strip);
    // Whether what is drawn into the image after the frame covers every pixel
    // of it (a backdrop copied whole), so that the white under it is left out.
    virtual bool CoversImage(const Rect& image);

    bool mShowButtons = false;
    bool mFitToWindow = true;
    CBoardMetrics mBoardMetrics;

protected:
    SButtonStrip mButtonStrip;
};
