/*
 * Shows and stores the projector settings, and keeps the screen name and the alignment picture in
 * step with the controls. The chosen screen lives in mScreen while the panel is open:
 * SetPreferences fills it, the Choose button and the remember box may change it, and
 * GetPreferences writes it back. FinishCreateSelf registers the panel once with the three controls
 * that ListenToMessage answers.
 */
#include "CCorvanePrefViewProjector.h"

#include "CCorvaneSettings.h"
#include "LControl.h"
#include "LMoreControls.h"
#include "LPicture.h"
#include "LStr255.h"
#include "ScreenChoice.h"

namespace {
constexpr PaneIDT kAtStart = FourCC("PjON");
constexpr PaneIDT kUseSaved = FourCC("UseP");
constexpr PaneIDT kDashboardCorner = FourCC("DshP");
constexpr PaneIDT kRemember = FourCC("RmMo");
constexpr PaneIDT kScreenName = FourCC("Moni");
constexpr PaneIDT kChoose = FourCC("ChMo");
constexpr PaneIDT kAlignment = FourCC("Atyp");
constexpr PaneIDT kAlignmentPicture = FourCC("Apct");
}  // namespace

void CPrefView_Projector::FinishCreateSelf() {
    CCorvanePrefView::FinishCreateSelf();
    for (PaneIDT id : {kChoose, kRemember, kAlignment}) ControlOf(id).AddListener(this);
    // The screen is chosen through the screen selection dialog; without one there is no choosing.
    SetEnabled(kChoose, ScreenChoice::HasChooser());
}

void CPrefView_Projector::SetPreferences(CCorvaneSettings& inSettings) {
    const CProjectorPrefs& projector = inSettings.mProjector;
    // Has to come before SetMonitorName, which takes the name from mScreen.
    mScreen.SetDevice(projector.mProjectorDevice.GetDevice());
    SetChecked(kUseSaved, projector.mKeepCalibration);
    SetChecked(kAtStart, projector.mProjectorAtStart);
    // The radio buttons' ids are the corner numbers 1 to 4 themselves. A stored 7 turns on button
    // 2, and GetPreferences then stores 2.
    const SInt32 corner =
        projector.mDashboardCorner >= 1 && projector.mDashboardCorner <= 4 ? projector.mDashboardCorner : 2;
    PaneAs<LRadioGroupView>(kDashboardCorner).SetCurrentRadioID(PaneIDT(corner));
    SetChecked(kRemember, projector.mRememberMonitor);
    SetMonitorName(projector.mRememberMonitor);
    // A method out of range calibrates with four points, so the popup shows
    // that instead of its clamped last item.
    const SInt32 method = projector.mAlignmentType >= 1 && projector.mAlignmentType <= 3 ? projector.mAlignmentType : 1;
    SetNumber(kAlignment, method);
    // Called directly, so the picture is right whether or not setting the popup sends a message.
    ShowAlignmentPicture(method);
}

void CPrefView_Projector::GetPreferences(CCorvaneSettings& ioSettings) {
    CProjectorPrefs& projector = ioSettings.mProjector;
    projector.mProjectorAtStart = IsChecked(kAtStart);
    projector.mKeepCalibration = IsChecked(kUseSaved);
    projector.mDashboardCorner = SInt32(PaneAs<LRadioGroupView>(kDashboardCorner).GetCurrentRadioID());
    projector.mRememberMonitor = IsChecked(kRemember);
    projector.mProjectorDevice.SetDevice(mScreen.GetDevice());
    // Dropping the calibration depends on the box just read, so this must follow the line that
    // sets mKeepCalibration.
    if (!projector.mKeepCalibration) projector.ForgetCalibration();
    projector.mAlignmentType = NumberOf(kAlignment);
}

void CPrefView_Projector::ListenToMessage(MessageT inMessage, void* ioParam) {
    if (inMessage == kChoose) {
        ChooseMonitor();
    } else if (inMessage == kRemember) {
        const bool on = ioParam != nullptr && *static_cast<SInt32*>(ioParam) != 0;
        // With a single screen there is nothing to choose, so the main one is taken if none is set
        // yet. This comes before SetMonitorName so that the name shown is that of the new screen.
        if (on && CountActiveScreens() == 1 && mScreen.GetDevice() == nullptr) mScreen.SetDevice(GetMainDevice());
        SetMonitorName(on);
    } else if (inMessage == kAlignment) {
        ShowAlignmentPicture(ioParam != nullptr ? *static_cast<SInt32*>(ioParam) : 1);
    }
}

void CPrefView_Projector::SetMonitorName(bool remembered) {
    // The blank name only changes what is shown; mScreen keeps its device, and turning the box on
    // again brings the name back.
    const std::string name = remembered ? mScreen.GetName() : mScreen.GetBlankScreenName();
    PaneOf(kScreenName).SetDescriptor(LStr255(name));
}

void CPrefView_Projector::ChooseMonitor() {
    GDHandle screen = mScreen.GetDevice();
    // Choosing the screen already chosen changes nothing.
    if (!ScreenChoice::Choose(screen, true) || screen == mScreen.GetDevice()) return;
    mScreen.SetDevice(screen);
    SetMonitorName(true);
}

void CPrefView_Projector::ShowAlignmentPicture(SInt32 method) {
    // Method 2 shows picture 1114 and method 3 shows 1115; any other number falls back to 1113, as
    // method 1 does.
    const ResIDT picture = method == 2   ? kAlignmentPictures[1]
                           : method == 3 ? kAlignmentPictures[2]
                                         : kAlignmentPictures[0];
    auto& pane = PaneAs<LPicture>(kAlignmentPicture);
    pane.SetPictureID(picture);
    pane.Refresh();
}
