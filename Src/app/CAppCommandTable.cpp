/*
 * Answers menu status and menu commands from one table of rules, so that a command's enabling,
 * mark and action stay together in a row. FindStatus and Obey both look the row up with Find, then
 * switch on its enums and ask the live application, its settings, projector or whiteboard. Both
 * return false for a command without a row, which lets the caller pass it on. The replay commands
 * change the same settings fields that their marks are read from.
 */
#include "CAppCommandTable.h"

#include <array>

#include "AppCommands.h"
#include "CApp.h"
#include "CCorvaneDocApp.h"
#include "CCorvanePrefs.h"
#include "CWhiteboard.h"
#include "EventPump.h"
#include "Events.h"
#include "FrameworkMessages.h"
#include "LException.h"
#include "ResourceStore.h"
#include "SnapMessages.h"
#include "StringListIDs.h"
#include "WhiteboardMessages.h"

namespace {

using R = CAppCommandTable::SRule;
using En = CAppCommandTable::EEnable;
using Mk = CAppCommandTable::EMark;
using Ac = CAppCommandTable::EAction;

// A new enum value used in a row also needs its case in FindStatus or Obey. Their switches have no
// default: a missing enable case would leave outEnabled as the caller set it, and a missing action
// case would make Obey return true with nothing done.
constexpr std::array kRules = {
    R{cmd_New, En::Always, Mk::None, Ac::LeaveToFramework},
    R{cmd_Preferences, En::PreferencesDialog, Mk::None, Ac::Preferences},
    R{cmd_ConfigureBoard, En::BoardDialogs, Mk::None, Ac::ConfigureBoard},
    R{cmd_ToggleProjector, En::ProjectorSwitchable, Mk::ProjectorOn, Ac::ToggleProjector},
    R{cmd_ExportImage, En::Never, Mk::None, Ac::Nothing},
    R{cmd_CalibrateHardware, En::TechnicianKeyHeld, Mk::None, Ac::CalibrateHardware},
    R{cmd_ToggleReplayAdvance, En::Always, Mk::ReplayAdvance, Ac::FlipReplayAdvance},
    R{cmd_ToggleReplayLoop, En::Always, Mk::ReplayLoop, Ac::FlipReplayLoop},
    R{cmd_ReplayPreferences, En::PreferencesDialog, Mk::None, Ac::ReplayPreferences},
};

// The item of the command texts that names the export command while nothing can export.
constexpr SInt16 kExportImageDisabledItem = 6;

CCorvaneSettings& Settings(CCorvaneDocApp& inApp) { return inApp.GetSettings(); }

// Throws when the preferences or their whiteboard are nil, so rows that reach the board need the
// preferences to have been read first.
CWhiteboard& Whiteboard(CCorvaneDocApp& inApp) {
    CCorvanePrefs* prefs = inApp.GetCorvanePrefs();
    ThrowIfNil_(prefs);
    ThrowIfNil_(prefs->GetWhiteboard());
    return *prefs->GetWhiteboard();
}

}  // namespace

std::span<const CAppCommandTable::SRule> CAppCommandTable::Rules() { return kRules; }

const CAppCommandTable::SRule* CAppCommandTable::Find(CommandT inCommand) {
    return FindCommandRule(Rules(), inCommand);
}

// For a command without a row the out parameters stay untouched, so the caller's values survive
// for whoever answers next.
bool CAppCommandTable::FindStatus(CCorvaneDocApp& inApp, CommandT inCommand, Boolean& outEnabled, Boolean& outUsesMark,
                                  UInt16& outMark, Str255 outName) {
    const SRule* rule = Find(inCommand);
    if (rule == nullptr) return false;
    switch (rule->enable) {
        case EEnable::Always:
            outEnabled = true;
            break;
        case EEnable::Never:
            outEnabled = false;
            break;
        case EEnable::ProjectorSwitchable:
            // The stand-in projector is no projector: there is nothing to switch.
            outEnabled = inApp.mProjectorFeature && inApp.HasProjector() && !inApp.GetProjector().IsAutomatic();
            break;
        case EEnable::TechnicianKeyHeld:
            // The key is tested first, so the whiteboard, which may throw when absent, is asked
            // for only while the key is down.
            outEnabled = (GetCurrentKeyModifiers() & CApp::kTechnicianKey) != 0 && Whiteboard(inApp).HasDialogs();
            break;
        case EEnable::PreferencesDialog:
            outEnabled = inApp.HasPreferencesDialog();
            break;
        case EEnable::BoardDialogs:
            outEnabled = Whiteboard(inApp).HasDialogs();
            break;
    }
    bool marked = false;
    switch (rule->mark) {
        case EMark::None:
            break;
        case EMark::ProjectorOn:
            marked = inApp.GetProjector().IsOn();
            break;
        case EMark::ReplayAdvance:
            marked = Settings(inApp).mReplay.mAdvanceThroughSnaps;
            break;
        case EMark::ReplayLoop:
            marked = Settings(inApp).mReplay.mLoop;
            break;
    }
    // A row without a mark leaves both mark parameters alone. A row with one always claims the
    // mark, even when it is off: with mLoop false, outUsesMark is true and outMark is noMark.
    if (rule->mark != EMark::None) {
        outUsesMark = true;
        outMark = marked ? checkMark : noMark;
    }
    // Callers may pass a null outName when they want no text.
    if (inCommand == cmd_ExportImage && outName != nullptr) {
        Str255 name;
        GetIndString(name, STRx_CommandTexts, kExportImageDisabledItem);
        // The first byte of a Str255 is its length, so a name of 12 characters copies 13 bytes. An
        // empty string leaves the caller's name in place.
        if (name[0] != 0) std::copy(name, name + name[0] + 1, outName);
    }
    return true;
}

bool CAppCommandTable::Obey(CCorvaneDocApp& inApp, CommandT inCommand) {
    const SRule* rule = Find(inCommand);
    if (rule == nullptr) return false;
    switch (rule->action) {
        case EAction::LeaveToFramework:
        // These rows do have a status in the table, but returning false sends the command on to be
        // carried out elsewhere.
        case EAction::Nothing:
            return false;
        case EAction::Preferences:
            inApp.DoPreferences(0);
            break;
        case EAction::ConfigureBoard:
            Whiteboard(inApp).ConfigureBoard(&inApp);
            break;
        case EAction::ToggleProjector:
            inApp.ToggleProjector(false);
            break;
        case EAction::CalibrateHardware:
            Whiteboard(inApp).CalibrateHardware(&inApp);
            break;
        case EAction::FlipReplayAdvance:
            // Flips the setting in place; the mark follows when the status is next asked, so false
            // becomes true and then shows checkMark.
            Settings(inApp).mReplay.mAdvanceThroughSnaps = !Settings(inApp).mReplay.mAdvanceThroughSnaps;
            break;
        case EAction::FlipReplayLoop:
            Settings(inApp).mReplay.mLoop = !Settings(inApp).mReplay.mLoop;
            break;
        case EAction::ReplayPreferences:
            inApp.DoPreferences(2);
            break;
    }
    return true;
}
