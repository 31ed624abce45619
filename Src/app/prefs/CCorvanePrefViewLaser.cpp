/*
 * Copies the laser settings between CLaserPrefs and the panel's controls, and enables the position
 * box or disables it as the soft-key strip is switched.
 */
#include "CCorvanePrefViewLaser.h"

#include "CCorvaneSettings.h"
#include "LControl.h"
#include "LMoreControls.h"
#include "LaserSettingPanes.h"

namespace {
constexpr PaneIDT kPositionGroup = FourCC("TkPo");
using namespace LaserSettingPanes;
constexpr PaneIDT kPositionBox = FourCC("POSb");
}  // namespace

void CPrefView_Laser::SetPreferences(CCorvaneSettings& inSettings) {
    const CLaserPrefs& laser = inSettings.mLaser;
    PaneAs<LRadioGroupView>(kPositionGroup).SetCurrentRadioID(PaneIDT(laser.mSoftKeyPosition));
    SetChecked(kSoftKeys, laser.mSoftKeyStrip);
    SetNumber(kTimeout, laser.mLaserTimeout);
    // Set directly, because on the first load the panel is not yet listening to the soft-key box.
    SetEnabled(kPositionBox, laser.mSoftKeyStrip);
    ControlOf(kSoftKeys).AddListener(this);
}

void CPrefView_Laser::GetPreferences(CCorvaneSettings& ioSettings) {
    CLaserPrefs& laser = ioSettings.mLaser;
    laser.mSoftKeyPosition = SInt32(PaneAs<LRadioGroupView>(kPositionGroup).GetCurrentRadioID());
    laser.mSoftKeyStrip = IsChecked(kSoftKeys);
    laser.mLaserTimeout = NumberOf(kTimeout);
}

void CPrefView_Laser::ListenToMessage(MessageT inMessage, void* ioParam) {
    if (inMessage != kSoftKeys) return;
    // A message without a value counts as off, and only the value 1 enables the position box.
    const SInt32 value = ioParam != nullptr ? *static_cast<SInt32*>(ioParam) : 0;
    SetEnabled(kPositionBox, value == 1);
}
