/*
 * Sets the export defaults and streams the five fields in one fixed order.
 */
#include "CExportPrefs.h"

#include "SettingsField.h"

using SettingsField::Stream;

void CExportPrefs::InitializeSelf() {
    mDragFormat = 0;
    mExportFormat = 0;
    mMaxWidth = 640;
    mMaxHeight = 640;
    mAskFormatSettings = true;
}

void CExportPrefs::StreamSelf(const CStreamData& data) {
    Stream(data, mDragFormat);
    Stream(data, mExportFormat);
    Stream(data, mMaxWidth);
    Stream(data, mMaxHeight);
    Stream(data, mAskFormatSettings);
    // The stored value is read only to keep the layout, then overridden.
    mAskFormatSettings = true;
}
