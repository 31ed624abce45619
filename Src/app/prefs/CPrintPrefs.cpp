/*
 * Streams the page choice, the record's single field, in either direction.
 */
#include "CPrintPrefs.h"

#include "SettingsField.h"

void CPrintPrefs::StreamSelf(const CStreamData& data) { SettingsField::Stream(data, mPagesToPrint); }
