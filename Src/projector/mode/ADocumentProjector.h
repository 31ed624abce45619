// What a document asks of projector mode: whether it is on and annotating,
// the way out of an annotation, the desktop actions of its Print Screen and
// presentation commands, the dashboard, and what its full-screen board needs.
// The projector answers them itself; the application hands documents this
// part of it.
#pragma once

#include <array>

#include "AProjectorAnnotation.h"
#include "DisplayList.h"
#include "ToolboxTypes.h"

// The board positions of the projected screen's corners: top-left, bottom-left, top-right, bottom-right.
using SScreenQuad = std::array<SPoint32, 4>;

class ADocumentProjector : public virtual AProjectorAnnotation {
public:
    // Print the projected screen, bring this program forward, and go back to the program that was in front
    // before it came forward.
    virtual void PrintScreen() = 0;
    virtual void SwitchToCorvane() = 0;
    virtual void ReturnToPreviousApplication() = 0;
    // Only while projecting.
    virtual void ToggleDashboard() = 0;
    // The display projected on while the mode is on (nullptr: none), and the news that a document entered or
    // left full-screen mode.
    virtual GDHandle GetScreen() const = 0;
    virtual void NotifyScreenMode(bool fullScreen) = 0;
};
