// Image export: the formats of drags and of the export command (file types
// of the export service's formats, 0 for PICT) and the largest image size.
#pragma once

#include "CStreamable.h"

class CExportPrefs : public CStreamable {
public:
    CExportPrefs() { InitializeSelf(); }

    void InitializeSelf() override;
    void StreamSelf(const CStreamData& data) override;

    SInt32 mDragFormat;
    SInt32 mExportFormat;
    SInt32 mMaxWidth;
    SInt32 mMaxHeight;
    bool mAskFormatSettings;  // always on
};
