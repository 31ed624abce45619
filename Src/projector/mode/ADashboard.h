// The projector's dashboard window as projector mode drives it: shown,
// hidden and placed on the projected screen, its tool palette's pen width
// kept while it is hidden, its annotation tools switched with the program's
// place in front or behind, and told when a modal dialog is up. The
// application makes the window; the broadcaster tells when it goes.
#pragma once

#include <vector>

#include "ToolboxTypes.h"

class LBroadcaster;

class ADashboard {
public:
    virtual ~ADashboard() = default;
    virtual LBroadcaster& GetDashboardBroadcaster() = 0;
    virtual bool IsDashboardVisible() const = 0;
    virtual void ShowDashboard() = 0;
    virtual void HideDashboard() = 0;
    virtual void RedrawDashboard() = 0;
    // The window's place, as the window saves and restores it.
    virtual std::vector<UInt8> SaveDashboardPlace() = 0;
    virtual void RestoreDashboardPlace(const std::vector<UInt8>& place) = 0;
    virtual void GetDashboardSize(SInt16& outWidth, SInt16& outHeight) const = 0;
    // Where the window stands on the screen, the window manager's frame included (global).
    virtual Rect GetDashboardFrame() const = 0;
    virtual void MoveDashboardTo(SInt16 left, SInt16 top) = 0;

    virtual OSType GetPenLineType() = 0;
    virtual void SetPenLineType(OSType lineType) = 0;
    virtual void SetModalState(bool modal) = 0;
    virtual void EnableAnnotation(bool enable) = 0;
    // An annotation over the front document begins or ends: the palette talks to that document meanwhile.
    virtual void BeginFrontAnnotation() = 0;
    virtual void EndFrontAnnotation() = 0;
};
