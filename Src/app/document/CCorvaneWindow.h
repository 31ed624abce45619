// The document's main window: the board view showing the live page or a
// snapshot, the snapshot list, the tool palette and the logo, wired together
// from the window's view resource. It tells its listeners which page to show
// (msg_SelectBoard), answers which page is shown, switches its panels
// through the tab control, keeps its place, hides the logo when there is no
// room, and turns Command keys into clicks on the palette's buttons.
#pragma once

#include "CCmdKeyHandler.h"
#include "CWindow.h"
#include "LBroadcaster.h"
#include "LListener.h"
#include "LPeriodical.h"
#include "SnapServices.h"

class CBoardView;
class CSmallBoardView;
class LView;
class CPenList;
class LControl;

class CCorvaneWindow : public CWindow,
                       public CCmdKeyHandler,
                       public LPeriodical,
                       public LBroadcaster,
                       public LListener,
                       public ADocumentWindow {
public:
    static constexpr ClassIDT class_ID = FourCC("tvWn");
    static constexpr SInt32 kLogoMargin = 20;

    explicit CCorvaneWindow(LStream* inStream);
    ~CCorvaneWindow() override;

    void FinishCreateSelf() override;
    void ResizeFrameBy(SInt16 inWidthDelta, SInt16 inHeightDelta, Boolean inRefresh) override;
    void SavePlace(LStream* outPlace) override;
    void RestorePlace(LStream* inPlace) override;
    void ListenToMessage(MessageT inMessage, void* ioParam) override;
    bool HandleKeyPress(const EventRecord& inKeyEvent) override;
    void SpendTime(const EventRecord& inMacEvent) override;
    UInt32 TicksUntilWanted() override { return TicksUntilKeysDue(); }
    void DeactivateSelf() override;
    bool ObeyCommand(CommandT inCommand, void* ioParam) override;

    // ADocumentWindow.
    void SelectBoard(CPenList* inPage, bool inFlag) override;
    void GoToSelectionPanel() override { GoToPanelIndex(mSelectionPanel); }
    void GetCurrentBoard(CPenList*& outPage, bool& outIsLive) override;

    void SelectSnap(CPenList* inPage);
    void DisplayCurrentBoard();
    void DontSelectBoard(CPenList* inPage);
    void HiliteSmallBoard(bool inOn);

    bool IsPanelSelected(SInt32 inPanel) const;
    bool IsNormalPanel() const { return IsPanelSelected(mNormalPanel); }
    bool IsSelectionPanel() const { return IsPanelSelected(mSelectionPanel); }
    bool IsSnapListPanel() const { return IsPanelSelected(mSnapListPanel); }
    void GoToPanelIndex(SInt32 inPanel);
    void GoToNormalPanel() { GoToPanelIndex(mNormalPanel); }
    void GoToSnapListPanel() { GoToPanelIndex(mSnapListPanel); }

    CBoardView* GetMainBoardView() const { return mMainBoardView; }
    CSmallBoardView* GetSmallBoardView() const { return mSmallBoardView; }
    // The page of the main board view, nullptr while it shows the live page or there is none.
    CPenList* GetShownSnap() const;

private:
    void WirePanel(LView& inPanel, UInt16 inIndex);
    void FitLogo();
    void FitMinimumSize();
    bool IsFrontmost() const;
    void TakeKeyboardFromThumbnail();

    CBoardView* mMainBoardView = nullptr;
    CSmallBoardView* mSmallBoardView = nullptr;
    LControl* mTabControl = nullptr;
    SInt32 mNormalPanel = 1;
    SInt32 mSelectionPanel = 1;
    SInt32 mSnapListPanel = 1;
};
