// The image writers' settings dialog as a Qt dialog titled after the format:
// the colour depth, and whether to compress or to write a progressive scan
// where the writer can. Modal to the application; the wait pumps Qt through
// the event pump, the desktop deactivated around it. Installed while it lives.
#pragma once

#include "ImageWriterSettings.h"

class QDialog;

class QtImageSettingsDialog : public AImageSettingsDialog {
public:
    QtImageSettingsDialog();
    ~QtImageSettingsDialog() override;
    QtImageSettingsDialog(const QtImageSettingsDialog&) = delete;
    QtImageSettingsDialog& operator=(const QtImageSettingsDialog&) = delete;

    OSErr RequestSettings(const std::string& inFormatName, const ImageWriterOptions& inOptions,
                          ImageWriterSettings& ioSettings) override;

    // Room beside a title for the window manager's icon, buttons and margins, in pixels.
    static constexpr int kTitleBarRoom = 160;

    // The dialog for a format, not yet shown; accepted, it has written its choice to ioSettings.
    static QDialog* MakeDialog(const std::string& inFormatName, const ImageWriterOptions& inOptions,
                               ImageWriterSettings& ioSettings);

private:
    AImageSettingsDialog* mPrevious;
};
