/*
 * Keeps a pane's frame, its visible, enabled and active states, and its part in drawing and
 * clicks. The frame location is held in port coordinates; adding the super view's port origin
 * gives local ones. A state is Off, On, or Latent, which waits for the super view; changes that
 * take effect run down through PassStateToSubPanes, while refresh requests climb the super views.
 * Drawing goes from Draw through FocusDraw, which sets the port, origin and clip, to the
 * attachments and then DrawSelf. The focused and last clicked panes are shared by all panes.
 */
#include "LPane.h"

#include <cstring>

#include "LView.h"
#include "QDGuards.h"

LPane* LPane::sFocusedPane = nullptr;
LPane* LPane::sLastPaneClicked = nullptr;
SInt16 LPane::sClickCount = 0;

LPane::LPane() {
    mVisible = ETriState::Latent;
    mEnabled = ETriState::On;
    mActive = ETriState::Latent;
}

LPane::LPane(const SPaneInfo& inPaneInfo) { InitPane(inPaneInfo); }

void LPane::InitPane(const SPaneInfo& inPaneInfo) {
    mPaneID = inPaneInfo.paneID;
    mFrameSize = {inPaneInfo.width, inPaneInfo.height};
    mUserCon = inPaneInfo.userCon;
    mFrameBinding = inPaneInfo.bindings;
    // A pane wanted visible starts as Latent; PutInside turns it On when the super view is
    // visible.
    mVisible = inPaneInfo.visible ? ETriState::Latent : ETriState::Off;
    mEnabled = inPaneInfo.enabled ? ETriState::On : ETriState::Off;
    mActive = ETriState::Latent;
    mFrameLocation = {inPaneInfo.left, inPaneInfo.top};
    if (inPaneInfo.superView != nullptr) {
        // left and top are in the super view's image.
        SPoint32 image;
        inPaneInfo.superView->GetImageLocation(image);
        // A scrolled image may start at a negative place: with the image at -30 and left 10, the
        // frame starts at port -20.
        mFrameLocation = {image.h + inPaneInfo.left, image.v + inPaneInfo.top};
        PutInside(inPaneInfo.superView, false);
    }
}

LPane::~LPane() {
    // The shared pointers must not outlive the pane they name.
    if (sFocusedPane == this) {
        sFocusedPane = nullptr;
    }
    if (sLastPaneClicked == this) {
        sLastPaneClicked = nullptr;
    }
    if (mSuperView != nullptr) {
        mSuperView->RemoveSubPane(this);
    }
}

StringPtr LPane::GetDescriptor(Str255 outDescriptor) const {
    outDescriptor[0] = 0;
    return outDescriptor;
}

void LPane::SetDescriptor(ConstStringPtr) {}

LPane* LPane::FindPaneByID(PaneIDT inID) { return inID == mPaneID ? this : nullptr; }

void LPane::PutInside(LView* inView, bool inOrient) {
    if (mSuperView != nullptr) {
        mSuperView->RemoveSubPane(this);
    }
    mSuperView = inView;
    if (inView == nullptr) {
        return;
    }
    inView->AddSubPane(this);
    if (inOrient) {
        AdaptToNewSurroundings();
    }
    // States follow the new super view.
    if (mVisible != ETriState::Off) {
        mVisible = inView->IsVisible() ? ETriState::On : ETriState::Latent;
    }
    if (mEnabled != ETriState::Off) {
        mEnabled = inView->IsEnabled() ? ETriState::On : ETriState::Latent;
    }
    if (mActive != ETriState::Off) {
        mActive = inView->IsActive() ? ETriState::On : ETriState::Latent;
    }
}

GrafPtr LPane::GetMacPort() const { return mSuperView != nullptr ? mSuperView->GetMacPort() : nullptr; }

void LPane::FinishCreate() { FinishCreateSelf(); }

// Answers false when an edge did not fit 16 bits and was pinned: a frame at 32000 that is 1000
// wide ends at 33000, which becomes 32767. Draw skips such a pane.
bool LPane::CalcPortFrameRect(Rect& outRect) const {
    const SInt32 right = mFrameLocation.h + mFrameSize.width;
    const SInt32 bottom = mFrameLocation.v + mFrameSize.height;
    outRect = {PinToSInt16(mFrameLocation.v), PinToSInt16(mFrameLocation.h), PinToSInt16(bottom), PinToSInt16(right)};
    return outRect.left == mFrameLocation.h && outRect.top == mFrameLocation.v && outRect.right == right &&
           outRect.bottom == bottom;
}

