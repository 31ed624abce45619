// Recording stand-ins for what the board manager needs of the layers above
// it: the application, the projector, the settings, and board dialogs that
// answer as a test scripted.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "CTouchBoard.h"
#include "CVirtualBoard.h"
#include "WhiteboardServices.h"

// The four recorders here stand behind the service interfaces the board manager calls. Requests
// are logged as short strings in call order or counted, and queries are answered from public
// fields that a test sets beforehand. Each object keeps its own log, so the order of calls between
// two of them can't be read back.
class RecordingApplication : public AWhiteboardApplication {
public:
    void BroadcastGlobalColor(SInt32 penKind) override { calls.push_back("color " + std::to_string(penKind)); }
    void SetBoardStatus(SInt32 status) override { statuses.push_back(status); }
    void ToggleProjector(bool fromBoard) override { calls.push_back(fromBoard ? "toggle board" : "toggle"); }

    std::vector<std::string> calls;
    // Kept apart from calls, so the order of a status relative to a colour or toggle request is
    // not recorded.
    std::vector<SInt32> statuses;
};

// Turning on or off, switching automatic and annotating are only logged; the state flags stay as
// the test set them. After TurnOn, IsOn still returns false unless the test sets on itself.
class RecordingProjector : public AWhiteboardProjector {
public:
    bool IsOn() const override { return on; }
    bool IsAutomatic() const override { return automatic; }
    bool IsAnnotating() const override { return annotating; }
    bool IsRevealing() const override { return revealing; }
    bool IsSpotlighting() const override { return spotlighting; }
    void SetAutomatic(bool value) override { calls.push_back(value ? "automatic on" : "automatic off"); }
    void TurnOn() override { calls.push_back("on"); }
    void TurnOff() override { calls.push_back("off"); }
    bool ReturnFromAnnotation(bool) override {
        calls.push_back("return");
        // Read before the flags are cleared, since the result tells whether there was a mode to
        // leave. With revealing true, the first call returns true and a second returns false.
        const bool any = annotating || revealing || spotlighting;
        annotating = revealing = spotlighting = false;
        return any;
    }
    void Annotate(SInt32 penKind, bool) override { calls.push_back("annotate " + std::to_string(penKind)); }
    void ToggleKeyboard() override { calls.push_back("keyboard"); }
    void SetProjectionFromMerrowind(std::string& text, bool polynomial) override {
        // The text is logged as received and left unchanged, although the reference would allow a
        // rewrite.
        calls.push_back((polynomial ? "polynomial " : "quadratic ") + text);
    }

    bool on = false;
    bool automatic = false;
    bool annotating = false;
    bool revealing = false;
    bool spotlighting = false;
    std::vector<std::string> calls;
};

class RecordingSettings : public AWhiteboardSettings {
public:
    double GetPenSize() override { return penSize; }
    RGBColor GetCustomPenColor() override { return customColor; }
    SInt32 GetErrorSound() override { return errorSound; }
    bool UseSavedCalibration() override { return useSaved; }
    // Only counted: useSaved keeps its value, so UseSavedCalibration answers as before.
    void InvalidateSavedCalibration() override { ++invalidations; }
    void SavePreferences() override { ++saves; }

    double penSize = 0.25;
    RGBColor customColor{1000, 2000, 3000};
    SInt32 errorSound = 3;
    bool useSaved = false;
    int invalidations = 0;
    int saves = 0;
};

// Each dialog answers what the test scripted; the selection hands back the
// record the test chose (nil keeps the one it was given).
class ScriptedDialogs : public AWhiteboardDialogs {
public:
    bool SelectBoard(LCommander*, CVirtualBoard** record, bool* coordinates, bool calibration) override {
        calls.push_back(calibration ? "select calibration" : "select");
        offered = *record;
        // Runs before selectOK, chosen and chooseCoordinates are read, so the callback can still
        // decide the answer, and it already sees offered.
        if (onSelect) onSelect();
        if (selectOK && chosen) *record = chosen;
        // Written even when the selection is refused; a caller that doesn't want it passes null.
        if (coordinates) *coordinates = chooseCoordinates;
        return selectOK;
    }
    bool SelectTouchBoardType(LCommander*, ETouchBoardType& type) override {
        calls.push_back("type");
        // Set even when typeOK is false.
        type = touchType;
        return typeOK;
    }
    bool CalibrateTouchBoard(LCommander*, CTouchBoard& board, ETouchBoardType) override {
        calls.push_back("calibrate touch");
        if (calibratedMetrics) board.SetBoardMetrics(*calibratedMetrics);
        return true;
    }
    bool SetBoardCoordinates(LCommander*, CPhysicalBoard&) override {
        calls.push_back("coordinates");
        return true;
    }
    bool CalibrateLaserBoard(LCommander*, CPhysicalBoard&) override {
        calls.push_back("calibrate laser");
        return true;
    }

    bool selectOK = false;
    CVirtualBoard* offered = nullptr;  // the record the selection started from
    CVirtualBoard* chosen = nullptr;
    bool chooseCoordinates = false;
    bool typeOK = true;
    ETouchBoardType touchType = kBoard_4x6;
    // Borrowed, so it must outlive the calibration; while null, calibrating succeeds and leaves
    // the board's metrics alone.
    const CBoardMetrics* calibratedMetrics = nullptr;
    std::function<void()> onSelect;
    std::vector<std::string> calls;
};
