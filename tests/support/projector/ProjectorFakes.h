// Fakes around the projector: a poster that records what reaches the system,
// a dashboard and a host that answer from fields, a board of a given size,
// and a projector mode that the application's tests switch by hand.
#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "AProjectorHost.h"
#include "AProjectorMode.h"
#include "CCursorDeviceLike.h"
#include "CProjector.h"
#include "DisplayList.h"
#include "EventPoster.h"
#include "LBroadcaster.h"
#include "LException.h"

// Pointer moves, button changes and key posts become entries in one mutex-guarded log, which
// SProjectorRig owns and empties through Take. The rig hands the fake host and board to a
// CProjector; both answer from public fields that a test sets beforehand, and they note calls in
// counters and lists to be checked afterwards. The cursor device maker joins the two halves: the
// device it builds posts into the rig's log. CFakeProjectorMode stands apart from the rig, for
// code that needs just the AProjectorMode interface.
struct SPosted {
    char kind;  // 'm' move, 'b' button, 'k' key
    // The meaning of a and b follows kind: h and v for 'm', button number and 1 or 0 for 'b', key
    // code and 1 or 0 for 'k'.
    int a;
    int b;
    friend bool operator==(const SPosted&, const SPosted&) = default;
};

// Holds references to the log and mutex, so both must outlive it; what it recorded stays readable
// after the poster is gone.
class CRecordingPoster : public AEventPoster {
public:
    explicit CRecordingPoster(std::vector<SPosted>& log, std::mutex& mutex) : mLog(log), mMutex(mutex) {}
    void MoveTo(SInt32 h, SInt32 v) override {
        std::lock_guard lock(mMutex);
        mLog.push_back({'m', h, v});
        // Point lists v before h, the reverse of the arguments: MoveTo(300, 200) logs {'m', 300,
        // 200} but stores Point{200, 300}. The log keeps the full 32-bit values, mAt just 16 bits
        // of each.
        mAt = Point{SInt16(v), SInt16(h)};
    }
    void SetButton(int button, bool down) override {
        std::lock_guard lock(mMutex);
        mLog.push_back({'b', button, down});
    }
    void PostKey(UInt8 code, bool down) override {
        std::lock_guard lock(mMutex);
        mLog.push_back({'k', code, down});
    }
    Point GetMouse() override {
        std::lock_guard lock(mMutex);
        return mAt;
    }
    // Not tied to SetButton: a press shows up in the log, never here.
    bool IsButtonDown() override { return false; }

private:
    std::vector<SPosted>& mLog;
    std::mutex& mMutex;
    Point mAt;
};

// A dashboard that answers from fields: where it stands, whether it shows, and what projector mode told it.
class CFakeDashboard : public ADashboard {
public:
    LBroadcaster& GetDashboardBroadcaster() override { return broadcaster; }
    bool IsDashboardVisible() const override { return visible; }
    void ShowDashboard() override { visible = true; }
    void HideDashboard() override { visible = false; }
    void RedrawDashboard() override {}
    // The place is two bytes, h then v, so a position survives saving and restoring only within 0
    // to 255; h = 300 would come back as 44.
    std::vector<UInt8> SaveDashboardPlace() override { return {UInt8(at.h), UInt8(at.v)}; }
    void RestoreDashboardPlace(const std::vector<UInt8>& place) override {
        // at() throws on a place shorter than two bytes, before the restore is counted.
        at = Point{SInt16(place.at(1)), SInt16(place.at(0))};
        ++restores;
    }
    void GetDashboardSize(SInt16& w, SInt16& h) const override {
        w = 200;
        h = 100;
    }
    void MoveDashboardTo(SInt16 left, SInt16 top) override { at = Point{top, left}; }
    // A frame with a title bar.
    Rect GetDashboardFrame() const override {
        // Rect runs top, left, bottom, right. Around the 200 by 100 content the frame adds 20
        // above, 5 below and 1 on either side: content at h 30, v 50 gives {30, 29, 155, 231}.
        return Rect{SInt16(at.v - 20), SInt16(at.h - 1), SInt16(at.v + 105), SInt16(at.h + 201)};
    }
    OSType GetPenLineType() override { return lineType; }
    void SetPenLineType(OSType type) override { lineType = type; }
    void SetModalState(bool on) override { modal = on; }
    void EnableAnnotation(bool on) override { annotationTools = on; }
    void BeginFrontAnnotation() override { annotating = true; }
    void EndFrontAnnotation() override { annotating = false; }

    LBroadcaster broadcaster;
    bool visible = false;
    Point at{0, 0};
    int restores = 0;
    OSType lineType = 0;
    bool modal = false;
    bool annotationTools = false;
    bool annotating = false;
};

