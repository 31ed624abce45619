// A draggable divider that tells its listeners how far it moved
// (msg_SplitterBarMoved) whenever it moves, also when the framework moves it.
#pragma once

#include "LBroadcaster.h"
#include "LPane.h"

constexpr MessageT msg_SplitterBarMoved = 2400;

struct SSplitterBarMoved {
    PaneIDT paneID;
    UInt8 movesHorizontally;
    SInt32 distance;  // pixels along the bar's axis
};

class CSplitterBar : public LPane, public LBroadcaster {
public:
    static constexpr ClassIDT class_ID = FourCC("Splt");
    explicit CSplitterBar(LStream* inStream);
    explicit CSplitterBar(const SPaneInfo& inPaneInfo);

    void GetBarLocation(long* outH, long* outV) const;
    void MoveBarBy(int inH, int inV);
    void MoveBarTo(int inH, int inV);
    void MoveBy(SInt32 inHorizDelta, SInt32 inVertDelta, Boolean inRefresh) override;
    void ClickSelf(const SMouseDownEvent& inMouseDown) override;
    void AdjustMouseSelf(Point inPortPt, const EventRecord& inMacEvent, RgnHandle outMouseRgn) override;
    void MouseEnter(Point, const EventRecord&) override {}
    void MouseLeave() override {}
    void DrawSelf() override;

    bool mMovesHorizontally;  // a vertical bar that moves left and right
    SInt32 mMargin = 75;

protected:
    void ActivateSelf() override { Refresh(); }
    void DeactivateSelf() override { Refresh(); }
    void EnableSelf() override { Refresh(); }
    void DisableSelf() override { Refresh(); }
};
