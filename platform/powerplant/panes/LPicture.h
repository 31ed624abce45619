// A view that draws a picture ('PICT' resource) at its image origin, or a
// placeholder when the picture is missing.
#pragma once

#include "LView.h"
#include "Pictures.h"

class LPicture : public LView {
public:
    LPicture(const SPaneInfo& inPaneInfo, const SViewInfo& inViewInfo, ResIDT inPICTid);
    explicit LPicture(LStream* inStream);  // view data, then the picture's resource id
    ~LPicture() override;

    ResIDT GetPictureID() const { return mPICTid; }
    void SetPictureID(ResIDT inPICTid);
    PicHandle GetPicture() const { return mPicture; }  // nullptr when the resource is missing
    void DrawSelf() override;

protected:
    void LoadPicture();
    ResIDT mPICTid = 0;
    PicHandle mPicture = nullptr;
};

// A picture resource as a new handle the caller disposes of; nullptr when missing.
PicHandle GetPictureResource(ResIDT inID);
