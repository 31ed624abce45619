// The application's own state as its links read and change it: the board
// status, the pen every document follows, the projector switch and the tray
// items that show it, the board-status notices, the printing flag, a new
// document, the screen as a picture, the saving of changed settings and
// whether pictures can be had at all.
#pragma once

#include "DisplayList.h"
#include "Handle.h"
#include "ToolboxTypes.h"

class AApplicationControls {
public:
    virtual ~AApplicationControls() = default;
    virtual SInt32 GetBoardStatus() const = 0;
    // Tells the status's listeners when it changed.
    virtual void SetBoardStatus(SInt32 inStatus) = 0;
    // Every document and the boards follow.
    virtual void BroadcastGlobalColor(SInt32 inPenKind) = 0;
    // Switches projector mode (or cancels its calibration); inBroadcast tells the application's listeners.
    virtual void ToggleProjector(bool inBroadcast) = 0;
    virtual void UpdateDockItems() = 0;
    virtual void SuppressStatusNotifier(bool inSuppress) = 0;
    // Any thread: the boards' input host asks it.
    virtual bool IsPrinting() const = 0;
    // The projector's print-screen path waits while a document prints.
    virtual void SetPrinting(bool inPrinting) = 0;
    // A new document, which comes in front.
    virtual void OpenNewDocument() = 0;
    // A picture of the screen, or nullptr; the first time in a run that none can be had the presenter is told why.
    virtual Handle PictureOfScreen(GDHandle inScreen) = 0;
    // The settings were changed: saved, and everyone told.
    virtual void ChangedPreferences() = 0;
    // Pictures as backdrops and image export are there (the start gate found them).
    virtual bool HasImageFeature() const = 0;
};
