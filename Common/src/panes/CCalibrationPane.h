// The round calibration target: a blue circle with a red crosshair, or with a
// black question mark while the point it marks is still to be confirmed. The
// calibration dialogs move it between ten standard places of its superview or
// put its centre on a point of the screen; it can draw over its neighbours,
// unclipped by the pane hierarchy.
#pragma once

#include "LPane.h"

class LWindow;

class CCalibrationPane : public LPane {
public:
    static constexpr ClassIDT class_ID = FourCC("CalP");
    // Targets narrower than this draw a thin crosshair.
    static constexpr SInt16 kMiniWidth = 50;

    explicit CCalibrationPane(LStream* inStream);
    explicit CCalibrationPane(const SPaneInfo& inPaneInfo) : LPane(inPaneInfo) {}
    ~CCalibrationPane() override = default;

    // Places 0-3 are the corners, 4-7 the middles of the left, top, right and
    // bottom edges (centre 2 pixels inside, half the target outside), 8 the
    // lower-left and 9 the upper-right inner point at an eighth of each side.
    // Other values leave the pane where it is.
    void SetCalPosition(int inPosition);
    void SetQuestionMode(bool inOn);
    void SetFill(bool inOn);
    void SetSeeThrough(bool inOn);
    void SetIgnoreClip(bool inOn);
    bool GetQuestionMode() const { return mQuestionMode; }
    bool GetFill() const { return mFill; }
    bool GetSeeThrough() const { return mSeeThrough; }
    bool GetIgnoreClip() const { return mIgnoreClip; }

    // The centre in global (screen) coordinates.
    Point GetCrossHairPosition() const;
    void SetCrossHairPosition(Point inGlobal);
    // Centres the pane on a point of the superview's frame.
    void SetPositionInParent(Point inPoint);
    bool IsMiniPane() const;
    void RefreshTarget();

    void Show() override;
    void Hide() override;
    void DrawSelf() override;

private:
    LWindow* FindWindow() const;

    bool mFill = true;
    bool mQuestionMode = false;
    bool mSeeThrough = false;
    bool mIgnoreClip = false;
};
