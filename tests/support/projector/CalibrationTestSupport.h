// What the calibration tests share: the stand-in user that follows the
// calibration windows as they come and go, pen samples as a board reports
// them, and the screen being calibrated.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "AppTestSupport.h"
#include "CPenPosition.h"
#include "CPolynomialOrQuadraticMapper.h"
#include "CSimpleCalibrationDialog.h"
#include "CWhiteboard.h"
#include "DialogUserTestSupport.h"
#include "DisplayList.h"
#include "LApplication.h"
#include "LStr255.h"
#include "MyRegisterClasses.h"
#include "PageMessages.h"
#include "TempFolder.h"
#include "Ticks.h"
#include "UReanimator.h"
#include "URegistrar.h"

namespace CalibrationTest {

using namespace DialogUser;

// A dialog class whose windows are recorded while they live, so that a user
// who follows several dialogs in turn never acts on one that has gone.
template <class T>
class TTracked : public T {
public:
    using T::T;
    ~TTracked() override {
        if (sOpenDialog == this) sOpenDialog = nullptr;
    }
};

template <class T>
void TrackDialogs() {
    URegistrar::RegisterClass(T::class_ID, [](LStream* stream) {
        auto* dialog = new TTracked<T>(stream);
        sOpenDialog = dialog;
        SReanimated made;
        made.pane = dialog;
        made.commander = dialog;
        return made;
    });
}

template <class T>
bool Showing(LWindow& window) {
    return dynamic_cast<T*>(&window) != nullptr;
}

inline std::string TextOf(LWindow& window, const char (&id)[5]) {
    LPane* pane = window.FindPaneByID(FourCC(id));
    if (pane == nullptr) return {};
    Str255 text;
    pane->GetDescriptor(text);
    return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

// The simple calibration asks for the point at inIndex, its last batch refused or not, and takes a touch: it
// ignores touches for its guard time after it shows a point, on the program's clock.
inline std::function<bool(LWindow&)> AsksForPoint(int inIndex, bool inRefused = false) {
    return [inIndex, inRefused, shownAt = std::optional<UInt32>()](LWindow& w) mutable {
        auto* dialog = dynamic_cast<CSimpleCalibrationDialog*>(&w);
        if (dialog == nullptr || !dialog->IsCollecting() || dialog->GetPointIndex() != inIndex ||
            (dialog->GetRefusal() != CSimpleCalibrationDialog::ERefusal::kNotRefused) != inRefused)
            return false;
        if (!shownAt) shownAt = TickCount();
        return TickCount() - *shownAt > CSimpleCalibrationDialog::kGuardTicks;
    };
}

// A touch as the board manager passes it on: pen down, then up at the same place.
inline void Touch(CWhiteboard& whiteboard, SInt32 x, SInt32 y) {
    for (bool down : {true, false}) {
        CPenPosition sample;
        sample.mX = x;
        sample.mY = y;
        sample.mPenDown = down;
        whiteboard.TakePenSample(sample);
    }
}

// A display of 1024 by 768 to calibrate, on a fake clock, with the board
// manager whose samples the calibration hears and the mapper it fills.
class CalibrationOnDisplay : public ::testing::Test {
public:
    static constexpr SInt16 kW = 1024, kH = 768;

protected:
    CalibrationOnDisplay() : whiteboard(folder.Path().string()) {
        AppTest::Qt();
        MyRegisterClasses();
        UViewResources::SetFolder("");
        screen = displays.AddDisplay(Rect{0, 0, kH, kW}, true);
        sOpenDialog = nullptr;
    }
    ~CalibrationOnDisplay() override { sOpenDialog = nullptr; }

    // The user takes the steps while the dialog's HandleDialog runs.
    template <class Dialog>
    bool Run(std::vector<Step> steps, const SCalibrationServices& services) {
        User user(std::move(steps));
        const bool result = Dialog::HandleDialog(&app, screen, mapper, services);
        timedOut = user.timedOut;
        stepsTaken = user.StepsTaken();
        return result;
    }

    FakeClock clock{1000};
    TempFolder folder;
    LApplication app;
    FakeDisplayList displays;
    GDHandle screen = nullptr;
    CWhiteboard whiteboard;
    CPolynomialOrQuadraticMapper mapper;
    bool timedOut = false;
    std::size_t stepsTaken = 0;
};

}  // namespace CalibrationTest
