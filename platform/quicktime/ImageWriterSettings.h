// The options a user can set for one of Qt's image writers, and the settings
// dialog that asks for them. The window layer installs the dialog; tests
// install a scripted one. Without a dialog nothing is asked and the settings
// stay as they are.
#pragma once

#include <QByteArray>
#include <QImage>
#include <string>

#include "ToolboxTypes.h"

class QImageWriter;

struct ImageWriterSettings {
    bool greyscale = false;
    bool compressed = true;    // only for writers that can compress or not
    bool progressive = false;  // only for JPEG
    bool operator==(const ImageWriterSettings&) const = default;
};

// What a writer lets the user choose besides the colour depth.
struct ImageWriterOptions {
    bool compression = false;
    bool progressive = false;
};

ImageWriterOptions OptionsOfWriter(const QByteArray& inWriter);

// The pixels as the settings want them written (grey for greyscale).
QImage ApplySettings(const ImageWriterSettings& inSettings, const QImage& inPixels);
// The settings the writer knows, given to it.
void ApplySettings(const ImageWriterSettings& inSettings, QImageWriter& ioWriter);

class AImageSettingsDialog {
public:
    virtual ~AImageSettingsDialog() = default;
    // Shows the settings of the format named until the user confirms (noErr,
    // ioSettings changed) or cancels (userCanceledErr, ioSettings as they were).
    virtual OSErr RequestSettings(const std::string& inFormatName, const ImageWriterOptions& inOptions,
                                  ImageWriterSettings& ioSettings) = 0;
};

// nullptr removes the dialog; answers the one it replaces.
AImageSettingsDialog* SetImageSettingsDialog(AImageSettingsDialog* inDialog);
// The installed dialog's answer; without one unimpErr, ioSettings untouched.
OSErr RequestImageSettings(const std::string& inFormatName, const ImageWriterOptions& inOptions,
                           ImageWriterSettings& ioSettings);
