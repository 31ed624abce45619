// Projector mode in the running program without a pen at hand: a calibration
// kept from an earlier run, so that switching the mode on opens no
// calibration dialog that would wait for the board.
#pragma once

#include "CCorvaneDocApp.h"
#include "CCorvaneSettings.h"
#include "CPenList.h"
#include "CWhiteboard.h"
#include "DisplayList.h"

namespace AppTest {

// The whole board mapped onto the whole screen, kept for that screen.
inline void KeepWholeBoardCalibration(CCorvaneDocApp& app, GDHandle screen) {
    const CBoardMetrics& metrics = app.GetWhiteboard()->GetLivePage().GetMetrics();
    CProjectorPrefs& prefs = app.GetSettings().mProjector;
    prefs.mKeepCalibration = true;
    prefs.mProjectorDevice.SetDevice(screen);
    prefs.mCalibratedDevice.SetDevice(screen);
    const Rect& at = screen->gdRect;
    const SPoint32 board[4] = {{0, 0}, {0, metrics.mHeight}, {metrics.mWidth, 0}, {metrics.mWidth, metrics.mHeight}};
    const SPoint32 corners[4] = {{at.left, at.top}, {at.left, at.bottom}, {at.right, at.top}, {at.right, at.bottom}};
    CQuadraticMapper& kept = prefs.mMapper.mQuadratic;
    for (int i = 0; i < 4; ++i) {
        kept.mBoardPoints[i] = board[i];
        kept.mScreenPoints[i] = corners[i];
    }
    kept.mNumPoints = 4;
    kept.mValid = true;
    prefs.mMapper.mUsePolynomial = false;
}

}  // namespace AppTest
