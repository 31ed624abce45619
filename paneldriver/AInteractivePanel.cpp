/*
 * Turns the digitizer's reports into mouse events on the panel's display. The constructor sets up
 * display area, controls, device, reader and timer, and reports failure through IsInitialized.
 * After that the main loop drives it: MyIOHIDCallback reads reports, passes each changed control
 * to ProcessIOHIDElementValue and calls UpdateCursorState once per report. TimerFired plays the
 * double click, and while mClickStep is not zero the pen's reports change the state but post
 * nothing.
 */
#include "AInteractivePanel.h"

#include <algorithm>
#include <iterator>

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
// Indexed by format minus one, so UpdateCursorState checks the range first.
constexpr FullScale kFullScale[] = {{11300.0f, 8600.0f}, {19000.0f, 19000.0f}, {26608.0f, 21280.0f}};

// Format 1 reports its buttons as one code, so at most one of them is down at a time.
constexpr std::uint8_t kFormat1Button1 = 7;
constexpr std::uint8_t kFormat1Button2 = 9;
constexpr std::uint8_t kFormat1Button3 = 17;

// What each cookie sets (outside format 3's buttons): the report format it
// belongs to and one field of the input state.
enum class Field { Button1, Button2, Button3, X, Y, XLow, XHigh, YLow, YHigh, ButtonCode };
struct CookieMeaning {
    std::uint32_t cookie;
    std::int32_t format;
    Field field;
};
// Each cookie appears once, so it names both field and format. Cookies 8 and 9 are listed as
// format 2 coordinates; ProcessIOHIDElementValue handles them before the search once format 3 is
// known.
constexpr CookieMeaning kCookies[] = {
    {5, 2, Field::Button1}, {6, 2, Field::Button2},     {7, 2, Field::Button3}, {8, 2, Field::X},
    {9, 2, Field::Y},       {11, 1, Field::XLow},       {12, 1, Field::XHigh},  {13, 1, Field::YLow},
    {14, 1, Field::YHigh},  {15, 1, Field::ButtonCode}, {18, 3, Field::X},      {19, 3, Field::Y},
};

// Format 1 sends each coordinate as two bytes: the low one keeps the bits
// above it, the high one keeps only the low byte below it.
std::int32_t WithLowByte(std::int32_t value, std::int32_t byte) {
    // For example, 0x1234 with the byte 0x56 becomes 0x1256. The halves arrive as separate events,
    // so the other one must survive.
    return std::int32_t((std::uint32_t(value) & ~0xFFu) | (std::uint32_t(byte) & 0xFF));
}
std::int32_t WithHighByte(std::int32_t value, std::int32_t byte) {
    // The shift binds tighter than the or: 0x1234 with the byte 0x56 becomes 0x5634.
    return std::int32_t((std::uint32_t(value) & 0xFF) | (std::uint32_t(byte) & 0xFF) << 8);
}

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
        // Only AException is held back here; running out of memory still reaches the caller.
        Construct(device);
    } catch (const AException& failure) {
        mErrorMessage = failure.GetMessage();
    }
}

// Each step replaces a failure's text with one that names the step but keeps its code. The display
// comes first, so without one the device is never opened. mInitialized is set last, and any throw
// before that leaves it false.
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
        // The parser's detail goes to the console; the stored message keeps the general text.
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
    // One value for each cookie, at the same index.
    mInputs.mValues.assign(mInputs.mCookies.size(), 0);

    std::vector<HidElement> inputs;
    // The reader decodes input controls only, while mInputs keeps the cookies of all kinds found.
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