bool LPane::CalcLocalFrameRect(Rect& outRect) const {
    const Point origin = GetLocalOrigin();
    const SInt32 left = mFrameLocation.h + origin.h;
    const SInt32 top = mFrameLocation.v + origin.v;
    const SInt32 right = left + mFrameSize.width;
    const SInt32 bottom = top + mFrameSize.height;
    outRect = {PinToSInt16(top), PinToSInt16(left), PinToSInt16(bottom), PinToSInt16(right)};
    return outRect.left == left && outRect.top == top && outRect.right == right && outRect.bottom == bottom;
}

// Cuts the frame by what the super view reveals, which is in turn cut by its own super views. A
// pinned frame will do here, so the answer of CalcPortFrameRect is ignored; false means that
// nothing shows.
bool LPane::CalcPortRevealedRect(Rect& outRect) const {
    CalcPortFrameRect(outRect);
    if (mSuperView != nullptr) {
        Rect superRevealed;
        if (!mSuperView->CalcPortRevealedRect(superRevealed)) {
            outRect = {};
            return false;
        }
        return ::SectRect(&outRect, &superRevealed, &outRect);
    }
    return !::EmptyRect(&outRect);
}

Point LPane::GetLocalOrigin() const { return mSuperView != nullptr ? mSuperView->GetPortOrigin() : Point{}; }

void LPane::ResizeFrameBy(SInt16 inWidthDelta, SInt16 inHeightDelta, Boolean inRefresh) {
    if (inWidthDelta == 0 && inHeightDelta == 0) {
        return;
    }
    // Refreshed before and after the change, so that both the old and the new area are redrawn.
    // FrameResized runs in between and already sees the new size.
    if (inRefresh) {
        Refresh();
    }
    mFrameSize.width = SInt16(mFrameSize.width + inWidthDelta);
    mFrameSize.height = SInt16(mFrameSize.height + inHeightDelta);
    FrameResized(inWidthDelta, inHeightDelta, inRefresh);
    AdaptToNewSurroundings();
    if (inRefresh) {
        Refresh();
    }
}

void LPane::ResizeFrameTo(SInt16 inWidth, SInt16 inHeight, Boolean inRefresh) {
    // Going through the difference means that an unchanged size does nothing, and that the hooks
    // run in one place.
    ResizeFrameBy(SInt16(inWidth - mFrameSize.width), SInt16(inHeight - mFrameSize.height), inRefresh);
}

void LPane::MoveBy(SInt32 inHorizDelta, SInt32 inVertDelta, Boolean inRefresh) {
    if (inHorizDelta == 0 && inVertDelta == 0) {
        return;
    }
    // As in ResizeFrameBy, the area left behind and the one newly covered both need redrawing.
    if (inRefresh) {
        Refresh();
    }
    mFrameLocation.h += inHorizDelta;
    mFrameLocation.v += inVertDelta;
    FrameMoved(inHorizDelta, inVertDelta);
    AdaptToNewSurroundings();
    if (inRefresh) {
        Refresh();
    }
}

void LPane::PlaceInSuperImageAt(SInt32 inHoriz, SInt32 inVert, Boolean inRefresh) {
    SPoint32 image{};
    if (mSuperView != nullptr) {
        mSuperView->GetImageLocation(image);
    }
    // With the image at -100, inHoriz 20 and the frame at 5, the move is -85 and the frame lands
    // at -80.
    MoveBy(image.h + inHoriz - mFrameLocation.h, image.v + inVert - mFrameLocation.v, inRefresh);
}

// Measured from the super view's frame rather than its image, so the scroll position does not
// count.
void LPane::PlaceInSuperFrameAt(SInt32 inHoriz, SInt32 inVert, Boolean inRefresh) {
    SPoint32 frame{};
    if (mSuperView != nullptr) {
        mSuperView->GetFrameLocation(frame);
    }
    MoveBy(frame.h + inHoriz - mFrameLocation.h, frame.v + inVert - mFrameLocation.v, inRefresh);
}

