// A rectangle of a window that draws itself and takes clicks: our own pane
// tree, not widgets. A pane's frame location is kept in port coordinates
// (32-bit); its local coordinates are its super view's.
#pragma once

#include <string>

#include "LAttachment.h"
#include "PaneTypes.h"
#include "QuickDraw.h"

class LStream;

class LPane : public virtual LAttachable {
public:
    LPane();
    explicit LPane(const SPaneInfo& inPaneInfo);
    explicit LPane(LStream* inStream);  // the pane data of a view resource
    LPane(const LPane&) = delete;
    LPane& operator=(const LPane&) = delete;
    ~LPane() override;  // leaves its super view

    // Identity and values.
    PaneIDT GetPaneID() const { return mPaneID; }
    void SetPaneID(PaneIDT inID) { mPaneID = inID; }
    SInt32 GetUserCon() const { return mUserCon; }
    void SetUserCon(SInt32 inUserCon) { mUserCon = inUserCon; }
    virtual StringPtr GetDescriptor(Str255 outDescriptor) const;  // empty by default
    virtual void SetDescriptor(ConstStringPtr inDescriptor);
    virtual SInt32 GetValue() const { return 0; }
    virtual void SetValue(SInt32) {}
    virtual LPane* FindPaneByID(PaneIDT inID);

    // The tree.
    LView* GetSuperView() const { return mSuperView; }
    virtual void PutInside(LView* inView, bool inOrient = true);
    virtual GrafPtr GetMacPort() const;  // the port of the window (nullptr outside one)
    void FinishCreate();
    virtual void FinishCreateSelf() {}

    // Frames.
    void GetFrameSize(SDimension16& outSize) const { outSize = mFrameSize; }
    void GetFrameLocation(SPoint32& outLocation) const { outLocation = mFrameLocation; }  // port coordinates
    bool CalcPortFrameRect(Rect& outRect) const;  // false when it does not fit 16 bits
    bool CalcLocalFrameRect(Rect& outRect) const;
    virtual bool CalcPortRevealedRect(Rect& outRect) const;  // the frame cut by every super's; false when empty
    void GetFrameBinding(SBooleanRect& outBindings) const { outBindings = mFrameBinding; }
    void SetFrameBinding(const SBooleanRect& inBindings) { mFrameBinding = inBindings; }
    virtual void ResizeFrameBy(SInt16 inWidthDelta, SInt16 inHeightDelta, Boolean inRefresh);
    void ResizeFrameTo(SInt16 inWidth, SInt16 inHeight, Boolean inRefresh);
    virtual void MoveBy(SInt32 inHorizDelta, SInt32 inVertDelta, Boolean inRefresh);
    void PlaceInSuperImageAt(SInt32 inHoriz, SInt32 inVert, Boolean inRefresh);
    void PlaceInSuperFrameAt(SInt32 inHoriz, SInt32 inVert, Boolean inRefresh);
    virtual void AdaptToSuperFrameSize(SInt32 inSurrWidthDelta, SInt32 inSurrHeightDelta, Boolean inRefresh);
    virtual void AdaptToSuperScroll(SInt32 inHorizScroll, SInt32 inVertScroll);
    virtual void AdaptToNewSurroundings() {}

    // Coordinates. Port: the window's content; local: what drawing uses after FocusDraw.
    void PortToLocalPoint(Point& ioPoint) const;
    void LocalToPortPoint(Point& ioPoint) const;
    void LocalToPortRect(Rect& ioRect) const;  // both corners, in place
    void InvalLocalRect(Rect* inRect);         // a copy, in port coordinates, into the update region
    virtual bool PointIsInFrame(SInt32 inHorizPort, SInt32 inVertPort) const;
    bool Contains(SInt32 inHorizPort, SInt32 inVertPort) const { return PointIsInFrame(inHorizPort, inVertPort); }

    // States: each is off, latent (on, but a super is off) or on.
    virtual void Show();
    virtual void Hide();
    bool IsVisible() const { return mVisible == ETriState::On; }
    ETriState GetVisibleState() const { return mVisible; }
    virtual void SuperShow();
    virtual void SuperHide();
    virtual void Enable();
    virtual void Disable();
    virtual bool IsEnabled() const { return mEnabled == ETriState::On; }
    ETriState GetEnabledState() const { return mEnabled; }
    virtual void SuperEnable();
    virtual void SuperDisable();
    virtual void Activate();
    virtual void Deactivate();
    bool IsActive() const { return mActive == ETriState::On; }
    ETriState GetActiveState() const { return mActive; }
    virtual void SuperActivate();
    virtual void SuperDeactivate();

