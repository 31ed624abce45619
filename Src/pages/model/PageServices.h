// What pages need of the application above them: the pen settings and private
// temporary files for picture copies. The application implements these
// interfaces and registers them at start-up; until then pages use the
// built-in defaults and keep pictures in memory only.
#pragma once

#include <filesystem>

#include "ToolboxTypes.h"

// The fields of the pen preferences that pages and metrics read.
struct SPenSettings {
    double mPenSize = 0.16;  // inches
    double mSmallEraserWidth = 0.4;
    double mLargeEraserWidth = 3.0;
    double mLaserSmallEraserWidth = 0.75;
    double mLaserLargeEraserWidth = 3.5;
    RGBColor mCustomPenColor{0xFFFF, 0, 0xFFFF};
};

// The application's pen preferences, read afresh at each use.
class APenSettingsSource {
public:
    virtual ~APenSettingsSource() = default;
    virtual SPenSettings GetPenSettings() const = 0;
};

// Makes the temporary files that hold disk copies of pictures.
class ATempFileMaker {
public:
    virtual ~ATempFileMaker() = default;
    // Creates a new, empty file of this user's, exclusively, in a folder that only
    // this user can enter, and gives its path; false when that cannot be done.
    virtual bool CreateTempFile(std::filesystem::path& outPath) = 0;
};

// Process-wide, not handed through windows: pages are made and read by the
// document files, the clipboard and the exports, none of which has a window.
namespace PageServices {

// nullptr stands for "no preferences object yet": pages then use the defaults.
void SetPenSettingsSource(const APenSettingsSource* source);
const APenSettingsSource* GetPenSettingsSource();

// The pen settings when a source is registered, else the defaults.
SPenSettings CurrentPenSettings();

// nullptr: no temporary files can be had, and pictures stay in memory.
void SetTempFileMaker(ATempFileMaker* maker);
ATempFileMaker* GetTempFileMaker();

}  // namespace PageServices