void LPane::AdaptToSuperFrameSize(SInt32 inSurrWidthDelta, SInt32 inSurrHeightDelta, Boolean inRefresh) {
    // An edge bound to the super view follows it: both edges bound stretch, one edge moves.
    SInt32 width = 0, height = 0, moveH = 0, moveV = 0;
    // When the super view grows by 20, a pane bound left and right gets 20 wider, one bound only
    // right moves by 20, and one bound only left stays as it is.
    if (mFrameBinding.right) {
        (mFrameBinding.left ? width : moveH) = inSurrWidthDelta;
    }
    if (mFrameBinding.bottom) {
        (mFrameBinding.top ? height : moveV) = inSurrHeightDelta;
    }
    if (width != 0 || height != 0) {
        ResizeFrameBy(SInt16(width), SInt16(height), inRefresh);
    }
    if (moveH != 0 || moveV != 0) {
        MoveBy(moveH, moveV, inRefresh);
    }
}

// Scrolling by 10 takes a pane from 50 to 40. Only the stored place changes: there is no refresh
// and no FrameMoved.
void LPane::AdaptToSuperScroll(SInt32 inHorizScroll, SInt32 inVertScroll) {
    mFrameLocation.h -= inHorizScroll;
    mFrameLocation.v -= inVertScroll;
}

// With a local origin of 100, port 30 is local 130; LocalToPortPoint takes the origin off again.
void LPane::PortToLocalPoint(Point& ioPoint) const {
    const Point origin = GetLocalOrigin();
    ioPoint.h = SInt16(ioPoint.h + origin.h);
    ioPoint.v = SInt16(ioPoint.v + origin.v);
}

void LPane::LocalToPortPoint(Point& ioPoint) const {
    const Point origin = GetLocalOrigin();
    ioPoint.h = SInt16(ioPoint.h - origin.h);
    ioPoint.v = SInt16(ioPoint.v - origin.v);
}

void LPane::LocalToPortRect(Rect& ioRect) const {
    Point topLeft{ioRect.top, ioRect.left};
    Point botRight{ioRect.bottom, ioRect.right};
    LocalToPortPoint(topLeft);
    LocalToPortPoint(botRight);
    ioRect = {topLeft.v, topLeft.h, botRight.v, botRight.h};
}

void LPane::InvalLocalRect(Rect* inRect) {
    // Converted in a copy, so the caller's rectangle stays in local coordinates.
    Rect port = *inRect;
    LocalToPortRect(port);
    InvalPortRect(&port);
}

bool LPane::PointIsInFrame(SInt32 inHorizPort, SInt32 inVertPort) const {
    // The right and bottom edges are outside: a frame at 10 that is 20 wide holds 10 to 29, so
    // adjoining panes never share a point.
    return inHorizPort >= mFrameLocation.h && inHorizPort < mFrameLocation.h + mFrameSize.width &&
           inVertPort >= mFrameLocation.v && inVertPort < mFrameLocation.v + mFrameSize.height;
}

// ---- States -----------------------------------------------------------------

void LPane::Show() {
    if (mVisible == ETriState::On) {
        return;
    }
    // Inside a hidden super view the pane becomes Latent without any hook or refresh; SuperShow
    // finishes the job when the super view appears.
    const bool superOn = mSuperView == nullptr || mSuperView->IsVisible();
    mVisible = superOn ? ETriState::On : ETriState::Latent;
    if (mVisible == ETriState::On) {
        ShowSelf();
        PassStateToSubPanes(EPaneState::Visible, true);
        Refresh();
    }
}

void LPane::Hide() {
    if (mVisible == ETriState::Off) {
        return;
    }
    const bool wasOn = mVisible == ETriState::On;
    // Refresh ignores a pane that is not visible, so it has to run before the state changes.
    if (wasOn) {
        Refresh();
    }
    mVisible = ETriState::Off;
    if (wasOn) {
        HideSelf();
        PassStateToSubPanes(EPaneState::Visible, false);
    }
}

// Reacts to Latent only, so a pane hidden by its own Hide stays hidden when the super view is
// shown. It does not refresh: Show does that for the pane it was called on.
void LPane::SuperShow() {
    if (mVisible == ETriState::Latent) {
        mVisible = ETriState::On;
        ShowSelf();
        PassStateToSubPanes(EPaneState::Visible, true);
    }
}

