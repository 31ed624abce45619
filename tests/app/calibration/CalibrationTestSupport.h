// What the calibration tests share: the stand-in user that follows the
// calibration windows as they come and go, pen samples as a board reports
// them, and the screen being calibrated.
#pragma once

#include <string>

#include "../../support/DialogUserTestSupport.h"
#include "CPenPosition.h"
#include "CWhiteboard.h"
#include "LStr255.h"
#include "PageMessages.h"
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

// A touch as the board manager passes it on: pen down, then up at the same place.
inline void Touch(CWhiteboard& whiteboard, SInt32 x, SInt32 y) {
    for (bool down : {true, false}) {
        CPenPosition sample;
        sample.mX = x;
        sample.mY = y;
        sample.mPenDown = down;
        whiteboard.ListenToMessage(msg_PenPosition, &sample);
    }
}

}  // namespace CalibrationTest
