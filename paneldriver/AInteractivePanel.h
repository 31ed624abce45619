// The connected pen panel: reads its digitizer's HID reports, decodes them in
// whichever of the three report formats the panel speaks, maps the pen onto
// the panel's own display and posts mouse events there. Releasing the pen's
// third button plays a double click of the first button, one step every
// 0.1 second.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "APanelServices.h"
#include "HidElements.h"

struct InputState {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool button1 = false;
    bool button2 = false;
    bool button3 = false;
};

struct PanelInputs {
    std::vector<std::uint32_t> mCookies;  // the digitizer's controls, in element order
    std::vector<std::uint32_t> mValues;
};

class AInteractivePanel {
public:
    static constexpr double kClickStepSeconds = 0.1;

    // Never throws the daemon's own failures: a panel that could not be set up
    // stays not initialised and keeps the failure's text.
    AInteractivePanel(APanelServices& services, const HidDeviceIdentity& device, std::uint32_t displayID);
    AInteractivePanel(const AInteractivePanel&) = delete;
    AInteractivePanel& operator=(const AInteractivePanel&) = delete;

    bool IsInitialized() const { return mInitialized; }
    std::string GetErrorMessage() const { return mErrorMessage; }

    void CalibrateToDisplay();
    void ProcessIOHIDElementValue(const HidElementEvent& event);
    void UpdateCursorState();
    // Reads every report waiting on the device; false once the device is gone.
    bool MyIOHIDCallback();
    void TimerCallBack();

    // The descriptors the daemon waits on; -1 when there is none.
    int DeviceFd() const { return mDevice ? mDevice->Fd() : -1; }
    int TimerFd() const { return mTimer ? mTimer->Fd() : -1; }
    void TimerFired();

    const InputState& State() const { return mState; }
    std::int32_t Format() const { return mFormat; }
    const PanelInputs& Inputs() const { return mInputs; }

private:
    void Construct(const HidDeviceIdentity& device);
    void StartClick();

    APanelServices& mServices;
    std::uint32_t mDisplayID;
    APanelRect mDisplayRect;
    float mLastX = 0, mLastY = 0;
    bool mLastButton1 = false, mLastButton2 = false, mLastButton3 = false;
    std::uint8_t mClickStep = 0;
    std::unique_ptr<APanelTimer> mTimer;
    PanelInputs mInputs;
    InputState mState;
    std::int32_t mFormat = 0;
    bool mInitialized = false;
    std::string mErrorMessage;
    std::unique_ptr<HidInputDevice> mDevice;
    std::optional<HidElementReader> mReader;
    bool mDoubleClickMode = true;
};

namespace PanelCookies {
// The leaf controls of the generic desktop, button and digitizer pages, in
// element order: the ones a panel listens to.
std::vector<HidElement> FindPanelCookies(const std::vector<HidElement>& elements);
}  // namespace PanelCookies