void LPane::SuperHide() {
    if (mVisible == ETriState::On) {
        // Latent, not Off, remembers that the pane comes back with its super view.
        mVisible = ETriState::Latent;
        HideSelf();
        PassStateToSubPanes(EPaneState::Visible, false);
    }
}

void LPane::Enable() {
    if (mEnabled == ETriState::On) {
        return;
    }
    // The same rule as in Show: under a disabled super view the pane waits as Latent until
    // SuperEnable.
    const bool superOn = mSuperView == nullptr || mSuperView->IsEnabled();
    mEnabled = superOn ? ETriState::On : ETriState::Latent;
    if (mEnabled == ETriState::On) {
        EnableSelf();
        PassStateToSubPanes(EPaneState::Enabled, true);
    }
}

void LPane::Disable() {
    if (mEnabled == ETriState::Off) {
        return;
    }
    const bool wasOn = mEnabled == ETriState::On;
    mEnabled = ETriState::Off;
    // A Latent pane was not enabled in effect, so it goes Off without DisableSelf and without
    // telling its sub-panes.
    if (wasOn) {
        DisableSelf();
        PassStateToSubPanes(EPaneState::Enabled, false);
    }
}

void LPane::SuperEnable() {
    if (mEnabled == ETriState::Latent) {
        mEnabled = ETriState::On;
        EnableSelf();
        PassStateToSubPanes(EPaneState::Enabled, true);
    }
}

void LPane::SuperDisable() {
    if (mEnabled == ETriState::On) {
        mEnabled = ETriState::Latent;
        DisableSelf();
        PassStateToSubPanes(EPaneState::Enabled, false);
    }
}

void LPane::Activate() {
    if (mActive == ETriState::On) {
        return;
    }
    const bool superOn = mSuperView == nullptr || mSuperView->IsActive();
    mActive = superOn ? ETriState::On : ETriState::Latent;
    if (mActive == ETriState::On) {
        ActivateSelf();
        PassStateToSubPanes(EPaneState::Active, true);
    }
}

void LPane::Deactivate() {
    if (mActive != ETriState::On) {
        return;
    }
    // Unlike Hide and Disable, this leaves the pane Latent, so the next SuperActivate turns it on
    // again.
    mActive = ETriState::Latent;
    DeactivateSelf();
    PassStateToSubPanes(EPaneState::Active, false);
}

void LPane::SuperActivate() {
    if (mActive == ETriState::Latent) {
        mActive = ETriState::On;
        ActivateSelf();
        PassStateToSubPanes(EPaneState::Active, true);
    }
}

void LPane::SuperDeactivate() {
    if (mActive == ETriState::On) {
        mActive = ETriState::Latent;
        DeactivateSelf();
        PassStateToSubPanes(EPaneState::Active, false);
    }
}

// ---- Drawing ------------------------------------------------------------------

void LPane::Refresh() {
    Rect revealed;
    if (IsVisible() && CalcPortRevealedRect(revealed)) {
        InvalPortRect(&revealed);
    }
}

void LPane::DontRefresh(bool inOKIfHidden) {
    Rect revealed;
    // With inOKIfHidden, the area of a pane that is not visible can be validated too, for instance
    // just after Hide has refreshed it.
    if ((IsVisible() || inOKIfHidden) && CalcPortRevealedRect(revealed)) {
        ValidPortRect(&revealed);
    }
}

void LPane::RefreshRect(const Rect& inLocalRect) {
    Rect port = inLocalRect;
    LocalToPortRect(port);
    Rect revealed;
    // Cut to the revealed part, so that a rectangle reaching beyond the pane does not cause
    // redrawing elsewhere.
    if (IsVisible() && CalcPortRevealedRect(revealed) && ::SectRect(&port, &revealed, &port)) {
        InvalPortRect(&port);
    }
}

void LPane::InvalPortRect(const Rect* inRect) {
    // The request climbs from super view to super view; a plain pane without one drops it.
    if (mSuperView != nullptr) {
        mSuperView->InvalPortRect(inRect);
    }
}

void LPane::InvalPortRgn(RgnHandle inRgn) {
    if (mSuperView != nullptr) {
        mSuperView->InvalPortRgn(inRgn);
    }
}

void LPane::ValidPortRect(const Rect* inRect) {
    if (mSuperView != nullptr) {
        mSuperView->ValidPortRect(inRect);
    }
}

