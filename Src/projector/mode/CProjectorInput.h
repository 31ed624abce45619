// The board's pen and a remote's touchpad as the pointer of the projected
// screen: pen samples are mapped through the calibration to mouse moves,
// presses and releases, and the touchpad moves and clicks the pointer.
//
// The pen and touchpad entries run on the board input thread and the
// touchpad's timer thread; everything else runs on the main thread. The input
// threads read one published setting (the finalized mapper, the screen, the
// cursor device) that the main thread replaces whole, so they never lock and
// never see a cursor device or a mapper that is being replaced.
#pragma once

#include <atomic>
#include <functional>
#include <memory>

#include "AProjectorHost.h"
#include "ATouchpad.h"
#include "CCursorDeviceLike.h"
#include "CPenPosition.h"
#include "CPolynomialOrQuadraticMapper.h"
#include "IMouse.h"
#include "TPublished.h"

class CProjectorInput : public IMouse {
public:
    using CursorDeviceMaker = std::function<std::unique_ptr<CCursorDeviceLike>()>;
    // What the presenter is told when nothing lets projector mode move the pointer.
    static constexpr const char* kNoPointerAdvice =
        "Projector mode cannot move the pointer on this desktop. When the desktop asks whether Corvane may share "
        "the screen or control the pointer, allow it. Or let Corvane move the pointer without asking: run "
        "\"tools/run-corvane --allow-uinput\" once and log in again. Then switch projector mode on again.";

    // What the main thread hands the input threads, beside the cursor device.
    struct SSetting {
        bool projecting = false;
        CPolynomialOrQuadraticMapper mapper;
        Rect screen{0, 0, 0, 0};
        bool strokesOutsideStayInk = false;
    };

    // Errors go to the presenter through the host.
    CProjectorInput(AProjectorHost& host, bool runTouchpadTimer);
    ~CProjectorInput();
    CProjectorInput(const CProjectorInput&) = delete;
    CProjectorInput& operator=(const CProjectorInput&) = delete;

    void SetCursorDeviceMaker(CursorDeviceMaker maker) { mMakeCursorDevice = std::move(maker); }

    // Input thread.
    // True when the sample was used as mouse input (the board layer drops it), false when it stays ink.
    bool Pen_Interrupt(const CPenPosition& sample);
    void TouchPad_Interrupt(int dx, int dy, bool button1, bool button2);
    // IMouse: also the touchpad's timer thread.
    void PostMouseEvent(int h, int v, bool button1, bool button2) override;
    // Any thread: the setting says projecting and a cursor device drives the pointer.
    bool IsOnForInput() const {
        return mPublished.Read([](const SState& state) { return state.setting.projecting && state.device != nullptr; });
    }

    // Main thread.
    // Makes the cursor device, not yet published; false (with the error shown) when none can be made.
    bool OpenCursorDevice();
    // A cursor device made and never published: no input thread holds it.
    void DropUnpublishedDevice() { mCursorDevice.reset(); }
    // Publishes the setting with the cursor device, made first when there is none; false (with the error shown)
    // when no cursor device can be made.
    bool Start(const SSetting& setting);
    // Publishes a setting without a device, waits until no input thread uses the old one, then releases the
    // button it may hold and deletes it.
    void Stop();
    // Publishes the setting with the cursor device there is, if any.
    void Publish(const SSetting& setting);
    void LiftPen() { mPenState.store(kPenLifted); }
    void ForgetPenButton() { mMouseDownByPen.store(false); }
    // Moves the pointer while no input thread is at it; nothing without a cursor device.
    void MovePointerTo(int h, int v);
    // The pen's last press, at that pixel, and the fine position inside it.
    bool PressedAt(Point p) const;
    void GetPressPosition(double& h, double& v) const;

private:
    struct SState {
        SSetting setting;
        CCursorDeviceLike* device = nullptr;
    };

    AProjectorHost& mHost;
    CursorDeviceMaker mMakeCursorDevice;
    std::unique_ptr<CCursorDeviceLike> mCursorDevice;
    TPublished<SState> mPublished;

    // What the pen on the board is doing: lifted, drawing a stroke that began off the screen and stays ink,
    // or down on the screen, holding the pointer's button.
    enum EPenState : int { kPenLifted = 0, kPenInking = 1, kPenPointing = 2 };
    // Written by the input threads; the main thread resets them while no device is published.
    std::atomic<EPenState> mPenState{kPenLifted};
    std::atomic<bool> mMouseDownByPen{false};
    std::atomic<UInt32> mPressPoint{0};     // the pen's last press, kept after it lets go
    std::atomic<double> mPressHiResH{0.0};  // the last fine position inside the press point
    std::atomic<double> mPressHiResV{0.0};
    std::atomic<bool> mTouchpadButton1{false};
    std::atomic<bool> mTouchpadButton2{false};
    std::atomic<UInt32> mLastPostedPoint{0};

    ATouchpad mTouchpad;  // last: its timer calls back into the members above
};
