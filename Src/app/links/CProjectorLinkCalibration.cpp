// The projector's calibration dialogs: the automatic alignment for the
// light-sensing board, the manual calibration for every other board.
#include "AlertSink.h"
#include "CCorvaneSettings.h"
#include "CProjectorLink.h"
#include "CSimpleCalibrationDialog.h"
#include "CSkyrenderCalibrationDialog.h"

bool CProjectorLink::RunCalibration(GDHandle screen, CPolynomialOrQuadraticMapper& ioMapper, bool automatic) {
    SCalibrationServices services;
    services.whiteboard = &mWhiteboard;
    services.projector = mProjector.get();
    services.alignmentType = mHost.GetSettings().mProjector.mAlignmentType;
    if (!automatic) return CSimpleCalibrationDialog::HandleDialog(&mCommander, screen, ioMapper, services);
    if (CSkyrenderCalibrationDialog::EnterAutoAlighmentMode(&mCommander, screen, ioMapper, services)) return true;
    mHost.ForceUserInteraction();
    StopAlert(ALRT_AlignmentFailed);
    return false;
}