    // Drawing. Drawing is allowed at any time, also outside an update.
    virtual void Refresh();
    virtual void DontRefresh(bool inOKIfHidden = false);
    void RefreshRect(const Rect& inLocalRect);
    virtual void InvalPortRect(const Rect* inRect);  // port coordinates; the window collects them
    virtual void InvalPortRgn(RgnHandle inRgn);
    virtual void ValidPortRect(const Rect* inRect);
    virtual void UpdatePort();  // draw pending updates now
    // The pixels of a port rectangle move by (inDh, inDv) within it, with its pending updates, and what
    // the move uncovers is invalidated; where no pane above holds pixels, the whole rectangle is.
    virtual void ScrollPortPixels(const Rect& inPortRect, SInt16 inDh, SInt16 inDv);
    virtual bool FocusDraw(LPane* inSubPane = nullptr);
    // Drawing may follow in this part of the port; the window pushes it to the screen.
    virtual void NoteDrawingAt(const Rect& inPortRect);
    static void OutOfFocus(LPane* inPane);
    static LPane* GetFocusedPane() { return sFocusedPane; }
    virtual void Draw(RgnHandle inSuperDrawRgn);  // port coordinates; nullptr: everything
    virtual void DrawSelf() {}
    virtual void PrintPanelSelf(const PanelSpec& inPanel);

    // Mouse.
    virtual void Click(SMouseDownEvent& inMouseDown);
    virtual void ClickSelf(const SMouseDownEvent&) {}
    virtual void EventMouseUp(const EventRecord&) {}
    // The wheel turned over this pane: by default its super view's, so the nearest scroller scrolls.
    // True when a pane took it.
    virtual bool HandleWheel(const SWheelEvent& inWheel);
    virtual void AdjustMouse(Point inPortPt, const EventRecord& inMacEvent, RgnHandle outMouseRgn);
    virtual void AdjustMouseSelf(Point, const EventRecord&, RgnHandle) {}
    virtual void MouseEnter(Point, const EventRecord&) {}
    virtual void MouseLeave() {}
    virtual void MouseWithin(Point, const EventRecord&) {}
    // What the tooltip says of inPane, this pane or one inside it: a view may answer for the buttons it holds.
    // Empty by default, and then the super view is asked.
    virtual std::string GetHelpTextFor(const LPane&) const { return {}; }
    static LPane* GetLastPaneClicked() { return sLastPaneClicked; }
    static void SetLastPaneClicked(LPane* inPane) { sLastPaneClicked = inPane; }
    static SInt16 GetClickCount() { return sClickCount; }
    static void SetClickCount(SInt16 inCount) { sClickCount = inCount; }

protected:
    virtual void ShowSelf() {}
    virtual void HideSelf() {}
    virtual void EnableSelf() {}
    virtual void DisableSelf() {}
    virtual void ActivateSelf() {}
    virtual void DeactivateSelf() {}
    // What a view adds to a frame change: its sub-panes follow.
    virtual void FrameResized(SInt16, SInt16, Boolean) {}
    virtual void FrameMoved(SInt32, SInt32) {}
    enum class EPaneState { Visible, Enabled, Active };
    // A view hands a change of its own state on to its sub-panes (as SuperShow, SuperDisable...).
    virtual void PassStateToSubPanes(EPaneState, bool) {}
    // Local = port + origin: a view's own, a plain pane's super view's (the port's without one).
    virtual Point GetLocalOrigin() const;
    void InitPane(const SPaneInfo& inPaneInfo);
    // The pane data of a view resource: id, size, visible and enabled flags, four bindings,
    // position in the super view's image, user constant, super view (-1: the default view).
    static SPaneInfo ReadPaneInfo(LStream& inStream);

    PaneIDT mPaneID = 0;
    SDimension16 mFrameSize;
    SPoint32 mFrameLocation;  // port coordinates of the frame's top-left
    SInt32 mUserCon = 0;
    LView* mSuperView = nullptr;
    SBooleanRect mFrameBinding;
    ETriState mVisible = ETriState::Off;
    ETriState mEnabled = ETriState::Off;
    ETriState mActive = ETriState::Off;

private:
    friend class LView;
    static LPane* sFocusedPane;
    static LPane* sLastPaneClicked;
    static SInt16 sClickCount;
};

// Clamps a 32-bit coordinate into the 16-bit range of Rect and Point.
constexpr SInt16 PinToSInt16(SInt32 inValue) {
    return SInt16(inValue < -32768 ? -32768 : (inValue > 32767 ? 32767 : inValue));
}