class CFakeProjectorHost : public AProjectorHost {
public:
    SProjectorSettings GetSettings() override { return settings; }
    // Writes into settings, so a later GetSettings returns the saved calibration.
    void SaveCalibration(GDHandle screen, const CPolynomialOrQuadraticMapper& mapper, GDHandle calibrated) override {
        ++saves;
        settings.projectorScreen = screen;
        settings.mapper = mapper;
        settings.calibratedScreen = calibrated;
    }
    bool WantsScreenChoice() override { return wantsChoice; }
    // A cancelled choice is counted too and leaves ioScreen alone. With chosenScreen null the
    // choice succeeds and keeps the screen that was offered.
    bool ChooseScreen(GDHandle& ioScreen) override {
        ++choices;
        if (cancelChoice) return false;
        if (chosenScreen != nullptr) ioScreen = chosenScreen;
        return true;
    }
    bool RunCalibration(GDHandle, CPolynomialOrQuadraticMapper& ioMapper, bool) override {
        ++calibrations;
        // Noted before the callback runs, so programs brought back during the calibration are not
        // included.
        broughtBackBeforeCalibrations.push_back(broughtBack.size());
        // Runs before calibrationFills and calibrationResult are read, so the callback can still
        // set the outcome of this same calibration.
        if (whileCalibrating) whileCalibrating();
        // The mapper is filled even when calibrationResult is false, which lets a test check that
        // a failed calibration's mapper is not used.
        if (calibrationFills) ioMapper = *calibrationFills;
        return calibrationResult;
    }
    bool CanCalibrate() override { return canCalibrate; }
    bool GetBoardButtonsEnabled() override { return buttonsEnabled; }
    void SetBoardButtonsEnabled(bool enabled) override {
        buttonsEnabled = enabled;
        // Stays true once buttons are enabled again, so a suspension that has already ended can
        // still be seen.
        if (!enabled) buttonsWereSuspended = true;
    }
    bool IsFrontApp() override { return front; }
    bool GetFrontProcess(SFrontProcess& out) override {
        // Unset, otherWindowActive falls back to !front: in front gives false, behind gives
        // process 42. Setting it lets the two disagree, such as front true with 42 active. On
        // false, out is left untouched.
        if (!otherWindowActive.value_or(!front)) return false;
        out.id = 42;
        return true;
    }
    bool IsVisible() override { return true; }
    // Gives the preset answer and leaves front as it was; a test that wants the application in
    // front afterwards sets front itself.
    bool BringSelfToFront() override { return bringToFront; }
    void SetFrontProcess(const SFrontProcess& process, bool) override { broughtBack.push_back(process.id); }
    bool SendToFrontDocument(CommandT command, void*, bool) override {
        // Recorded even when documentTakes makes the document refuse it.
        commands.push_back(command);
        return documentTakes;
    }
    bool HasFrontDocument() override { return hasDocument; }
    Handle GrabScreen(GDHandle) override {
        ++grabs;
        // A picture is given out once; further grabs return null until the test sets another.
        return std::exchange(screenPicture, nullptr);
    }
    bool CoversShowTheScreen() override { return coversShowScreen; }
    void DisposeScreen(Handle) override {}
    void SnapFrontDocument(bool screenShot) override { snaps.push_back(screenShot); }
    ADashboard* MakeDashboard() override { return dashboard; }
    void MakeASound(SInt32) override { ++sounds; }
    void Beep() override { ++beeps; }
    void ShowError(const std::string& text) override { errors.push_back(text); }
    void UpdateDockItems() override {}

    SProjectorSettings settings;
    Handle screenPicture = nullptr;  // what the next grab of the screen gives
    int grabs = 0;
    bool coversShowScreen = false;
    ADashboard* dashboard = nullptr;
    std::vector<bool> snaps;
    int sounds = 0;
    bool wantsChoice = false;
    GDHandle chosenScreen = nullptr;
    bool cancelChoice = false;
    bool calibrationResult = true;
    std::optional<CPolynomialOrQuadraticMapper> calibrationFills;  // what the calibration dialog leaves in the mapper
    std::function<void()> whileCalibrating;                        // runs as the calibration dialog would
    bool canCalibrate = false;
    bool buttonsEnabled = true;
    bool buttonsWereSuspended = false;
    bool front = true;  // the application's own state: in front
    // The desktop shows program 42's window active; unset: as the application's own state says.
    std::optional<bool> otherWindowActive;
    bool bringToFront = true;
    bool documentTakes = true;
    bool hasDocument = true;
    int saves = 0, choices = 0, calibrations = 0, beeps = 0;
    std::vector<std::string> errors;
    std::vector<CommandT> commands;
    std::vector<long> broughtBack;
    std::vector<size_t> broughtBackBeforeCalibrations;  // how many programs were brought back as each calibration ran
};

