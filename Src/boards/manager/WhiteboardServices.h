// What the board manager needs of the layers above it: the application
// object, the projector, the settings and the board dialogs. The application
// implements them and installs them at start-up; until then stand-ins answer
// that nothing is on and cancel every dialog.
#pragma once

#include <string>

#include "AProjectorAnnotation.h"
#include "CButtonMap.h"
#include "ToolboxTypes.h"

class CPhysicalBoard;
class CTouchBoard;
class CVirtualBoard;
class LCommander;
class LListener;

class AWhiteboardApplication {
public:
    virtual ~AWhiteboardApplication() = default;
    // A board changed the pen: every document follows.
    virtual void BroadcastGlobalColor(SInt32 /*penKind*/) {}
    // The application's board status (2 working, 3 board removed, ...).
    virtual void SetBoardStatus(SInt32 /*status*/) {}
    // The board's projector button.
    virtual void ToggleProjector(bool /*fromBoard*/) {}
    // The manager follows the application's own broadcasts.
    virtual void AddApplicationListener(LListener& /*listener*/) {}
};

class AWhiteboardProjector : public virtual AProjectorAnnotation {
public:
    virtual bool IsAutomatic() const { return false; }
    virtual bool IsRevealing() const { return false; }
    virtual bool IsSpotlighting() const { return false; }
    virtual void SetAutomatic(bool /*on*/) {}
    virtual void TurnOn() {}
    virtual void TurnOff() {}
    virtual void Annotate(SInt32 /*penKind*/, bool /*fromBoard*/) {}
    virtual void ToggleKeyboard() {}
    // A calibration the panel application sent; polynomial for light-sensing boards.
    virtual void SetProjectionFromMerrowind(std::string& /*text*/, bool /*polynomial*/) {}
};

// The settings the manager reads, and the preferences file it saves.
class AWhiteboardSettings {
public:
    virtual ~AWhiteboardSettings() = default;
    virtual double GetPenSize() { return 0.16; }
    virtual RGBColor GetCustomPenColor() { return RGBColor{0, 0, 0}; }
    virtual SInt32 GetErrorSound() { return 3; }
    // The projector setting that loads a calibration the panel application sends.
    virtual bool UseSavedCalibration() { return false; }
    // Another board's geometry makes the stored projector calibration worthless.
    virtual void InvalidateSavedCalibration() {}
    virtual void SavePreferences() {}
};

// The modal dialogs of the configuration and calibration commands; each
// answers true on OK.
class AWhiteboardDialogs {
public:
    virtual ~AWhiteboardDialogs() = default;
    // The board selection over the port manager's nodes, starting from
    // *record; on OK *record is the chosen board's record (a new one for a
    // board the dialog wrapped). In the calibration form *coordinates tells
    // that the user chose the board coordinates; coordinates may be nil.
    virtual bool SelectBoard(LCommander* /*super*/, CVirtualBoard** /*record*/, bool* /*coordinates*/,
                             bool /*calibration*/) {
        return false;
    }
    virtual bool SelectTouchBoardType(LCommander* /*super*/, ETouchBoardType& /*type*/) { return false; }
    virtual bool CalibrateTouchBoard(LCommander* /*super*/, CTouchBoard& /*board*/, ETouchBoardType /*type*/) {
        return false;
    }
    virtual bool SetBoardCoordinates(LCommander* /*super*/, CPhysicalBoard& /*board*/) { return false; }
    virtual bool CalibrateLaserBoard(LCommander* /*super*/, CPhysicalBoard& /*board*/) { return false; }
};

// The set the application installs; each call replaces the whole set, and a
// nil member gets the stand-in.
struct SWhiteboardServices {
    AWhiteboardApplication* application = nullptr;
    AWhiteboardProjector* projector = nullptr;
    AWhiteboardSettings* settings = nullptr;
    AWhiteboardDialogs* dialogs = nullptr;
};
