// The projector's dashboard: a small utility window on the projected screen
// with the desktop actions (this program forward, calibrate, snapshots, the
// on-screen keyboard, Escape, spotlight, reveal) and, below them, the
// annotation tool palette. Behind another program the palette's pens start
// an annotation over its screen; in front and not annotating the palette is
// cut off. Its fold button folds the window to its top strip and back.
#pragma once

#include <functional>

#include "ADashboard.h"
#include "CWindow.h"
#include "LBroadcaster.h"
#include "LListener.h"

class CCorvaneToolView;
class CProjector;
class LPane;

class CDashboard : public CWindow, public LListener, public LBroadcaster, public ADashboard {
public:
    static constexpr ClassIDT class_ID = FourCC("dshB");
    static constexpr ResIDT PPob_Dashboard = 1011;
    static constexpr PaneIDT kFoldButton = FourCC("Fold");
    static constexpr PaneIDT kTitleStrip = FourCC("Strp");

    explicit CDashboard(LStream* inStream);
    ~CDashboard() override;

    // The projector the buttons drive; nullptr: the buttons do nothing.
    void SetProjector(CProjector* inProjector);
    // Who hears the annotation tools when annotation starts over the screen:
    // the application's front document, or nobody.
    void SetFrontDocumentFinder(std::function<LListener*()> inFinder) { mFrontDocument = std::move(inFinder); }

    void FinishCreateSelf() override;
    void ListenToMessage(MessageT inMessage, void* ioParam) override;

    void EnableAnnotation(bool inEnable) override;
    // The document hears the palette's tools while annotation lasts.
    virtual void BeginAnnotation(LListener* inDocument);
    virtual void EndAnnotation(LListener* inDocument);
    OSType GetPenLineType() override;
    void SetPenLineType(OSType inLineType) override;
    void SetModalState(bool inModal) override;
    void ShowContent(bool inShow);
    // A completed click in the fold box.
    void ClickInZoom();
    bool IsContentShown() const { return mContentShown; }
    bool AreAnnotationToolsEnabled() const { return mAnnotationToolsEnabled; }
    bool IsAnnotating() const { return mAnnotating; }

    // ADashboard.
    LBroadcaster& GetDashboardBroadcaster() override { return *this; }
    bool IsDashboardVisible() const override { return IsVisible(); }
    // Shown, the dashboard stands above the front window, also a full-screen board that opened after it.
    void ShowDashboard() override;
    void HideDashboard() override { Hide(); }
    void RedrawDashboard() override { UpdatePort(); }
    std::vector<UInt8> SaveDashboardPlace() override;
    void RestoreDashboardPlace(const std::vector<UInt8>& inPlace) override;
    void GetDashboardSize(SInt16& outWidth, SInt16& outHeight) const override;
    Rect GetDashboardFrame() const override;
    void MoveDashboardTo(SInt16 inLeft, SInt16 inTop) override { MoveWindowTo(inLeft, inTop); }
    void BeginFrontAnnotation() override;
    void EndFrontAnnotation() override;

private:
    void SetButtonStates();
    void EnableButton(PaneIDT inID, bool inEnable);
    // Palette messages are turned off while the dashboard itself sets the arrow.
    void SelectArrowQuietly();

    CProjector* mProjector = nullptr;
    std::function<LListener*()> mFrontDocument;
    CCorvaneToolView* mToolView = nullptr;
    bool mCanCollapse = true;  // a desktop tool window has no collapse box: the fold box folds it
    bool mContentShown = true;
    SDimension16 mSavedSize{0, 0};
    bool mAnnotationToolsEnabled = true;
    bool mAnnotationToolsSet = false;
    bool mModal = false;
    bool mAnnotating = false;
};

// Sets the window's height so that it ends at the top of the pane (inInclude false) or at its bottom.
void ResizeWindowVerticallyForPane(CWindow* inWindow, LPane* inPane, bool inInclude);
