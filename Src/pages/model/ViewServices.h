// What the renderer, the board views and replay need of the layers above
// pages: the drawing and replay settings, the projector's state, the board
// manager's live page, the owner document and the application's capability
// flags; import and export go through SnapServices. The application implements these and
// registers them at start-up; until then views draw with the defaults, see
// no document and no board manager.
#pragma once

#include <vector>

#include "SnapServices.h"
#include "ToolboxTypes.h"

class CPenList;
class LBroadcaster;
class LCommander;
class LAction;

// How backdrop pictures are drawn, in the order the backdrop preferences stream them.
struct SBackdropOptions {
    bool mKeepProportions = true;
    bool mFitInside = true;
    bool mFrame = true;
    bool mCornerMark = true;
    friend bool operator==(const SBackdropOptions&, const SBackdropOptions&) = default;
};

// The replay preferences.
struct SReplaySettings {
    bool mAdvanceThroughSnaps = false;
    bool mLoop = false;
    bool mEndActionOn = true;
    SInt16 mEndActionKind = 0;  // 0 none, 1 pause, 2 wait
    SInt32 mMaxPauseSeconds = 1;
    SInt32 mWaitSeconds = 5;
};

struct SViewSettings {
    bool mCircularNibs = false;  // pen preferences
    SBackdropOptions mBackdrop;
    SReplaySettings mReplay;
    SInt16 mExportWidth = 1024;  // export preferences: the image size of page pictures
    SInt16 mExportHeight = 768;
};

class AViewSettingsSource {
public:
    virtual ~AViewSettingsSource() = default;
    virtual SViewSettings GetViewSettings() const = 0;
    // Sends msg_PrefsChanged; nullptr when there is none to follow.
    virtual LBroadcaster* GetPrefsBroadcaster() { return nullptr; }
};

// Projector mode as the views see it.
class AProjectorState {
public:
    virtual ~AProjectorState() = default;
    virtual bool IsProjectorModeOn() const = 0;
    virtual bool IsRevealRunning() const = 0;
    virtual bool IsSpotlightRunning() const = 0;
    // The projected screen's four corners in board units.
    virtual std::vector<SPoint32> GetScreenCorners() const = 0;
    // Sends msg_ProjectorModeChanged.
    virtual LBroadcaster* GetBroadcaster() = 0;
};

// The shape of a board's button strip.
struct SButtonStrip {
    SInt16 mCount = 0;
    int mOrientation = 0;
    friend bool operator==(const SButtonStrip&, const SButtonStrip&) = default;
};

// The board manager: the live page and the board configured first.
class ABoardManager {
public:
    virtual ~ABoardManager() = default;
    virtual CPenList* GetLivePage() = 0;
    // All zero when no board is configured.
    virtual SButtonStrip GetButtonStrip() const = 0;
    // Relays tool codes and announces msg_LiveInkArriving.
    virtual LBroadcaster* GetBroadcaster() = 0;
};

// What board views and the replay need of the whiteboard document beyond its
// snapshot list: the zoom state its board views share, the way through its
// snapshots and the page actions of the pen dialogs. The application's
// document implements it beside ASnapDocument; views find it through their
// window's services (SPaneServices::FindViewDoc).
class AViewDocument {
public:
    virtual ~AViewDocument() = default;
    virtual ASnapDocument& GetSnapDocument() = 0;
    virtual LCommander* GetCommander() = 0;

    // 0 free, 1 zoom tool, 3 fit to window.
    virtual SInt32 GetZoomState() const = 0;
    virtual void SetZoomState(SInt32 state) = 0;

    // Select the next snapshot after the one shown, or the first one; the
    // window rebinds the views and the replay.
    virtual void GoNextSnap() = 0;
    virtual void GoFirstSnap() = 0;

    // Made for the caller to post: index 15 the pen size in inches, 16 the custom colour.
    virtual LAction* MakeSetPenWidthAction(CPenList* page, double oldInches, double newInches) = 0;
    virtual LAction* MakeSetCustomPenColorAction(CPenList* page, RGBColor oldColor, RGBColor newColor) = 0;
};

// The application's capability flags.
struct SAppCapabilities {
    bool mProjectorSupport = false;
    bool mBackdropSupport = false;
};

namespace ViewServices {

// Panes find the settings through their window (PaneServices.h). Page images
// and exports are also drawn where no window is, by the export writers and
// the printing, so the nib shape, backdrop and export size they default to
// come from this one process-wide source, set while the application lives.
void SetSettingsSource(AViewSettingsSource* source);
AViewSettingsSource* GetSettingsSource();
SViewSettings CurrentSettings();  // the defaults without a source

// The export image rectangle at the origin, narrowed to the aspect (width / height);
// base nullptr takes the export size of the settings.
Rect GetExportBounds(double aspect, const Rect* base);

}  // namespace ViewServices