void LPane::NoteDrawingAt(const Rect& inPortRect) {
    if (mSuperView != nullptr) {
        mSuperView->NoteDrawingAt(inPortRect);
    }
}

void LPane::ScrollPortPixels(const Rect& inPortRect, SInt16 inDh, SInt16 inDv) {
    if (mSuperView != nullptr) {
        mSuperView->ScrollPortPixels(inPortRect, inDh, inDv);
    } else {
        // With no super view to move the pixels, the area is marked for redrawing instead.
        InvalPortRect(&inPortRect);
    }
}

void LPane::UpdatePort() {
    if (mSuperView != nullptr) {
        mSuperView->UpdatePort();
    }
}

bool LPane::FocusDraw(LPane*) {
    GrafPtr port = GetMacPort();
    Rect revealed;
    if (port == nullptr || !CalcPortRevealedRect(revealed)) {
        return false;
    }
    NoteDrawingAt(revealed);
    // After SetOrigin the port counts in local coordinates, so the clip is shifted by the same
    // origin: a revealed left of 10 with origin 100 clips from 110.
    const Point origin = GetLocalOrigin();
    ::SetPort(port);
    ::SetOrigin(origin.h, origin.v);
    ::OffsetRect(&revealed, origin.h, origin.v);
    ::ClipRect(&revealed);
    sFocusedPane = this;
    return true;
}

void LPane::OutOfFocus(LPane* inPane) {
    // nullptr drops the focus whoever has it; a given pane loses it only if it is the focused one.
    if (inPane == nullptr || sFocusedPane == inPane) {
        sFocusedPane = nullptr;
    }
}

void LPane::Draw(RgnHandle inSuperDrawRgn) {
    Rect frame;
    if (!IsVisible() || !CalcPortFrameRect(frame)) {
        return;
    }
    // Both are in port coordinates here, so the test comes before FocusDraw changes the origin.
    if (inSuperDrawRgn != nullptr && !::RectInRgn(&frame, inSuperDrawRgn)) {
        return;
    }
    if (!FocusDraw()) {
        return;
    }
    if (inSuperDrawRgn != nullptr) {
        // Cut the clip to the area being drawn.
        StNewRgn clip, area;
        ::GetClip(clip);
        ::CopyRgn(inSuperDrawRgn, area);
        // The clip is local by now, so the region has to be shifted too; the copy keeps the
        // caller's region unchanged for other panes.
        const Point origin = GetLocalOrigin();
        ::OffsetRgn(area, origin.h, origin.v);
        ::SectRgn(clip, area, clip);
        ::SetClip(clip);
    }
    Rect local;
    CalcLocalFrameRect(local);
    // An attachment can draw in place of the pane: when the answer is false, DrawSelf is skipped.
    if (ExecuteAttachments(msg_DrawOrPrint, &local)) {
        DrawSelf();
    }
}

void LPane::PrintPanelSelf(const PanelSpec&) { DrawSelf(); }

// ---- Mouse ------------------------------------------------------------------------

void LPane::Click(SMouseDownEvent& inMouseDown) {
    if (!IsEnabled()) {
        return;
    }
    // The port point is copied first and the copy converted in place, so wherePort keeps its
    // value.
    PortToLocalPoint(inMouseDown.whereLocal = inMouseDown.wherePort);
    // Recorded before the attachments run, so it names this pane even when one of them keeps the
    // click from ClickSelf.
    sLastPaneClicked = this;
    if (ExecuteAttachments(msg_Click, &inMouseDown)) {
        ClickSelf(inMouseDown);
    }
}

bool LPane::HandleWheel(const SWheelEvent& inWheel) {
    // A pane has no use for the wheel itself and offers it to its super view; at the top the
    // answer is false.
    return mSuperView != nullptr && mSuperView->HandleWheel(inWheel);
}

void LPane::AdjustMouse(Point inPortPt, const EventRecord& inMacEvent, RgnHandle outMouseRgn) {
    // The cast only fits the event to the attachments' untyped parameter; the event is const for
    // the caller, so attachments should just read it.
    if (ExecuteAttachments(msg_AdjustCursor, const_cast<EventRecord*>(&inMacEvent))) {
        AdjustMouseSelf(inPortPt, inMacEvent, outMouseRgn);
    }
}
