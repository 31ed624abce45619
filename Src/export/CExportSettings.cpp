/*
 * Keeps one settings entry per name in a map: Set replaces an earlier entry, while Of returns a
 * copy and adds nothing for unknown names.
 */
#include "CExportSettings.h"

const ImageWriterSettings* CExportSettings::Find(const QByteArray& name) const {
    const auto found = mSettings.find(name);
    return found == mSettings.end() ? nullptr : &found->second;
}

void CExportSettings::Set(const QByteArray& name, const ImageWriterSettings& settings) { mSettings[name] = settings; }

ImageWriterSettings CExportSettings::Of(const QByteArray& name) const {
    const ImageWriterSettings* settings = Find(name);
    return settings != nullptr ? *settings : ImageWriterSettings();
}
