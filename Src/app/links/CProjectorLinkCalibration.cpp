// The projector's calibration dialogs: the automatic alignment for the
// light-sensing board, the manual calibration for every other board.
#include "AlertSink.h"
#include "CCorvaneApp.h"
#include "CCorvaneSettings.h"
#include "CProjectorLink.h"
#include "CSimpleCalibrationDialog.h"
#include "CSkyrenderCalibrationDialog.h"

bool CProjectorLink::RunCalibration(GDHandle screen, CPolynomialOrQuadraticMapper& ioMapper, bool automatic) {
    SCalibrationServices services;
    services.whiteboard = &mWhiteboard;
    services.projector = mProjector.get();
    services.alignmentType = mHost.GetSettings().mProjector.mAlignmentType;
    if (!automatic) return CSimpleCalibrationDialog::HandleDialog(&mApp, screen, ioMapper, services);
    if (CSkyrenderCalibrationDialog::EnterAutoAlighmentMode(&mApp, screen, ioMapper, services)) return true;
    mApp.AppForceUserInteraction();
    StopAlert(ALRT_AlignmentFailed);
    return false;
}