class CFakeProjectorBoard : public AProjectorBoard {
public:
    bool HaveActiveBoard() override { return active; }
    bool HavePointerOnlyBoard() override { return pointerOnly; }
    bool HaveSelfAligningBoard() override { return false; }
    SInt32 GetPenKind() override { return penKind; }
    void SetPenKind(SInt32 kind) override { penKind = kind; }
    void GetBoardSize(SInt32& w, SInt32& h) override {
        w = width;
        h = height;
    }
    void ConvertRawTouchCoord(int& x, int& y) override {
        // Integer division drops the remainder, so a raw 7 becomes 3.
        x /= 2;
        y /= 2;
    }
    void NotifyTouchStripEnabled(bool enabled) override { stripNotices.push_back(enabled); }

    bool active = false;
    bool pointerOnly = false;
    SInt32 penKind = 2002;
    SInt32 width = 8000;
    SInt32 height = 6000;
    std::vector<bool> stripNotices;
};

// A projector on one 800 x 600 display whose board maps 10 board units to one pixel.
struct SProjectorRig {
    SProjectorRig() : projector(host, board, false) {
        screen = displays.AddDisplay(Rect{0, 0, 600, 800}, true);
        // Set here as well as in the board's defaults, so the rig's scale does not depend on them:
        // 8000 / 800 and 6000 / 600 both give 10.
        board.width = 8000;
        board.height = 6000;
        // The maker captures this, so the rig must stay at its address. It reads deviceAvailable
        // at each call, so a test can make the device fail or come back between attempts.
        projector.SetCursorDeviceMaker([this] {
            if (!deviceAvailable) throw LException(err_NoEventPosting, std::string_view(whyNoDevice));
            return std::make_unique<CCursorDeviceLike>(std::make_unique<CRecordingPoster>(log, mutex));
        });
    }
    // Returns the entries since the last Take and leaves the log empty, in one step under the
    // lock.
    std::vector<SPosted> Take() {
        std::lock_guard lock(mutex);
        return std::exchange(log, {});
    }

    FakeDisplayList displays;
    GDHandle screen;
    CFakeProjectorHost host;
    CFakeProjectorBoard board;
    std::mutex mutex;
    std::vector<SPosted> log;
    bool deviceAvailable = true;
    std::string whyNoDevice = "no X display";
    // Declared last on purpose of order: host and board exist before they are passed to it, and it
    // is destroyed before the log and mutex that its poster refers to.
    CProjector projector;
};

inline CPenPosition Sample(int x, int y, bool down) {
    CPenPosition p;
    p.mX = x;
    p.mY = y;
    p.mPenDown = down;
    return p;
}

// Projector mode as the application sees it, switched by the test; it records what it was asked.
class CFakeProjectorMode : public AProjectorMode, public LBroadcaster {
public:
    bool IsOn() const override { return mOn; }
    bool IsAutomatic() const override { return mAutomatic; }
    bool IsCalibrating() const override { return mCalibrating; }
    bool IsAnnotating() const override { return mAnnotating; }
    bool IsDashboardVisible() const override { return mDashboard; }
    // Changes the state without touching mTurnedOn, so the counter tells TurnOn calls apart from
    // this one.
    void EnableProjector(bool on) override { mOn = on; }
    void TurnOn() override {
        mOn = true;
        ++mTurnedOn;
    }
    void TurnOff() override { mOn = false; }
    void ToggleDashboard() override { mDashboard = !mDashboard; }
    void ToggleKeyboard() override { ++mKeyboardToggles; }
    // The object is its own broadcaster, but none of the switches here broadcasts; a test that
    // changes state must send the message itself.
    LBroadcaster* GetBroadcaster() override { return this; }
    void PrintScreen() override { ++mPrintedScreens; }
    void SwitchToCorvane() override { ++mSwitchedHere; }
    void ReturnToPreviousApplication() override { ++mReturnedToPrevious; }

    bool mOn = false;
    // No method changes this, mCalibrating or mAnnotating; the test sets them directly.
    bool mAutomatic = false;
    bool mCalibrating = false;
    bool mAnnotating = false;
    bool mDashboard = false;
    int mTurnedOn = 0;
    int mKeyboardToggles = 0;
    int mPrintedScreens = 0;
    int mSwitchedHere = 0;
    int mReturnedToPrevious = 0;
};
