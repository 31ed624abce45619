// The window that shows the board full screen on one display, with the live
// page or the page selected in the document window, and the spotlight and
// reveal presentations. Its floating toolbar shows while it is active.
// Spotlight and reveal over a grabbed screen cut the window to its covered
// part, so the spot and the revealed part show the screen itself where the
// platform cuts windows (X11); elsewhere they show the grabbed picture.
#pragma once

#include <optional>

#include "CFullScreen.h"
#include "LListener.h"

class ADocumentWindow;
class CBoardView;
class CCorvaneToolbar;

class CFullBoardScreen : public CFullScreen, public LListener {
public:
    static constexpr ClassIDT class_ID = FourCC("FulB");
    explicit CFullBoardScreen(LStream* inStream) : CFullScreen(inStream) {}
    CFullBoardScreen(LCommander* inSuper, const Rect& inBounds, ConstStringPtr inTitle)
        : CFullScreen(inSuper, inBounds, inTitle, windAttr_Regular | windAttr_Targetable) {}
    ~CFullBoardScreen() override = default;

    void FinishCreateSelf() override;
    // Hides the scroll bars, fits the board and fills the window's display.
    void ShowFullScreen() override;
    void ActivateFullScreen() override;
    void DeactivateFullScreen() override;
    void ListenToMessage(MessageT inMessage, void* ioParam) override;
    virtual void SetAuxiliaryScreen() { SetMainScreen(false); }
    // Moves to the first active display whose main flag is as asked; nothing when there is none.
    virtual void SetMainScreen(bool inMain);
    // Shows what the document window shows: its live page, or its page.
    virtual void GlomBoard(ADocumentWindow* inWindow);
    // The way back: the document window shows what this board shows.
    void ReturnBoard(ADocumentWindow* inWindow) const;

    void DisplayCurrentBoard();
    void SetSpotlightMode(bool inOn);
    void SetRevealMode(bool inOn);

    void SetToolbar(CCorvaneToolbar* inToolbar);
    CCorvaneToolbar* GetToolbar() const { return mToolbar; }
    CBoardView* GetBoardView() const { return mBoardView; }

private:
    void FullScreenDrawing(bool inOn);
    void EndBoardViewAtTheEdges();
    void DrawBoardNow();
    // The window shows only what spotlight or reveal covers, while they run without annotation.
    void UpdateCover();

    CCorvaneToolbar* mToolbar = nullptr;
    CBoardView* mBoardView = nullptr;
    // The spot's size and place as the last Spotlight left them: the next one starts there.
    std::optional<Rect> mKeptSpotlight;
};
