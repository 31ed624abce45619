#include "CProjectorInput.h"

#include <algorithm>
#include <cmath>

#include "Diagnostics.h"
#include "LException.h"
#include "QuickDraw.h"
#include "Ticks.h"

namespace {

UInt32 Pack(Point p) { return (UInt32(UInt16(p.v)) << 16) | UInt16(p.h); }
Point Unpack(UInt32 packed) { return Point{SInt16(UInt16(packed >> 16)), SInt16(UInt16(packed & 0xFFFF))}; }

// A mapped coordinate as a whole pixel: 0.5 added and truncated toward zero, kept inside 16 bits.
SInt16 ToPixel(double value) { return SInt16(std::trunc(std::clamp(value + 0.5, -32768.0, 32767.0))); }

}  // namespace

CProjectorInput::CProjectorInput(AProjectorHost& host, bool runTouchpadTimer)
    : mHost(host),
      mMakeCursorDevice([] { return std::make_unique<CCursorDeviceLike>(); }),
      mTouchpad(runTouchpadTimer) {
    mTouchpad.SetMouseInterface(this);
}

CProjectorInput::~CProjectorInput() {
    mTouchpad.SetMouseInterface(nullptr);
    Stop();
}

// ---- input threads

bool CProjectorInput::Pen_Interrupt(const CPenPosition& sample) {
    return mPublished.Read([&](const SState& state) {
        const SSetting& input = state.setting;
        if (!input.projecting || state.device == nullptr) return false;
        const CProjectorMapperBase& mapper = input.mapper.Chosen();
        // Only a finished fit moves the pointer.
        if (!mapper.mValid || !mapper.mFinalized) return false;
        double x = sample.mX;
        double y = sample.mY;
        mapper.ConvertToScreenCoords(x, y);
        const bool finite = std::isfinite(x) && std::isfinite(y);
        Point p{0, 0};
        if (finite) p = Point{ToPixel(y), ToPixel(x)};
        const bool inside = finite && PtInRect(p, &input.screen);

        switch (mPenState.load()) {
            case kPenLifted:
                if (!inside && input.strokesOutsideStayInk) {
                    mPenState.store(kPenInking);
                    return false;
                }
                break;
            case kPenInking:
                if (!sample.mPenDown) mPenState.store(kPenLifted);
                return !input.strokesOutsideStayInk;
            default:
                break;
        }
        if (sample.mPenDown) {
            if (!inside) return true;
            const bool press = !mMouseDownByPen.load();
            // Where the move goes, until the window system answers the press with where it has the pointer.
            if (press) mPressPoint.store(Pack(p));
            if (press || Unpack(mPressPoint.load()) == p) {
                mPressHiResH.store(x);
                mPressHiResV.store(y);
            }
            // Set before the press is posted: the board view that takes the press asks for it at once.
            mMouseDownByPen.store(true);
            if (press) {
                mPressPoint.store(Pack(state.device->DoMoveToAndMouseDown(p.h, p.v)));
            } else {
                state.device->DoMoveTo(p.h, p.v);
                state.device->DoMouseUpDown(true);
            }
            mPenState.store(kPenPointing);
            return true;
        }
        if (!finite) {
            // Nowhere to go: the button the pen holds is let go where the pointer is.
            state.device->DoMouseUpDown(false);
            mMouseDownByPen.store(false);
            mPenState.store(kPenLifted);
            return true;
        }
        if (!inside) {
            const SInt32 pinned = PinRect(&input.screen, p);
            p = Point{SInt16(pinned >> 16), SInt16(pinned & 0xFFFF)};
        }
        state.device->DoMoveTo(p.h, p.v);
        mMouseDownByPen.store(false);
        state.device->DoMouseUpDown(false);
        mPenState.store(kPenLifted);
        return true;
    });
}

void CProjectorInput::TouchPad_Interrupt(int dx, int dy, bool button1, bool button2) {
    mPublished.Read([&](const SState& state) {
        const SSetting& input = state.setting;
        if (!input.projecting || state.device == nullptr) return;
        const UInt32 ticks = TickCount();
        Point p = state.device->GetGlobalMouse();
        const bool tapAllowed = !button1 && !button2 && !mTouchpadButton1.load() && !mTouchpadButton2.load();
        mTouchpad.HandleTouchpadInput(dx, dy, ticks, tapAllowed, p);
        const SInt32 pinned = PinRect(&input.screen, p);
        p = Point{SInt16(pinned >> 16), SInt16(pinned & 0xFFFF)};
        if (Pack(p) == mLastPostedPoint.load() && button1 == mTouchpadButton1.load() &&
            button2 == mTouchpadButton2.load())
            return;
        mTouchpadButton1.store(button1);
        mTouchpadButton2.store(button2);
        state.device->DoMoveToWithMouseButtons(p.h, p.v, button1, button2);
        mLastPostedPoint.store(Pack(p));
    });
}

void CProjectorInput::PostMouseEvent(int h, int v, bool button1, bool button2) {
    mPublished.Read([&](const SState& state) {
        if (state.device == nullptr) return;
        state.device->DoMoveToWithMouseButtons(h, v, button1, button2);
        mLastPostedPoint.store(Pack(Point{SInt16(v), SInt16(h)}));
    });
}

// ---- the main thread

void CProjectorInput::Publish(const SSetting& setting) { mPublished.Publish(SState{setting, mCursorDevice.get()}); }

bool CProjectorInput::OpenCursorDevice() {
    try {
        mCursorDevice = mMakeCursorDevice();
    } catch (const LException& error) {
        // The system's reason names services and devices a presenter cannot act on: it goes to the log, and the
        // presenter hears what can be done.
        if (!error.GetMessage().empty()) LogDiagnostic("Projector: no way to move the pointer: " + error.GetMessage());
        mCursorDevice.reset();
    }
    if (mCursorDevice == nullptr) {
        mHost.ShowError(kNoPointerAdvice);
        return false;
    }
    return true;
}

bool CProjectorInput::Start(const SSetting& setting) {
    if (mCursorDevice == nullptr && !OpenCursorDevice()) return false;
    mPenState.store(kPenLifted);
    mMouseDownByPen.store(false);
    Publish(setting);
    return true;
}

void CProjectorInput::Stop() {
    if (mCursorDevice == nullptr) return;
    mPublished.Publish(SState{});
    mPublished.WaitForReaders();
    mCursorDevice->DoMouseUpDown(false);
    mCursorDevice.reset();
}

void CProjectorInput::MovePointerTo(int h, int v) {
    if (mCursorDevice != nullptr) mCursorDevice->DoMoveTo(h, v);
}

// The board view takes a press when the main thread gets to it, and on a busy machine the pen may have moved on
// and let go by then: the press keeps its fine position until the pen presses again, whether the pen still holds
// the button or not. Another press at that pixel gets a position inside the same pixel.
bool CProjectorInput::PressedAt(Point p) const { return Unpack(mPressPoint.load()) == p; }

void CProjectorInput::GetPressPosition(double& h, double& v) const {
    h = mPressHiResH.load();
    v = mPressHiResV.load();
}
