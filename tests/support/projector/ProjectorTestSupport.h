// Projector mode in the running program without a pen at hand: a calibration
// kept from an earlier run, so that switching the mode on opens no
// calibration dialog that would wait for the board.
#pragma once

#include <string>
#include <utility>

#include "CCorvaneDocApp.h"
#include "CCorvaneSettings.h"
#include "CPenList.h"
#include "CProjectorLink.h"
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

// Where the pen puts the pointer, unrounded, for a raw board point, while projector mode is on.
inline std::pair<double, double> ScreenOfRaw(CCorvaneDocApp& app, int rawX, int rawY) {
    int x = rawX, y = rawY;
    app.GetWhiteboard()->ConvertRawTouchCoord(x, y);
    double h = x, v = y;
    app.GetProjectorLink()->GetProjector().GetMapper().mQuadratic.ConvertToScreenCoords(h, v);
    return {h, v};
}

// The simulator's raw point ("x,y") that puts the pointer on a screen pixel, while projector mode is on: h grows
// with the raw x, v falls with the raw y, each searched for in turn until they agree.
inline std::string RawAt(CCorvaneDocApp& app, Point screen) {
    constexpr int kRawSpan = 16383;
    // The first raw coordinate from which reached() holds, for a reached() that holds from some coordinate on.
    const auto firstRaw = [](auto reached) {
        int low = 0, high = kRawSpan;
        while (low < high) {
            const int middle = (low + high) / 2;
            if (reached(middle)) {
                high = middle;
            } else {
                low = middle + 1;
            }
        }
        return low;
    };
    int rawX = kRawSpan / 2, rawY = kRawSpan / 2;
    for (int pass = 0; pass < 3; ++pass) {
        rawX = firstRaw([&](int raw) { return ScreenOfRaw(app, raw, rawY).first >= screen.h; });
        rawY = firstRaw([&](int raw) { return ScreenOfRaw(app, rawX, raw).second <= screen.v; });
    }
    return std::to_string(rawX) + "," + std::to_string(rawY);
}

}  // namespace AppTest
