// A window: the root of a pane tree and a commander, shown as one top-level Qt
// widget. All drawing goes into the window's backing image through its port,
// at any time; the widget shows what changed. Port coordinates are the
// content's, with (0, 0) at its top-left.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "DisplayList.h"
#include "LCommander.h"
#include "LView.h"

class QWidget;
class QImage;
class LWindowWidget;

// Window attributes (bits).
enum : UInt32 {
    windAttr_Modal = 1u << 31,
    windAttr_Floating = 1u << 30,
    windAttr_Regular = 1u << 29,
    windAttr_Utility = 1u << 28,  // a tool window that stays clickable during modal dialogs
    windAttr_CloseBox = 1u << 1,
    windAttr_Resizable = 1u << 4,
    windAttr_Targetable = 1u << 7,
    windAttr_HideOnSuspend = 1u << 8,
    windAttr_NoActivates = 1u << 16,  // a tool window that acts on the program in front: it never takes the focus
};

// Parts of FindWindow.
enum : SInt16 { inNoWindow = 0, inMenuBar = 1, inContent = 3, inDrag = 4, inGrow = 5, inGoAway = 6 };

class LWindow : public LView, public LCommander {
public:
    // inBounds: the content's global bounds. inTitle: a length-prefixed Mac OS Roman title.
    LWindow(LCommander* inSuper, const Rect& inBounds, ConstStringPtr inTitle,
            UInt32 inAttributes = windAttr_Regular | windAttr_CloseBox | windAttr_Targetable);
    // Window data of a view resource: title, attributes, content bounds; under the default commander.
    explicit LWindow(LStream* inStream);
    ~LWindow() override;
    // The window of view resource inID with its panes, under inSuper; throws when the resource is no window.
    static LWindow* CreateWindow(ResIDT inID, LCommander* inSuper);

    GrafPtr GetMacPort() const override { return mPort; }
    QWidget* GetWidget() const;
    const QImage& GetBackingImage() const { return *mBackingImage; }
    UInt32 GetWindowID() const { return mWindowID; }
    bool HasAttribute(UInt32 inAttribute) const { return (mAttributes & inAttribute) != 0; }

    // Windows front to back; lookups by id, port and position.
    static const std::vector<LWindow*>& GetWindowList() { return sWindowList; }
    static LWindow* FetchWindowObject(UInt32 inWindowID);
    static LWindow* FetchWindowObjectForPort(GrafPtr inPort);
    static LWindow* FetchTopRegular();
    // The front shown window that is no palette, other than inExcept: the owner of a window that names none.
    static LWindow* FetchFrontOwner(const LWindow* inExcept = nullptr);
    static SInt16 FindWindow(Point inGlobalPt, LWindow** outWindow);
    // The window a mouse record happened in: the one it names, else the one at its position.
    static SInt16 FindEventWindow(const EventRecord& inMacEvent, LWindow** outWindow);

    // Bounds of the content in global coordinates (the main display's top-left is (0, 0)).
    void GetGlobalBounds(Rect& outBounds) const;
    // Bounds of the window with the frame the window manager puts around it, once the platform tells it (the
    // window shown); the bounds of the window's widget before that.
    void GetGlobalFrame(Rect& outFrame) const;
    virtual void DoSetBounds(const Rect& inBounds);
    void MoveWindowTo(SInt16 inLeft, SInt16 inTop);
    void ResizeWindowBy(SInt16 inWidthDelta, SInt16 inHeightDelta);
    void ResizeWindowTo(SInt16 inWidth, SInt16 inHeight);  // no smaller than the minimum
    // The smallest content the window may be resized to; a smaller window grows to it.
    void SetMinimumSize(SInt16 inWidth, SInt16 inHeight);
    void GlobalToPortPoint(Point& ioPoint) const;
    // The tooltip of the pane a click at inPortPt would go to, from it or the first of its super views with one;
    // empty when none has one.
    std::string HelpTextAt(Point inPortPt);
    // A wheel over the window goes to the pane under the pointer.
    bool HandleWheel(const SWheelEvent& inWheel) override;
    void PortToGlobalPoint(Point& ioPoint) const;

