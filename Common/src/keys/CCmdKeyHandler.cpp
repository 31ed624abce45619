/*
 * Works buttons from the keyboard and lays their shortcuts over them. HandleButtonKeys finds a
 * key's row and operates its control; HandleCmdKeyPress does so for an event and then lets
 * HandleCmdKeyDisplay take the labels down. HandleCmdKeyDisplay polls the modifiers, so it has to
 * be called again and again while a hold is timed; it moves between waiting, timing and showing by
 * the hold timer, mShowingKeys and mWaitForRelease. The table keeps bare pointers, so a control's
 * rows must be removed before it is deleted.
 */
#include "CCmdKeyHandler.h"

#include <algorithm>

#include "CCmdDisplayPane.h"
#include "EventPump.h"
#include "LControl.h"
#include "LPeriodical.h"
#include "LView.h"
#include "UFrontProcess.h"

void CCmdKeyHandler::AddCommandKeyButton(LControl* inControl, unsigned char inKey, bool inCommandOnly, int inPopupValue,
                                         int inPlacement, bool inActive) {
    if (inControl == nullptr) {
        return;
    }
    mKeyButtons.push_back(SCmdKeyButton{inControl, inKey, inCommandOnly, inPopupValue, inPlacement, inActive});
}

void CCmdKeyHandler::RemoveCommandKeyButton(LControl* inControl, unsigned char inKey) {
    if (inControl == nullptr) {
        return;
    }
    // One row goes per call: a pair added twice has to be removed twice.
    auto it = std::find_if(mKeyButtons.begin(), mKeyButtons.end(),
                           [&](const SCmdKeyButton& row) { return row.control == inControl && row.key == inKey; });
    if (it != mKeyButtons.end()) {
        mKeyButtons.erase(it);
    }
}

bool CCmdKeyHandler::HandleButtonKeys(bool inCommandDown, UInt16 inKey) {
    // Without Command, Shift and Caps Lock make no difference: 'A' is looked up as 'a', so such a
    // row must be added with the small letter.
    if (!inCommandDown && inKey >= 'A' && inKey <= 'Z') {
        inKey = UInt16(inKey - 'A' + 'a');
    }
    for (const SCmdKeyButton& row : mKeyButtons) {
        // Unusable rows are passed over, so controls can share a key and the first enabled one
        // gets it.
        if (row.key != inKey || (!inCommandDown && row.commandOnly) || !row.active || row.control == nullptr ||
            !row.control->IsEnabled()) {
            continue;
        }
        if (auto* popup = dynamic_cast<LPopupButton*>(row.control)) {
            popup->SetValue(row.popupValue);
        } else {
            row.control->SimulateHotSpotClick(10);
        }
        // Leaving at once matters: if the action adds or removes rows, the loop's iterator is no
        // longer valid.
        return true;
    }
    return false;
}

bool CCmdKeyHandler::HandleCmdKeyPress(const EventRecord& inEvent, bool inActive) {
    if (!HandleButtonKeys((inEvent.modifiers & cmdKey) != 0, UInt16(inEvent.message & charCodeMask))) {
        return false;
    }
    HandleCmdKeyDisplay(true, inActive);
    return true;
}

UInt32 CCmdKeyHandler::TicksUntilKeysDue() const {
    if (mShowingKeys || !mHoldTimer.IsRunning()) return LPeriodical::kNoDeadline;
    // After 45 ticks of the hold this gives 15; past 60 it gives 0.
    const SInt32 left = kShowAfterTicks - mHoldTimer.GetElapsedTicks();
    return left > 0 ? UInt32(left) : 0;
}

void CCmdKeyHandler::HandleCmdKeyDisplay(bool inKeyHandled, bool inActive) {
    // A shortcut used before the labels are up leaves the hold timer as it is.
    if (!mShowingKeys && inKeyHandled) {
        return;
    }
    const UInt32 modifiers = GetCurrentKeyModifiers();
    // The btnState bit is set while the mouse button is up, so a hold means Command down without a
    // mouse press.
    const bool held = (modifiers & cmdKey) != 0 && (modifiers & btnState) != 0;
    // After the labels have gone, Command must be seen released before a new hold counts;
    // otherwise they would come back under a key still held.
    if (mWaitForRelease) {
        if (held) {
            return;
        }
        mWaitForRelease = false;
    }
    bool reset = false, start = false, show = false, remove = false;
    if (held) {
        if (!mHoldTimer.IsRunning()) {
            reset = start = true;
        } else {
            if (mHoldTimer.GetElapsedTicks() >= kShowAfterTicks && !mShowingKeys && inActive) {
                show = UFrontProcess::IsFront();
            }
        }
    } else if (mHoldTimer.IsRunning()) {
        reset = true;
    }
    // Labels go when the hold ends, when the window is no longer active, or when a shortcut was
    // used.
    if (!show && mShowingKeys && (!(inActive && held) || inKeyHandled)) {
        remove = true;
    }
    if (reset) {
        mHoldTimer.Reset();
    }
    if (start) {
        mHoldTimer.Start();
    }
    if (show) {
        ShowKeys();
    } else if (remove) {
        RemoveKeys();
    }
}

void CCmdKeyHandler::ShowKeys() {
    for (const SCmdKeyButton& row : mKeyButtons) {
        if (dynamic_cast<LPopupButton*>(row.control) != nullptr || !row.commandOnly || !row.control->IsVisible()) {
            continue;
        }
        // The label goes into the outermost view rather than beside the button, and MakePaneInfo
        // computes its place relative to that same view.
        LView* top = row.control->GetSuperView();
        while (top != nullptr && top->GetSuperView() != nullptr) {
            top = top->GetSuperView();
        }
        if (top == nullptr) {
            continue;
        }
        auto* label = new CCmdDisplayPane(top, row.control, row.key, row.placement);
        label->FinishCreate();
        label->Refresh();
        mKeyOverlays.push_back(label);
    }
    mShowingKeys = true;
}

void CCmdKeyHandler::HideKeys() {
    // Without this test a call with no labels up would set mWaitForRelease and so cancel a hold
    // still being timed.
    if (mShowingKeys) RemoveKeys();
}

void CCmdKeyHandler::RemoveKeys() {
    // The view under the labels is drawn again whole: controls drawn in one piece (the tabs) come back
    // blank when only the labels' rectangles are redrawn.
    std::vector<LView*> uncovered;
    // The super view is noted before the label is deleted, as it can't be asked for afterwards;
    // each view is listed once.
    for (LPane* label : mKeyOverlays) {
        if (LView* super = label->GetSuperView();
            std::find(uncovered.begin(), uncovered.end(), super) == uncovered.end()) {
            uncovered.push_back(super);
        }
        delete label;
    }
    for (LView* view : uncovered) {
        if (view != nullptr) view->Refresh();
    }
    mKeyOverlays.clear();
    mShowingKeys = false;
    mWaitForRelease = true;
}
