#include "AInteractivePanel.h"

#include "AException.h"
#include "ConsoleOutput.h"

namespace {

constexpr std::uint16_t kGenericDesktopPage = 1;
constexpr std::uint16_t kButtonPage = 9;
constexpr std::uint16_t kDigitizerPage = 13;

// Digitizer units of full scale, by report format (1 to 3).
struct FullScale {
    float x, y;
};
constexpr FullScale kFullScale[] = {{11300.0f, 8600.0f}, {19000.0f, 19000.0f}, {26608.0f, 21280.0f}};

constexpr std::uint8_t kFormat1Button1 = 7;
constexpr std::uint8_t kFormat1Button2 = 9;
constexpr std::uint8_t kFormat1Button3 = 17;

// Position on one axis; the far edge itself belongs to the next screen.
float MapAxis(float origin, float extent, float fraction) {
    const float position = origin + extent * fraction;
    return position >= origin + extent ? origin + extent - 1.0f : position;
}

}  // namespace

std::vector<HidElement> PanelCookies::FindPanelCookies(const std::vector<HidElement>& elements) {
    std::vector<HidElement> found;
    for (const HidElement& element : elements) {
        const bool panelPage = element.usagePage == kGenericDesktopPage || element.usagePage == kButtonPage ||
                               element.usagePage == kDigitizerPage;
        if (element.IsLeaf() && panelPage) found.push_back(element);
    }
    return found;
}

AInteractivePanel::AInteractivePanel(APanelServices& services, const HidDeviceIdentity& device, std::uint32_t displayID)
    : mServices(services), mDisplayID(displayID) {
    try {
        Construct(device);
    } catch (const AException& failure) {
        mErrorMessage = failure.GetMessage();
    }
}

void AInteractivePanel::Construct(const HidDeviceIdentity& device) {
    CalibrateToDisplay();

    std::vector<std::uint8_t> descriptor;
    try {
        descriptor = mServices.DeviceDescriptor(device);
    } catch (const AOsException& failure) {
        throw AOsException(failure.GetCode(), "Error getting device properties");
    }
    HidDescriptorParse parse = HidElements::ParseReportDescriptor(descriptor.data(), descriptor.size());
    if (!parse.error.empty()) {
        ConsoleOutput("report descriptor: %s\n", parse.error.c_str());
        throw AOsException(kIOReturnError, "Error getting device properties");
    }
    const std::vector<HidElement> controls = PanelCookies::FindPanelCookies(parse.elements);
    for (const HidElement& control : controls) mInputs.mCookies.push_back(control.cookie);

    try {
        mDevice = mServices.OpenDevice(device);
    } catch (const AOsException& failure) {
        throw AOsException(failure.GetCode(), "Error opening HID device interface");
    }
    if (!mDevice) throw AApplicationException("Cannot create HID device interface");
    mInputs.mValues.assign(mInputs.mCookies.size(), 0);

    std::vector<HidElement> inputs;
    for (const HidElement& control : controls)
        if (control.kind == HidElementKind::Input) inputs.push_back(control);
    mReader.emplace(std::move(inputs), parse.usesReportIDs);

    mTimer = mServices.MakeTimer();
    if (!mTimer) throw AApplicationException("Can't create timer");
    mInitialized = true;
}

void AInteractivePanel::CalibrateToDisplay() {
    try {
        mDisplayRect = mServices.DisplayBounds(mDisplayID);
    } catch (const AOsException& failure) {
        throw AOsException(failure.GetCode(), "Can't get display info");
    }
}