    // The window this one stands above and is placed by (a palette's, toolbar's or dialog's); without one,
    // such a window takes the front window when shown. nullptr: none. A shown window is shown again above its new
    // owner.
    void SetOwnerWindow(LWindow* inOwner);
    // Puts the window's middle on the middle of the window it serves: the owner it was given, else the front
    // window. Without either it stays where it is. A dialog of a view resource comes up so by itself.
    void CentreOnOwner();
    // Moves the window down below inOther where their frames overlap and it fits there on its screen, shrinking as
    // far as its minimum size lets it (a window that stays above every other, such as a dashboard, covers it
    // otherwise). Where the platform places windows itself, or there is no room below, it stays.
    void KeepClearBelow(const LWindow& inOther);
    // Shows the window only within the region (port coordinates): elsewhere the screen below shows through, with
    // or without a compositor, and clicks reach what lies below; on X11. A Wayland compositor puts a full-screen
    // window on a background of its own, so there the window stays whole. nullptr shows the whole window again.
    void SetVisibleRegion(RgnHandle inPortRgn);
    // The platform's full-screen state on the display, in the size the platform gives; nullptr leaves it.
    void SetPlatformFullScreen(GDHandle inDevice);
    bool IsPlatformFullScreen() const;
    // The display the platform shows the window on; nullptr when it names none.
    GDHandle GetPlatformDisplay() const;
    // Where the compositor places windows itself, the display it is to show the window on.
    void SetPlatformDisplay(GDHandle inDevice);
    // Whether the platform tells where windows are and puts them where asked (not so on Wayland).
    static bool PlatformReportsPositions();
    // Shows the window over the whole display (the main one for nullptr), in the platform's full-screen state,
    // above every other window, without a frame (Qt keeps the frame of a window with a minimise button) and
    // without a cursor over it.
    void CoverDisplay(GDHandle inDevice);

    // Showing, front-to-back order and activation.
    void Show() override;
    void Hide() override;
    virtual void Select();
    // A window the user minimised is shown again where it was (Select alone leaves it minimised).
    void Unminimize();
    void Activate() override;
    void Deactivate() override;

    // Clicks and closing.
    virtual void HandleClick(const EventRecord& inMacEvent, SInt16 inPart);
    virtual void ClickInContent(const EventRecord& inMacEvent);
    virtual void AttemptClose();
    virtual void DoClose();  // deletes the window

    // Title.
    StringPtr GetDescriptor(Str255 outDescriptor) const override;
    void SetDescriptor(ConstStringPtr inDescriptor) override;
    // The title marks unsaved changes, as the desktop shows them, from the first call on.
    void SetModifiedMark(bool inModified);

    // Updates: invalidations collect in the update region; an update draws it.
    void InvalPortRect(const Rect* inRect) override;
    void InvalPortRgn(RgnHandle inRgn) override;
    void ValidPortRect(const Rect* inRect) override;
    void UpdatePort() override;
    void ScrollPortPixels(const Rect& inPortRect, SInt16 inDh, SInt16 inDv) override;
    bool HasUpdate() const;
    void NoteDrawingAt(const Rect& inPortRect) override;
    // Pushes what was drawn into the backing image since the last call to the screen.
    void FlushDrawing();
    static void FlushAllWindows();
    // Draws what is pending and hands it to the display server now, without waiting for the event loop.
    void PaintNow();

    // The widget's size changed (the user resized it).
    void AdaptToWidgetSize(SInt16 inWidth, SInt16 inHeight);
    void AdaptToContentSize();

protected:
    void ActivateSelf() override;
    void DeactivateSelf() override;

private:
    // Moves the backing image's pixels inside inArea by (inDh, inDv); what leaves inArea is lost.
    void MoveImagePixels(const Rect& inArea, SInt16 inDh, SInt16 inDv);

    struct SWindowInfo {
        Str255 title;
        UInt32 attributes;
        Rect bounds;
    };
    static SWindowInfo ReadWindowInfo(LStream& inStream);
    LWindow(LCommander* inSuper, const SWindowInfo& inInfo);
    void MakeBackingImage(SInt16 inWidth, SInt16 inHeight);
    void TakeOwner();

    UInt32 mAttributes;
    UInt32 mWindowID;
    UInt32 mOwnerID = 0;
    std::unique_ptr<QImage> mBackingImage;
    GrafPtr mPort = nullptr;
    RgnHandle mUpdateRgn = nullptr;  // port coordinates
    RgnHandle mDrawnRgn = nullptr;   // focused for drawing since the last flush
    Str255 mTitle = {0};
    bool mMarksChanges = false;
    std::unique_ptr<LWindowWidget> mWidget;

    static std::vector<LWindow*> sWindowList;
    static UInt32 sNextWindowID;
};
