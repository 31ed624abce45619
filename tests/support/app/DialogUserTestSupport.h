// A stand-in user for modal dialogs: the dialog class under test records the
// dialog it makes, and the user acts from inside the dialog loop, one step a
// pass once the step's condition holds; a dialog that outlasts the time is
// cancelled (or confirmed, when it has no Cancel button).
#pragma once

#include <chrono>
#include <functional>
#include <vector>

#include "CObjectColumn.h"
#include "LControl.h"
#include "LPeriodical.h"
#include "LWindow.h"
#include "UReanimator.h"
#include "URegistrar.h"

namespace DialogUser {

inline LWindow* sOpenDialog = nullptr;

// Registers the dialog class T so that the dialog it makes is recorded in sOpenDialog.
template <class T>
void RecordDialogs() {
    URegistrar::RegisterClass(T::class_ID, [](LStream* stream) {
        T* dialog = new T(stream);
        sOpenDialog = dialog;
        SReanimated made;
        made.pane = dialog;
        made.commander = dialog;
        return made;
    });
}

inline void Press(LWindow& inDialog, const char (&inButton)[5]) {
    dynamic_cast<LControl*>(inDialog.FindPaneByID(FourCC(inButton)))->SimulateHotSpotClick(1, 0);
}

inline bool Always(LWindow&) { return true; }

inline CObjectColumn& ListOf(LWindow& inDialog, const char (&inID)[5] = "Prts") {
    return *dynamic_cast<CObjectColumn*>(inDialog.FindPaneByID(FourCC(inID)));
}

inline bool Enabled(LWindow& inDialog, const char (&inID)[5]) {
    return inDialog.FindPaneByID(FourCC(inID))->IsEnabled();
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
    // One act at the first pass.
    explicit User(std::function<void(LWindow&)> inAct) : User(std::vector<Step>{{Always, std::move(inAct)}}) {}

    void SpendTime(const EventRecord&) override {
        if (sOpenDialog == nullptr) return;
        if (std::chrono::steady_clock::now() > mDeadline) {
            timedOut = true;
            Press(*sOpenDialog, sOpenDialog->FindPaneByID(FourCC("cncl")) != nullptr ? "cncl" : "okok");
            return;
        }
        if (mNext < mSteps.size() && mSteps[mNext].ready(*sOpenDialog)) mSteps[mNext++].act(*sOpenDialog);
    }
    std::size_t StepsTaken() const { return mNext; }
    bool timedOut = false;

private:
    std::vector<Step> mSteps;
    std::size_t mNext = 0;
    std::chrono::steady_clock::time_point mDeadline;
};

}  // namespace DialogUser