void AInteractivePanel::ProcessIOHIDElementValue(const HidElementEvent& event) {
    const std::int32_t v = event.value;
    const bool on = v != 0;
    const bool inFormat3 = mFormat == 3;
    InputState& s = mState;
    switch (event.cookie) {
        case 5: mFormat = 2; s.button1 = on; break;
        case 6: mFormat = 2; s.button2 = on; break;
        case 7: mFormat = 2; s.button3 = on; break;
        case 8:
            if (inFormat3) s.button1 = on;
            else { mFormat = 2; s.x = v; }
            break;
        case 9:
            if (inFormat3) s.button2 = on;
            else { mFormat = 2; s.y = v; }
            break;
        case 10:
            if (inFormat3) s.button3 = on;
            break;
        case 11:
            if (!inFormat3) { mFormat = 1; s.x = std::int32_t((std::uint32_t(s.x) & ~0xFFu) | (std::uint32_t(v) & 0xFF)); }
            break;
        case 12: mFormat = 1; s.x = std::int32_t((std::uint32_t(s.x) & 0xFF) + 256 * (std::uint32_t(v) & 0xFF)); break;
        case 13: mFormat = 1; s.y = std::int32_t((std::uint32_t(s.y) & ~0xFFu) | (std::uint32_t(v) & 0xFF)); break;
        case 14: mFormat = 1; s.y = std::int32_t((std::uint32_t(s.y) & 0xFF) + 256 * (std::uint32_t(v) & 0xFF)); break;
        case 15:
            mFormat = 1;
            s.button1 = v == kFormat1Button1;
            s.button2 = v == kFormat1Button2;
            s.button3 = v == kFormat1Button3;
            break;
        case 18: mFormat = 3; s.x = v; break;
        case 19: mFormat = 3; s.y = v; break;
        default: break;
    }
}

void AInteractivePanel::UpdateCursorState() {
    if (mClickStep != 0 || mFormat == 0) return;
    if (mFormat < 1 || mFormat > 3) {
        ConsoleOutput("## HALT:Unexpected input format value");
        return;
    }
    const FullScale& scale = kFullScale[mFormat - 1];
    const float fx = float(std::uint32_t(mState.x)) / scale.x;
    const float fy = float(std::uint32_t(mState.y)) / scale.y;
    const float px = MapAxis(mDisplayRect.x, mDisplayRect.width, fx);
    const float py = MapAxis(mDisplayRect.y, mDisplayRect.height, fy);

    if (mDoubleClickMode && !mState.button3 && mLastButton3) {
        StartClick();
    } else if (px != mLastX || py != mLastY || mState.button1 != mLastButton1 || mState.button2 != mLastButton2) {
        mServices.PostMouseEvent(px, py, 2, mState.button1, mState.button2);
    }
    mLastButton1 = mState.button1;
    mLastButton2 = mState.button2;
    mLastButton3 = mState.button3;
    mLastX = px;
    mLastY = py;
}

void AInteractivePanel::StartClick() {
    mClickStep = 1;
    mTimer->Start(kClickStepSeconds);
}

bool AInteractivePanel::MyIOHIDCallback() {
    if (!mDevice || !mReader) return false;
    std::vector<std::uint8_t> report;
    for (;;) {
        switch (mDevice->ReadReport(report)) {
            case HidReadResult::NoData: return true;
            case HidReadResult::Gone: mDevice.reset(); return false;
            case HidReadResult::Report:
                // One update per report, so that a press and release read in
                // one wake both reach the pointer.
                for (const HidElementEvent& event : mReader->Changes(report.data(), report.size()))
                    ProcessIOHIDElementValue(event);
                UpdateCursorState();
                break;
        }
    }
}

void AInteractivePanel::TimerFired() {
    mTimer->Acknowledge();
    TimerCallBack();
}

void AInteractivePanel::TimerCallBack() {
    switch (mClickStep) {
        case 1: mServices.PostMouseEvent(mLastX, mLastY, 1, true, false); mClickStep = 2; break;
        case 2: mServices.PostMouseEvent(mLastX, mLastY, 1, false, false); mClickStep = 3; break;
        case 3: mServices.PostMouseEvent(mLastX, mLastY, 1, true, false); mClickStep = 4; break;
        case 4:
            mServices.PostMouseEvent(mLastX, mLastY, 1, false, false);
            mClickStep = 0;
            mTimer->Stop();  // at rest the panel wakes no one
            break;
        default: break;
    }
}
