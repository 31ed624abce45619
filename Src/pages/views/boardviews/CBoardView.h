// Shows one page, the live board while ink arrives or a snapshot, through an
// embedded page renderer inside the board outline: it zooms, fits the page
// to its frame, follows the page's changes (drawing only the new segment of
// live ink), titles the page and obeys the page commands of the document
// window. Its owners (document window, full-board screen, calibration
// dialogs) set the flags below.
#pragma once

#include <functional>

#include "APenListListener.h"
#include "CBoardImage.h"
#include "CDrawBoardView.h"
#include "CPenListListener.h"
#include "StringListIDs.h"
#include "ViewMessages.h"

class AViewDocument;
class ASnapDocument;

class CBoardView : public CDrawBoardView, public CPenListListener, public APenListListener {
public:
    static constexpr ClassIDT class_ID = FourCC("BrdV");

    explicit CBoardView(LStream* inStream);
    CBoardView(const SPaneInfo& inPaneInfo, const SViewInfo& inViewInfo);
    ~CBoardView() override;

    void FinishCreateSelf() override;
    void DrawSelf() override;
    bool CoversImage(const Rect& image) override;
    bool ShowingButtons() override;
    bool BlackAround() override;
    SButtonStrip GetButtonStrip() override;
    bool ObeyCommand(CommandT inCommand, void* ioParam) override;
    void FindCommandStatus(CommandT inCommand, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                           Str255 outName) override;
    void BeTarget() override;
    void ListenToMessage(MessageT inMessage, void* ioParam) override;
    // Draws only the new segment.
    void PenPositionAdded(CPenList& page) override;
    void SetPenList(CPenList* page, bool pageIsDying = false) override;

    // The board manager's live page (throws err_NilPointer without one) or none.
    virtual void SetLiveBoard(bool live);
    virtual void SetCanDrop(bool can) { mCanDrop = can; }
    virtual void SetCanDropLocal(bool can) { mCanDropLocal = can; }
    virtual void SetFitToWindow() { SetZoomState(3); }
    virtual void Zoom(double factor);
    virtual bool CanZoom() const { return mCanZoom; }
    virtual void SetCanZoom(bool can) { mCanZoom = can; }
    virtual bool WantDocCommands() const { return mWantDocCommands; }
    virtual void SetWantDocCommands(bool want) { mWantDocCommands = want; }
    virtual void SetWantsTarget(bool wants) { mWantsTarget = wants; }

    // The page title into the title pane.
    void SetTitle();
    // Redraws the area (board units) at once, flicker-free; nullptr: invalidates the visible image.
    void RefreshBoardContents(const SRect32* area);
    SPoint32 MapBoardPositionToLocalPosition(SPoint32 position);

    SInt32 GetZoomState() const;
    void SetZoomState(SInt32 state);
    void ClearZoomState();
    bool AllowZoomIn();
    bool AllowZoomOut();

    // Who follows the reveal curtain and the spotlight oval as they move (the full-screen board shapes its window
    // by them); nullptr: nobody.
    void SetCoverWatcher(std::function<void()> inWatcher) { mCoverWatcher = std::move(inWatcher); }
    void NoteCoverChanged() {
        if (mCoverWatcher) mCoverWatcher();
    }

    bool mManageScrollBars = false;
    bool mShowButtonsAlways = false;
    bool mBlackAround = false;
    bool mCanZoom = false;
    bool mLiveBoard = false;
    bool mWantDocCommands = true;
    bool mZoomAtClick = false;
    bool mCanDragOut = true;
    bool mCanDrop = true;
    bool mWantsTarget = true;
    bool mCanDropLocal = false;
    SPoint32 mSavedScrollUnit{1, 1};
    CBoardImage mBoardImage;
    SPoint32 mZoomAnchor{0, 0};
    EToolCode mTool = EToolCode::Arrow;
    LPane* mTitlePane = nullptr;
    AViewDocument* mOwnerDoc = nullptr;

protected:
    ASnapDocument* SnapDoc() const;
    // Posts through the nearest undoer up the commander chain; nullptr does nothing.
    void PostPageAction(LAction* action);

private:
    bool IsToolCode(MessageT message) const;
    bool DrawOffscreen(const Rect& local);
    void DrawNewSegment();

    LBroadcaster* mDocBroadcaster = nullptr;
    std::function<void()> mCoverWatcher;
};
