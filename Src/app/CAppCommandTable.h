// The application's own commands as a table: when each is enabled, which
// mark it shows, and what it does. Commands outside the table go on to the
// skeleton. Commands whose service is not installed (the preferences dialog,
// a projector) stay disabled.
#pragma once

#include <span>

#include "StringListIDs.h"
#include "TCommandRule.h"
#include "ToolboxTypes.h"

class CCorvaneDocApp;

class CAppCommandTable {
public:
    enum class EEnable { Always, Never, ProjectorSwitchable, TechnicianKeyHeld, PreferencesDialog, BoardDialogs };
    enum class EMark { None, ProjectorOn, ReplayAdvance, ReplayLoop };
    enum class EAction {
        LeaveToFramework,  // enabled here, carried out further up (New)
        Nothing,           // disabled here, carried out by the views
        Preferences,
        ConfigureBoard,
        ToggleProjector,
        CalibrateHardware,
        FlipReplayAdvance,
        FlipReplayLoop,
        ReplayPreferences,
    };
    using SRule = TCommandRule<EEnable, EMark, EAction>;

    static std::span<const SRule> Rules();
    static const SRule* Find(CommandT inCommand);

    // False when the command is not in the table.
    static bool FindStatus(CCorvaneDocApp& inApp, CommandT inCommand, Boolean& outEnabled, Boolean& outUsesMark,
                           UInt16& outMark, Str255 outName);
    // False when the table leaves the command to others.
    static bool Obey(CCorvaneDocApp& inApp, CommandT inCommand);
};
