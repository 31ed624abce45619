// The records panes are described by: the pane and view information that
// view resources carry, mouse-down records, and print panels.
#pragma once

#include "Events.h"
#include "ToolboxTypes.h"

class LView;

// An object stream of a view resource is damaged, or holds numbers no pane can take.
constexpr ExceptionCode err_BadObjectStream = ExceptionCode(FourCC("bdPP"));

// States of panes and commanders: off, latent (on, but something above is off), on.
enum class ETriState : UInt8 { Off, Latent, On };

struct SBooleanRect {
    Boolean left = false;
    Boolean top = false;
    Boolean right = false;
    Boolean bottom = false;
    friend bool operator==(const SBooleanRect&, const SBooleanRect&) = default;
};

struct SPaneInfo {
    PaneIDT paneID = 0;
    SInt16 width = 0;
    SInt16 height = 0;
    Boolean visible = true;
    Boolean enabled = true;
    SBooleanRect bindings;
    SInt32 left = 0;  // in the super view's image
    SInt32 top = 0;
    SInt32 userCon = 0;
    LView* superView = nullptr;
};

struct SViewInfo {
    SDimension32 imageSize;
    SPoint32 scrollPos;
    SPoint32 scrollUnit{1, 1};
    SInt16 reconcileOverhang = 0;
};

struct SMouseDownEvent {
    EventRecord macEvent;
    Point wherePort;
    Point whereLocal;
    Boolean delaySelect = false;
};

// A turn of the mouse wheel or a swipe on a touchpad over a window: in eighths of a degree (120 a
// notch, less for a smooth wheel), or in pixels where the device reports them; positive away from
// the user and to the left, as the desktop reports it.
struct SWheelEvent {
    Point wherePort;
    SInt32 angleH = 0;
    SInt32 angleV = 0;
    SInt32 pixelsH = 0;
    SInt32 pixelsV = 0;
    EventModifiers modifiers = 0;
};

struct PanelSpec {
    SInt32 pageNumber = 1;
    SInt32 horizIndex = 1;
    SInt32 vertIndex = 1;
};

constexpr PaneIDT PaneIDT_Undefined = -1;
constexpr PaneIDT PaneIDT_Unspecified = -2;
