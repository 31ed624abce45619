// The projector's actions over the projected desktop: reveal, spotlight and
// annotation over a picture of the screen on the front document's full-screen
// board, printing that screen, and the way back to the program that was in
// front. Main thread.
#include "CCursorUtil.h"
#include "CProjector.h"

void CProjector::SwitchToCorvane() { FrontCommand(kActionSwitchToCorvane); }

void CProjector::Reveal() {
    if (mRevealing) {
        ReturnFromAnnotation(true);
        return;
    }
    const SFrontBefore front = mFront.WhoIsInFront();
    if (!mAnnotating && mGrabbedScreen == nullptr && !CoverShowsOwnWindow(front.otherProgram))
        mGrabbedScreen = GrabScreen();
    FrontCommand(kActionReveal, front);
}

void CProjector::Spotlight() {
    if (mSpotlighting) {
        ReturnFromAnnotation(true);
        return;
    }
    const SFrontBefore front = mFront.WhoIsInFront();
    if (!mAnnotating && mGrabbedScreen == nullptr && !CoverShowsOwnWindow(front.otherProgram))
        mGrabbedScreen = GrabScreen();
    FrontCommand(kActionSpotlight, front);
}

void CProjector::PrintScreen() {
    const SFrontBefore front = mFront.WhoIsInFront();
    if (front.otherProgram && mGrabbedScreen == nullptr) mGrabbedScreen = GrabScreen();
    FrontCommand(kActionPrintScreen, front);
}

void CProjector::Annotate(SInt32 penKind, bool centreCursor) {
    if (mAnnotating) return;
    mAnnotationPen = penKind;
    mCentreCursor = centreCursor;
    const SFrontBefore front = mFront.WhoIsInFront();
    if (mGrabbedScreen == nullptr) mGrabbedScreen = GrabScreen();
    FrontCommand(kActionAnnotate, front);
}

// The dashboard stays out of the picture.
Handle CProjector::GrabScreen() {
    if (mProjectorDevice == nullptr) return nullptr;
    CCursorUtil::SetTheCursor(4);
    const bool hidden = mDashboard != nullptr && mDashboard->IsDashboardVisible();
    if (hidden) mDashboard->HideDashboard();  // the host lets the screen redraw before it grabs
    Handle picture = nullptr;
    try {
        picture = mHost.GrabScreen(mProjectorDevice);
    } catch (...) {
        if (hidden) mDashboard->ShowDashboard();
        throw;
    }
    if (hidden) {
        mDashboard->ShowDashboard();
        mDashboard->RedrawDashboard();
    }
    CCursorUtil::SetTheCursor(0);
    return picture;
}

// Over this program's own window a cover cut to its covered part shows that window itself, as it was: the window
// is not to show a picture of the screen as a page of its own meanwhile.
bool CProjector::CoverShowsOwnWindow(bool overAnotherProgram) {
    return !overAnotherProgram && mHost.CoversShowTheScreen() && mHost.HasFrontDocument();
}

void CProjector::FrontReveal(bool reveal) {
    bool& mine = reveal ? mRevealing : mSpotlighting;
    bool& other = reveal ? mSpotlighting : mRevealing;
    const CommandT on = reveal ? cmd_RevealOn : cmd_SpotlightOn;
    const CommandT otherOff = reveal ? cmd_SpotlightOff : cmd_RevealOff;
    if (!mAnnotating && !other) {
        Handle picture = std::exchange(mGrabbedScreen, nullptr);
        const bool ownWindow = CoverShowsOwnWindow(mCoverFromOtherProgram);
        if (ownWindow && picture != nullptr) mHost.DisposeScreen(std::exchange(picture, nullptr));
        if (!ownWindow && picture == nullptr) return;
        mHost.SuppressNextBoardDraw();
        if (picture != nullptr && !mHost.SendToFrontDocument(cmd_AddTemporaryScreenSnap, picture, true)) {
            mHost.DisposeScreen(picture);
            return;
        }
        mine = true;
        mHost.SendToFrontDocument(cmd_FullScreenOn, mProjectorDevice, false);
        mHost.SendToFrontDocument(on, nullptr, false);
        return;
    }
    if (!mHost.HasFrontDocument()) return;
    if (other) {
        mHost.SendToFrontDocument(otherOff, nullptr, false);
        other = false;
    }
    mine = true;
    mHost.SendToFrontDocument(on, nullptr, false);
}

