/*
 * Moves the general and laser settings between the preferences and the panel's controls, and keeps
 * the soft-key position buttons exclusive. The position lives in mStripPosition: SetPreferences
 * loads it, ListenToMessage changes it as buttons are clicked, and GetPreferences stores it
 * without asking the buttons. Since the code also sets those buttons while listening to them, the
 * field has to be updated before any button is.
 */
#include "CCorvanePrefViewGeneral.h"

#include <string>

#include "CCorvaneSettings.h"
#include "LControl.h"
#include "LaserSettingPanes.h"

namespace {
constexpr PaneIDT kRestorePlaces = FourCC("PWPs");
constexpr PaneIDT kReopen = FourCC("OPrF");
constexpr PaneIDT kKeepBoard = FourCC("RmWB");
constexpr PaneIDT kAutoSave = FourCC("AutS");
constexpr PaneIDT kAutoSaveMinutes = FourCC("Minu");
constexpr PaneIDT kAutoSnap = FourCC("AuSN");
constexpr PaneIDT kAutoSnapMinutes = FourCC("MinS");
constexpr PaneIDT kWarnMail = FourCC("EMWr");
constexpr PaneIDT kMailLimit = FourCC("EMSz");
using namespace LaserSettingPanes;
constexpr PaneIDT kStripView = FourCC("Skvw");
// The numbers 1 to 4 serve three purposes: the stored position, the button's pane ID and the
// message it sends. Changing one means changing the layout too.
constexpr SInt32 kFirstPosition = 1;
constexpr SInt32 kLastPosition = 4;

bool IsPosition(MessageT inMessage) {
    return inMessage >= MessageT(kFirstPosition) && inMessage <= MessageT(kLastPosition);
}
}  // namespace

void CPrefView_General::SetPreferences(CCorvaneSettings& inSettings) {
    const CGeneralPrefs& general = inSettings.mGeneral;
    const CLaserPrefs& laser = inSettings.mLaser;
    SetChecked(kRestorePlaces, general.mRestoreWindowPlaces);
    SetChecked(kReopen, general.mReopenDocuments);
    SetChecked(kKeepBoard, general.mKeepBoardContent);
    SetChecked(kAutoSave, general.mAutoSave);
    SetNumber(kAutoSaveMinutes, general.mAutoSaveMinutes);
    SetChecked(kAutoSnap, general.mAutoSnap);
    SetNumber(kAutoSnapMinutes, general.mAutoSnapMinutes);
    SetChecked(kWarnMail, general.mWarnLargeMail);
    SetNumber(kMailLimit, general.mMailSizeLimitKB);
    SetChecked(kSoftKeys, laser.mSoftKeyStrip);
    SetNumber(kTimeout, laser.mLaserTimeout);

    ControlOf(kSoftKeys).AddListener(this);
    // The box was set before the panel began to listen, so the strip view's first visibility is
    // set directly.
    SetShown(kStripView, laser.mSoftKeyStrip);
    // The stored position wins over whichever button the layout turned on.
    mStripPosition = laser.mSoftKeyPosition;
    // The buttons are heard while they are being set, but mStripPosition already holds the final
    // value, so their messages change nothing. With position 3 stored, button 1 going off sends 0
    // and is ignored, and button 3 going on matches the current position.
    for (SInt32 id = kFirstPosition; id <= kLastPosition; ++id) {
        LControl& radio = ControlOf(PaneIDT(id));
        radio.AddListener(this);
        radio.SetValue(id == mStripPosition ? 1 : 0);
    }
}

void CPrefView_General::GetPreferences(CCorvaneSettings& ioSettings) {
    CGeneralPrefs& general = ioSettings.mGeneral;
    CLaserPrefs& laser = ioSettings.mLaser;
    general.mRestoreWindowPlaces = IsChecked(kRestorePlaces);
    general.mReopenDocuments = IsChecked(kReopen);
    general.mKeepBoardContent = IsChecked(kKeepBoard);
    general.mAutoSave = IsChecked(kAutoSave);
    general.mAutoSaveMinutes = NumberOf(kAutoSaveMinutes);
    general.mAutoSnap = IsChecked(kAutoSnap);
    general.mAutoSnapMinutes = NumberOf(kAutoSnapMinutes);
    general.mWarnLargeMail = IsChecked(kWarnMail);
    general.mMailSizeLimitKB = NumberOf(kMailLimit);
    // No control shows this setting; storing the panel turns it on.
    general.mToolbarOrientation = true;
    laser.mSoftKeyStrip = IsChecked(kSoftKeys);
    // Taken from the field, so the choice is stored even while the strip view is hidden.
    laser.mSoftKeyPosition = mStripPosition;
    laser.mLaserTimeout = NumberOf(kTimeout);
}

bool CPrefView_General::Validate(long* outBadPane) {
    const SInt32 timeout = NumberOf(kTimeout);
    // Both ends are allowed: 1 and 10000 pass, 0 and 10001 bring up the warning.
    if (timeout >= kLowestTimeout && timeout <= kHighestTimeout) return true;
    WarnRange(std::to_string(kLowestTimeout), std::to_string(kHighestTimeout));
    if (outBadPane != nullptr) *outBadPane = long(kTimeout);
    return false;
}

void CPrefView_General::ListenToMessage(MessageT inMessage, void* ioParam) {
    // A message without a parameter counts as 0, that is, as a button turned off.
    const SInt32 value = ioParam != nullptr ? *static_cast<SInt32*>(ioParam) : 0;
    if (IsPosition(inMessage)) {
        // The buttons are check boxes: clicking the one that is on would leave none on, so it stays on.
        if (value == 0 && SInt32(inMessage) == mStripPosition) {
            // The message this sends back carries 1 for the current position, which the test
            // further down drops, so the exchange ends there.
            ControlOf(PaneIDT(mStripPosition)).SetValue(1);
            return;
        }
        // Only a button being turned on moves the position; turning the old one off comes back here as 0.
        if (value != 1 || SInt32(inMessage) == mStripPosition) return;
        const SInt32 previous = mStripPosition;
        // The field changes before the old button goes off. Going from 2 to 3, button 2 then
        // reports 0 while the position is already 3, and is ignored; in the other order it would
        // look like a click on the current button and be turned on again.
        mStripPosition = SInt32(inMessage);
        // The position may be 0 before loading, or a stored value outside 1 to 4, and then there
        // is no old button to turn off.
        if (previous >= kFirstPosition && previous <= kLastPosition) ControlOf(PaneIDT(previous)).SetValue(0);
        ControlOf(PaneIDT(mStripPosition)).SetValue(1);
    } else if (inMessage == kSoftKeys) {
        SetShown(kStripView, value == 1);
    }
}
