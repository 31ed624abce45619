// The view of the laser alignment dialog: the board and its two scanners,
// a meter for each of the four adjustment screws and one for the flatness,
// and arrows that show which way to turn a screw. It follows the board's
// alignment readings in idle time, scales its panes with its frame, and
// zooms onto one scanner when that scanner's picture is clicked.
#pragma once

#include <vector>

#include "CAlignMeter.h"
#include "CBasePane.h"
#include "CBaseView.h"
#include "LPeriodical.h"
#include "StringListIDs.h"

class CLaserBoard;

// The meter a pane shows (meter panes and their arrows); false for others.
bool ItemToMeter(int item, int* meter);
// The pane of a meter; false for a meter that does not exist.
bool MeterToItem(int meter, int* item);

class CLaserAlignView : public CBaseView, public LPeriodical {
public:
    static constexpr ClassIDT class_ID = FourCC("LAvw");
    static constexpr int kMeters = 5;
    static constexpr int kFlatnessMeter = 4;
    enum EZoom : SInt32 { kZoomBoth = 0, kZoomRight = 1, kZoomLeft = 2 };
    // Pane ids.
    enum : PaneIDT {
        kBoardPicture = 1,
        kLeftScanner = 2,
        kRightScanner = 7,
        kFlatnessPane = 12,
        kFlatnessArrowLeft = 13,
        kFlatnessArrowRight = 14,
    };

    explicit CLaserAlignView(LStream* stream);

    void SetBoard(CLaserBoard* board);
    CLaserBoard* GetBoard() const { return mBoard; }
    CAlignMeter* GetMeters() { return mMeters; }
    SInt32 GetZoom() const { return mZoom; }
    // A click on a scanner's picture zooms onto it, or back out.
    void ClickScanner(PaneIDT scanner);
    void ZoomLaser(SInt32 zoom);

    void FinishCreateSelf() override;
    void SpendTime(const EventRecord& event) override;
    void ResizeFrameBy(SInt16 widthDelta, SInt16 heightDelta, Boolean refresh) override;
    void AdjustSizes();

private:
    struct SRecorded {
        PaneIDT id = 0;
        SInt32 h = 0;
        SInt32 v = 0;
        SInt16 width = 0;
        SInt16 height = 0;
    };

    SRecorded Record(PaneIDT id);
    const SRecorded& Recorded(PaneIDT id) const;
    SDimension16 MeterSize(PaneIDT id, double scale);
    Rect ZoomedPicture(PaneIDT scanner, double scale, SInt32 boardV, SDimension16 view);
    void AdjustMeter(PaneIDT meterPane, PaneIDT arrowPane, int meter, SInt16 value, SInt16 reference,
                     PaneIDT extraArrow1, PaneIDT extraArrow2);
    void ShowPanes(std::initializer_list<PaneIDT> ids, bool show);
    void RefreshPanes(PaneIDT first, PaneIDT last);
    void Place(PaneIDT id, SInt32 h, SInt32 v, SInt32 width, SInt32 height);

    CLaserBoard* mBoard = nullptr;
    CAlignMeter mMeters[kMeters];
    UInt32 mLastReadingCount = 0;
    std::vector<SRecorded> mRecorded;
    SRecorded mBoardFrame;
    SInt32 mZoom = kZoomBoth;
};

// A meter, an arrow, or a framed picture stand-in of the alignment view.
class CLaserAlignPane : public CBasePane {
public:
    static constexpr ClassIDT class_ID = FourCC("LApn");

    explicit CLaserAlignPane(LStream* stream) : CBasePane(stream) {}

    void FinishCreateSelf() override;
    void DrawSelf() override;
    void ClickSelf(const SMouseDownEvent& event) override;
    void Draw_Arrow(const Rect& frame, const CAlignMeter& meter);

private:
    void DrawName(const Rect& frame);

    CAlignMeter* mMeters = nullptr;
};
