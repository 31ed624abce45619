// The projector's dashboard: made on first showing, placed in the chosen
// corner of the projected screen (or where the user left it), hidden with
// projector mode, and forgotten when its window goes. Main thread.
#include "CProjector.h"
#include "LBroadcaster.h"
#include "PageMessages.h"

void CProjector::ShowDashboard(bool show) {
    // A missing window passes this test, so hiding without one still refreshes the dock.
    if (mDashboard != nullptr && mDashboard->IsDashboardVisible() == show) return;
    if (!show) {
        if (mDashboard != nullptr) {
            // Saved before hiding, since the next showing applies both again, also to a window
            // made anew.
            mDashboardPenLineType = mDashboard->GetPenLineType();
            mDashboardPlace = mDashboard->SaveDashboardPlace();
            mDashboard->HideDashboard();
        }
        mHost.UpdateDockItems();
        return;
    }
    if (mDashboard == nullptr) mDashboard = mHost.MakeDashboard();
    if (mDashboard == nullptr) {
        mHost.UpdateDockItems();
        return;
    }
    if (!mDashboardPlace.empty()) {
        mDashboard->RestoreDashboardPlace(mDashboardPlace);
    } else {
        SetDefaultDashboardLocation();
    }
    mDashboard->SetPenLineType(mDashboardPenLineType);
    mDashboard->EnableAnnotation(!mHost.IsFrontApp());
    mDashboard->SetModalState(mModal);
    // The address is kept to recognise the window's death message in ListenToMessage.
    mDashboardBroadcaster = &mDashboard->GetDashboardBroadcaster();
    mDashboardBroadcaster->AddListener(this);
    mDashboard->ShowDashboard();
    mHost.UpdateDockItems();
}

void CProjector::ToggleDashboard() {
    if (!mProjecting) return;
    ShowDashboard(!IsDashboardVisible());
}

// Unlike ShowDashboard, this neither makes a window nor saves or restores its place and pen line
// type, and it does not ask whether projector mode is on.
void CProjector::ToggleDashboardVisibility() {
    if (mDashboard == nullptr) return;
    if (mDashboard->IsDashboardVisible()) {
        mDashboard->HideDashboard();
    } else {
        mDashboard->ShowDashboard();
    }
    mHost.UpdateDockItems();
}

bool CProjector::IsDashboardVisible() const {
    return mProjecting && mDashboard != nullptr && mDashboard->IsDashboardVisible();
}

GDHandle CProjector::ProjectedScreen() const {
    return mProjectorDevice != nullptr ? mProjectorDevice : GetMainDevice();
}

void CProjector::SetDefaultDashboardLocation() {
    // Forgetting the place first makes the next showing use the corner again, even when there is
    // no window to move now.
    mDashboardPlace.clear();
    if (mDashboard == nullptr) return;
    GDHandle screen = ProjectedScreen();
    if (screen == nullptr) return;
    SInt16 w = 0;
    SInt16 h = 0;
    mDashboard->GetDashboardSize(w, h);
    Rect bounds = screen->gdRect;
    bounds.top = SInt16(bounds.top + mHost.MenuBarHeightOn(screen));
    const SInt32 corner = mHost.GetSettings().dashboardCorner;
    // Corner 1 is top left, 3 bottom left, 4 bottom right, and other values top right. On a 1920 x
    // 1080 screen at the origin, a 200 x 60 dashboard in corner 4 goes to (1715, 1015).
    const bool left = corner == 1 || corner == 3;
    const bool bottom = corner == 3 || corner == 4;
    mDashboard->MoveDashboardTo(SInt16(left ? bounds.left + 20 : bounds.right - w - 5),
                                SInt16(bottom ? bounds.bottom - h - 5 : bounds.top + 20));
    mDashboardLocation = corner;
}

void CProjector::ListenToMessage(MessageT message, void* param) {
    if (message == msg_BroadcasterDied) {
        // The window is half gone: only the broadcaster it named may be compared.
        if (mDashboard != nullptr && param == mDashboardBroadcaster) {
            mDashboard = nullptr;
            mDashboardBroadcaster = nullptr;
            mHost.UpdateDockItems();
        }
    } else if (message == msg_PrefsChanged) {
        const SProjectorSettings settings = mHost.GetSettings();
        // Without a window this call only clears the saved place, and the new corner applies at
        // the next showing.
        if (settings.dashboardCorner != mDashboardLocation) SetDefaultDashboardLocation();
        mStrokesOutsideStayInk = settings.outsideStaysInk;
        // The input threads read a published copy, so a changed preference reaches them only
        // through a new publication.
        if (mProjecting) PublishInput();
    }
}

void CProjector::Snapshot() { mHost.SnapFrontDocument(false); }

void CProjector::ScreenShot() { mHost.SnapFrontDocument(true); }
