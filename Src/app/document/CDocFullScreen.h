// A document's full-screen mode: the board shown on a display of its own
// with its floating toolbar while the document window steps aside, the
// toolbar's orientation, and the page shown only while the projector
// presents. The board and the toolbar are made on the first entry and kept
// until the document closes.
#pragma once

#include "ACorvaneDocHost.h"
#include "DisplayList.h"
#include "ToolboxTypes.h"

class CCorvaneToolbar;
class CFullBoardScreen;
class CPenList;
class CSnapList;
class CWindow;

constexpr ResIDT PPob_FullBoardScreen = 1010;
constexpr ResIDT PPob_ToolbarHorizontal = 1090;  // the general preferences' toolbar-orientation flag set
constexpr ResIDT PPob_ToolbarVertical = 1091;

// What full-screen mode needs of its document.
class AFullScreenDocument {
public:
    virtual ~AFullScreenDocument() = default;
    virtual SProjectorState GetProjectorState() const = 0;
    // nullptr without a projector.
    virtual ADocumentProjector* HostProjector() const = 0;
    virtual bool WantsHorizontalToolbar() const = 0;
    // A hidden window of the document, from a view resource; and one taken out of it and deleted.
    virtual CWindow* MakeHiddenWindow(ResIDT inPPob) = 0;
    virtual void DeleteWindow(CWindow* inWindow) = 0;
    // nullptr before the document window is made.
    virtual CWindow* GetDocWindow() const = 0;
    virtual bool IsModified() = 0;
    virtual void DocSetModified(bool inModified) = 0;
    // A page leaving the list stops being shown.
    virtual void DeselectSnapPage(CPenList* inPage) = 0;
};

class CDocFullScreen {
public:
    CDocFullScreen(AFullScreenDocument& inDoc, CSnapList& inSnaps) : mDoc(inDoc), mSnaps(inSnaps) {}
    CDocFullScreen(const CDocFullScreen&) = delete;
    CDocFullScreen& operator=(const CDocFullScreen&) = delete;

    bool IsOn() const { return mOn; }
    // The flag alone, without the windows: only what the mode-dependent rules read changes.
    void NoteMode(bool inOn) { mOn = inOn; }
    // Entering without a display takes the projector's while projecting, else the window's home display.
    // Nothing when the mode is already as asked.
    void SetMode(bool inOn, GDHandle inScreen);
    bool IsBoardVisible() const;
    // nullptr before the first entry.
    CFullBoardScreen* GetBoard() const { return mBoard; }
    CCorvaneToolbar* GetToolbar() const { return mToolbar; }
    // Replaces the toolbar when the preferences now ask for the other orientation.
    void CheckToolbarOrientation();
    // A page shown while the projector presents: appended and selected, and taken out and deleted again when
    // the mode ends while the projector still presents; else it stays, a snapshot like any other. Until then
    // it leaves the document's changed mark as it was.
    void AddTemporaryPage(CPenList* inPage);
    CPenList* GetTemporaryPage() const { return mTemporaryPage; }
    // The snapshots are going: the temporary page goes with them.
    void ForgetTemporaryPage() { mTemporaryPage = nullptr; }

private:
    bool ProjectorPresents() const;
    void CreateToolbar();
    CFullBoardScreen& Board();
    void Enter(CFullBoardScreen& ioBoard, GDHandle inScreen);
    void Leave(CFullBoardScreen& ioBoard);
    void DropTemporaryPage();
    void KeepTemporaryPage();

    AFullScreenDocument& mDoc;
    CSnapList& mSnaps;
    bool mOn = false;
    CFullBoardScreen* mBoard = nullptr;
    CCorvaneToolbar* mToolbar = nullptr;
    bool mToolbarOrientation = true;
    GDHandle mToolbarScreen = nullptr;
    CPenList* mTemporaryPage = nullptr;
};
