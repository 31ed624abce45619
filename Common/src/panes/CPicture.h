// Pictures drawn at image size or scaled into the frame, greyed while the
// pane is disabled or inactive; CFillFramePicture always fills its frame.
#pragma once

#include "LPicture.h"

class CPicture : public LPicture {
public:
    static constexpr ClassIDT class_ID = FourCC("PiCT");
    explicit CPicture(LStream* inStream) : LPicture(inStream) {}
    CPicture(const SPaneInfo& inPaneInfo, const SViewInfo& inViewInfo, ResIDT inPICTid)
        : LPicture(inPaneInfo, inViewInfo, inPICTid) {}

    Rect GetTruePictureBounds() const;  // the picture's frame at (0, 0); empty when missing
    void DrawSelf() override;

    bool mFillFrame = false;
    bool mInsetFrame = false;
    bool mNoDefaultDraw = false;

protected:
    void ActivateSelf() override { Refresh(); }
    void DeactivateSelf() override { Refresh(); }
};

class CFillFramePicture : public CPicture {
public:
    static constexpr ClassIDT class_ID = FourCC("ffPc");
    explicit CFillFramePicture(LStream* inStream) : CPicture(inStream) { mFillFrame = true; }
};
