// The window the light-sensor search paints while the board reads its
// sensors: it covers the projected display and becomes black, white, or black
// and white in rectangles as the search asks. Escape gives up the alignment.
#pragma once

#include "CDialog.h"
#include "SensorSearch.h"

class CAutoAlignmentWindow : public CDialog {
public:
    static constexpr ClassIDT class_ID = FourCC("AuAl");
    static constexpr ResIDT kResourceID = 1910;

    explicit CAutoAlignmentWindow(LStream* inStream) : CDialog(inStream) {}
    ~CAutoAlignmentWindow() override = default;

    // Paints the rectangle (window coordinates; nil: the whole window) black
    // or white, and shows it at once. What lies outside the window is left out.
    virtual void PaintRect(const CSearchRect* inRect, bool inBlack);
    void DrawSelf() override;
    bool HandleKeyPress(const EventRecord& inKeyEvent) override;

private:
    // A window redrawn whole shows the last colour it was painted all over.
    bool mBlack = true;
};
