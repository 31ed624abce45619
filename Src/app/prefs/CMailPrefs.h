// E-mail of pages as a PDF: which pages, image quality and size, orientation.
#pragma once

#include "CStreamable.h"

class CMailPrefs : public CStreamable {
public:
    CMailPrefs() { InitializeSelf(); }

    void InitializeSelf() override;
    void StreamSelf(const CStreamData& data) override;

    SInt32 mPagesToMail;
    SInt32 mQuality;
    SInt32 mImageSize;
    bool mPortrait;
};
