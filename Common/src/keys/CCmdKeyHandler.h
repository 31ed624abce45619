// Keyboard shortcuts for buttons: a table of controls with the key that
// presses them, and key-letter labels laid over the buttons while the Command
// key is held for a second in the active window of the front application.
#pragma once

#include <vector>

#include "CTimedEvent.h"
#include "Events.h"
#include "PaneTypes.h"

class LControl;
class LPane;
class LView;

struct SCmdKeyButton {
    LControl* control;  // not owned; never null in the table
    unsigned char key;
    bool commandOnly;   // needs Command; also marks the rows that get a label
    SInt32 popupValue;  // a popup menu selects this item
    SInt32 placement;   // 0 over the control's top-left corner, else centred below it
    bool active;
};

class CCmdKeyHandler {
public:
    CCmdKeyHandler() = default;
    virtual ~CCmdKeyHandler() = default;  // the labels belong to their window

    void AddCommandKeyButton(LControl* inControl, unsigned char inKey, bool inCommandOnly, int inPopupValue,
                             int inPlacement, bool inActive);
    void RemoveCommandKeyButton(LControl* inControl, unsigned char inKey);
    bool HandleButtonKeys(bool inCommandDown, UInt16 inKey);
    bool HandleCmdKeyPress(const EventRecord& inEvent, bool inActive);
    void HandleCmdKeyDisplay(bool inKeyHandled, bool inActive);
    // Ticks until the held key's labels are due; kNoDeadline while no hold is timed (a press
    // or a release of the key comes as input, which brings a pass of its own).
    UInt32 TicksUntilKeysDue() const;

    // Takes the labels down at once, as when a dialog comes over their window.
    void HideKeys();
    bool IsShowingKeys() const { return mShowingKeys; }
    const std::vector<LPane*>& GetKeyOverlays() const { return mKeyOverlays; }

private:
    static constexpr SInt32 kShowAfterTicks = 60;  // the key held a second
    void ShowKeys();
    void RemoveKeys();

    std::vector<SCmdKeyButton> mKeyButtons;
    bool mShowingKeys = false;
    CTimedEvent mHoldTimer;
    std::vector<LPane*> mKeyOverlays;
    bool mWaitForRelease = false;
};
