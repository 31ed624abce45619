// The board dialogs from the program's own view resources, with a stand-in
// user who acts from inside the dialog loop: each step waits for its
// condition, then acts; a dialog that outlasts the time is cancelled.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "../../support/AppTestSupport.h"
#include "CObjectColumn.h"
#include "LApplication.h"
#include "LControl.h"
#include "LMoreControls.h"
#include "LPeriodical.h"
#include "LWindow.h"
#include "MyRegisterClasses.h"
#include "UReanimator.h"
#include "URegistrar.h"

namespace BoardDialogTest {

inline QApplication& DialogQt() { return AppTest::Qt(); }

inline LWindow* sOpenDialog = nullptr;

// Registers the program's classes, the dialog class T recording the dialog it makes.
template <class T>
void RegisterRecording() {
    MyRegisterClasses();
    URegistrar::RegisterClass(T::class_ID, [](LStream* stream) {
        T* dialog = new T(stream);
        sOpenDialog = dialog;
        SReanimated made;
        made.pane = dialog;
        made.commander = dialog;
        return made;
    });
    UViewResources::SetFolder("");
}

struct Step {
    std::function<bool(LWindow&)> ready;
    std::function<void(LWindow&)> act;
};

class User : public LPeriodical {
public:
    explicit User(std::vector<Step> inSteps, std::chrono::seconds inLimit = std::chrono::seconds(20))
        : mSteps(std::move(inSteps)), mDeadline(std::chrono::steady_clock::now() + inLimit) {
        StartRepeating();
    }
    void SpendTime(const EventRecord&) override {
        if (sOpenDialog == nullptr) return;
        if (std::chrono::steady_clock::now() > mDeadline) {
            timedOut = true;
            Press(*sOpenDialog, sOpenDialog->FindPaneByID(FourCC("cncl")) != nullptr ? "cncl" : "okok");
            return;
        }
        if (mNext < mSteps.size() && mSteps[mNext].ready(*sOpenDialog)) mSteps[mNext++].act(*sOpenDialog);
    }
    static void Press(LWindow& inDialog, const char (&inButton)[5]) {
        dynamic_cast<LControl*>(inDialog.FindPaneByID(FourCC(inButton)))->SimulateHotSpotClick(1, 0);
    }
    std::size_t StepsTaken() const { return mNext; }
    bool timedOut = false;

private:
    std::vector<Step> mSteps;
    std::size_t mNext = 0;
    std::chrono::steady_clock::time_point mDeadline;
};

inline bool Always(LWindow&) { return true; }

inline CObjectColumn& ListOf(LWindow& inDialog, const char (&inID)[5] = "Prts") {
    return *dynamic_cast<CObjectColumn*>(inDialog.FindPaneByID(FourCC(inID)));
}

inline bool Enabled(LWindow& inDialog, const char (&inID)[5]) {
    return inDialog.FindPaneByID(FourCC(inID))->IsEnabled();
}

}  // namespace BoardDialogTest
