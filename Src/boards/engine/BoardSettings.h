// The user settings that board drivers and board identifiers read, and the
// application's broadcaster that announces their changes. The application
// registers a source at start-up; until then the defaults stand.
#pragma once

#include "CPenPosition.h"
#include "ToolboxTypes.h"

class LBroadcaster;

struct SBoardSettings {
    // Sounds a touch board plays (its own sound numbers).
    SInt32 mButtonSound = 1;
    SInt32 mPenTouchSound = 7;
    SInt32 mErrorSound = 3;
    SInt32 mEraserTouchSound = 10;
    // Pens.
    SInt32 mDefaultPen = msg_BlackPen;
    bool mAutoPenReturn = true;
    SInt32 mAutoPenSeconds = 45;
    double mPenSize = 0.16;  // inches
    // Laser and Nimbo boards.
    bool mSoftKeysOn = false;
    SInt32 mStripPosition = 1;
    SInt32 mLaserTimeout = 60;  // the board's own unit
};

class ABoardSettingsSource {
public:
    virtual ~ABoardSettingsSource() = default;
    // Read afresh at each use.
    virtual SBoardSettings GetBoardSettings() const = 0;
    // The preferences' broadcaster (msg_PrefsChanged); nil when there is none.
    virtual LBroadcaster* GetPreferencesBroadcaster() const { return nullptr; }
};

namespace BoardSettings {

// nil returns to the defaults. The source outlives the boards.
void SetSource(const ABoardSettingsSource* source);
const ABoardSettingsSource* GetSource();
SBoardSettings Current();

}  // namespace BoardSettings
