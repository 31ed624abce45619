// The settings the user confirmed for each image writer in this run, by the
// writer's settings name, kept until quit.
#pragma once

#include <QByteArray>
#include <map>

#include "ImageWriterSettings.h"

class CExportSettings {
public:
    // nullptr before any were confirmed.
    const ImageWriterSettings* Find(const QByteArray& name) const;
    void Set(const QByteArray& name, const ImageWriterSettings& settings);
    // The confirmed settings, else the defaults.
    ImageWriterSettings Of(const QByteArray& name) const;

private:
    std::map<QByteArray, ImageWriterSettings> mSettings;
};
