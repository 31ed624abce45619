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

struct PanelSpec {
    SInt32 pageNumber = 1;
    SInt32 horizIndex = 1;
    SInt32 vertIndex = 1;
};

constexpr PaneIDT PaneIDT_Undefined = -1;
constexpr PaneIDT PaneIDT_Unspecified = -2;