// Stores one changed control in mState and posts nothing; UpdateCursorState acts once the whole
// report is in. The format is learned here from the cookies themselves.
void AInteractivePanel::ProcessIOHIDElementValue(const HidElementEvent& event) {
    const std::int32_t v = event.value;
    const bool on = v != 0;
    InputState& s = mState;
    // Once format 3 is seen, cookies 8 to 10 are its buttons and 11 means nothing.
    if (mFormat == 3 && event.cookie >= 8 && event.cookie <= 11) {
        if (event.cookie == 8) s.button1 = on;
        if (event.cookie == 9) s.button2 = on;
        if (event.cookie == 10) s.button3 = on;
        return;
    }
    const CookieMeaning* meaning = std::find_if(std::begin(kCookies), std::end(kCookies),
                                                [&event](const CookieMeaning& m) { return m.cookie == event.cookie; });
    // An unlisted cookie changes neither state nor format.
    if (meaning == std::end(kCookies)) return;
    // The last listed cookie decides the format, and with it the scale used for the next position.
    mFormat = meaning->format;
    switch (meaning->field) {
        case Field::Button1:
            s.button1 = on;
            break;
        case Field::Button2:
            s.button2 = on;
            break;
        case Field::Button3:
            s.button3 = on;
            break;
        case Field::X:
            s.x = v;
            break;
        case Field::Y:
            s.y = v;
            break;
        case Field::XLow:
            s.x = WithLowByte(s.x, v);
            break;
        case Field::XHigh:
            s.x = WithHighByte(s.x, v);
            break;
        case Field::YLow:
            s.y = WithLowByte(s.y, v);
            break;
        case Field::YHigh:
            s.y = WithHighByte(s.y, v);
            break;
        case Field::ButtonCode:
            // All three are set from the one code, so a new button releases the previous one and
            // any other value releases all.
            s.button1 = v == kFormat1Button1;
            s.button2 = v == kFormat1Button2;
            s.button3 = v == kFormat1Button3;
            break;
    }
}

// Maps the pen to the display and posts only when position or one of the first two buttons
// changed. During a double click it returns before touching the last values, so the first report
// afterwards is compared with those from before the click and any difference is posted.
void AInteractivePanel::UpdateCursorState() {
    if (mClickStep != 0 || mFormat == 0) return;
    if (mFormat < 1 || mFormat > 3) {
        ConsoleOutput("## HALT:Unexpected input format value");
        return;
    }
    const FullScale& scale = kFullScale[mFormat - 1];
    // In format 2 an x of 9500 gives 0.5. Through the unsigned cast a negative value becomes a
    // huge one, which MapAxis holds at the far edge.
    const float fx = float(std::uint32_t(mState.x)) / scale.x;
    const float fy = float(std::uint32_t(mState.y)) / scale.y;
    const float px = MapAxis(mDisplayRect.x, mDisplayRect.width, fx);
    const float py = MapAxis(mDisplayRect.y, mDisplayRect.height, fy);

    // Only the change from down to up starts the click. This report posts nothing itself; the
    // timer's steps do.
    if (mDoubleClickMode && !mState.button3 && mLastButton3) {
        StartClick();
    } else if (px != mLastX || py != mLastY || mState.button1 != mLastButton1 || mState.button2 != mLastButton2) {
        mServices.PostMouseEvent(px, py, 2, mState.button1, mState.button2);
    }
    mLastButton1 = mState.button1;
    mLastButton2 = mState.button2;
    mLastButton3 = mState.button3;
    // Recorded on the click path too, because TimerCallBack posts at mLastX and mLastY.
    mLastX = px;
    mLastY = py;
}

// The steps follow at about 0.1, 0.2, 0.3 and 0.4 seconds: press, release, press, release. A
// non-zero step also holds back the pen.
void AInteractivePanel::StartClick() {
    mClickStep = 1;
    mTimer->Start(kClickStepSeconds);
}

// Reads until NoData, so one wake empties the device.
bool AInteractivePanel::MyIOHIDCallback() {
    if (!mDevice || !mReader) return false;
    std::vector<std::uint8_t> report;
    for (;;) {
        switch (mDevice->ReadReport(report)) {
            case HidReadResult::NoData:
                return true;
            case HidReadResult::Gone:
                // DeviceFd now gives -1, which takes the dead descriptor out of the main loop's
                // wait. The panel object stays until the departure event arrives.
                mDevice.reset();
                return false;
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

// Plays one step per tick at the place where the third button was released. The last release
// returns the step to 0, which lets pen reports post again; a tick at step 0 does nothing.
void AInteractivePanel::TimerCallBack() {
    switch (mClickStep) {
        case 1:
            mServices.PostMouseEvent(mLastX, mLastY, 1, true, false);
            mClickStep = 2;
            break;
        case 2:
            mServices.PostMouseEvent(mLastX, mLastY, 1, false, false);
            mClickStep = 3;
            break;
        case 3:
            mServices.PostMouseEvent(mLastX, mLastY, 1, true, false);
            mClickStep = 4;
            break;
        case 4:
            mServices.PostMouseEvent(mLastX, mLastY, 1, false, false);
            mClickStep = 0;
            mTimer->Stop();  // at rest the panel wakes no one
            break;
        default:
            break;
    }
}