void CProjector::FrontAnnotate() {
    Handle picture = std::exchange(mGrabbedScreen, nullptr);
    if (picture != nullptr && mHost.SendToFrontDocument(cmd_AddTemporaryScreenSnap, picture, true)) {
        picture = nullptr;
        mDocPenLineType = mHost.GetDocumentPenLineType();
        if (mDashboard != nullptr) {
            mDashboardPenLineType = mDashboard->GetPenLineType();
            mDashboard->BeginFrontAnnotation();
        }
        mAnnotating = true;
        mHost.SendToFrontDocument(cmd_FullScreenOn, mProjectorDevice, false);
        mHost.SetDocumentPenLineType(mDashboardPenLineType);
        mHost.SelectPenKind(mAnnotationPen);
        if (mCentreCursor) {
            const Rect& r = mScreenRect;
            mInput.MovePointerTo(r.left + (r.right - r.left) / 2, r.top + (r.bottom - r.top) / 2);
        }
    }
    if (picture != nullptr) mHost.DisposeScreen(picture);
    mAnnotationPen = 0;
}

void CProjector::FrontPrintScreen() {
    if (!mHost.HasFrontDocument() && mGrabbedScreen == nullptr) return;
    if (Handle picture = std::exchange(mGrabbedScreen, nullptr)) {
        if (!mHost.SendToFrontDocument(cmd_PrintScreenWithNotes, picture, true)) mHost.DisposeScreen(picture);
    } else {
        mHost.SendToFrontDocument(mAnnotating ? cmd_PrintActivePageWithNotes : cmd_PrintActivePage, nullptr, false);
    }
    ReturnToPreviousApplication();
}

bool CProjector::ReturnFromAnnotation(bool returnToPrevious) {
    if (!mProjecting || !(mAnnotating || mRevealing || mSpotlighting) || !mHost.HasFrontDocument()) return false;
    bool leave = mAnnotating;
    if (mRevealing) {
        mHost.SendToFrontDocument(cmd_RevealOff, nullptr, false);
        leave = !mAnnotating;
    }
    if (mSpotlighting) {
        mHost.SendToFrontDocument(cmd_SpotlightOff, nullptr, false);
        leave = !mAnnotating;
    }
    // A cover begun over this program's own window leaves it in front: the program recorded before it came
    // forward is not the one the cover showed.
    if (leave) {
        mHost.SendToFrontDocument(cmd_FullScreenOff, mProjectorDevice, false);
        if (returnToPrevious && mCoverFromOtherProgram) ReturnToPreviousApplication();
    }
    mRevealing = false;
    mSpotlighting = false;
    return true;
}

void CProjector::ReturnToPreviousApplication() { mFront.GiveFrontBack(); }

void CProjector::NotifyScreenMode(bool fullScreen) {
    // The dashboard hides for the picture of the screen; an annotation over it needs its palette, and reveal or
    // spotlight its button that ends them, above the full-screen board. Shown again, it stands above the window
    // in front, the full-screen board or the one that comes back after it.
    if (mProjecting && mDashboard != nullptr && ((fullScreen && mAnnotating) || mDashboard->IsDashboardVisible()))
        mDashboard->ShowDashboard();
    if (fullScreen || !mAnnotating) return;
    if (mProjecting && mDashboard != nullptr) {
        mDashboardPenLineType = mDashboard->GetPenLineType();
        mDashboard->EndFrontAnnotation();
    }
    // The document gets back the pen line type it had before the annotation.
    if (mHost.HasFrontDocument()) mHost.SetDocumentPenLineType(mDocPenLineType);
    mAnnotating = false;
}
