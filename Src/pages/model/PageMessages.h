// Message numbers of pages, and the numbers of the neighbours' messages that
// pages hear. Listeners elsewhere depend on the numbers, payloads and order.
#pragma once

#include "ToolboxTypes.h"

struct CPenPosition;

// Broadcast by a page. When one change sends several they go as
// MetricsChanged, StrokesChanged, Changed. A sample taken goes to the
// page's APenListListeners instead.
constexpr MessageT msg_PenListChanged = 2600;         // SRect32* changed area in board units, nil = whole page
constexpr MessageT msg_PenListStrokesChanged = 2602;  // nil; display list replaced, cut, extended or erased
constexpr MessageT msg_PenListMetricsChanged = 2603;  // nil
constexpr MessageT msg_PenListTitleChanged = 2604;    // CPenList*
constexpr MessageT msg_PenListAreaErased = 2605;      // SRect32*

// Heard by a page.
constexpr MessageT msg_PenPosition = 2801;  // CPenPosition*, a board sample
constexpr MessageT msg_PrefsChanged = 3100;

// The sample a msg_PenPosition carries, and the calibration's copy of it
// passes on; nil when the message carries none. Live ink takes the typed road
// (ALiveInkSink, APenListListener); what listens to these messages (the page
// and the hardware and calibration dialogs) reads the sample here.
inline const CPenPosition* PenPositionOf(void* payload) { return static_cast<const CPenPosition*>(payload); }

// An area payload without surface: right <= left or bottom <= top.
constexpr bool EmptyRect32(const SRect32& r) { return r.right <= r.left || r.bottom <= r.top; }
