/*
 * Gives the preference panels their shared helpers for reaching controls by pane ID, and the
 * number field they read values from. A pane missing from the layout raises an exception instead
 * of being skipped, so panel code uses the results without testing them.
 */
#include "CCorvanePrefView.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <utility>

#include "AlertIDs.h"
#include "AlertSink.h"
#include "CErr.h"
#include "LControl.h"
#include "LException.h"
#include "LStr255.h"

void CCorvanePrefView::WarnRange(const std::string& inLowest, const std::string& inHighest) {
    CErr::ForceUserInteraction();
    // The strings must be set before the alert opens, since it puts them in place of ^0 and ^1.
    ParamText(LStr255(inLowest), LStr255(inHighest), nullptr, nullptr);
    NoteAlert(ALRT_OutOfRange);
}

LControl& CCorvanePrefView::ControlOf(PaneIDT inID) { return PaneAs<LControl>(inID); }

void CCorvanePrefView::SetShown(PaneIDT inID, bool inShown) {
    LPane& pane = PaneOf(inID);
    if (inShown) {
        pane.Show();
    } else {
        pane.Hide();
    }
}

void CCorvanePrefView::SetRadioOn(std::initializer_list<PaneIDT> inRadios, PaneIDT inOn) {
    // The button turned on first, so that its group never sees none on while one is wanted.
    for (PaneIDT id : inRadios) {
        if (id == inOn) ControlOf(id).SetValue(1);
    }
    for (PaneIDT id : inRadios) {
        if (id != inOn) ControlOf(id).SetValue(0);
    }
}

PaneIDT CCorvanePrefView::RadioOn(std::initializer_list<PaneIDT> inRadios) {
    for (PaneIDT id : inRadios) {
        if (IsChecked(id)) return id;
    }
    return 0;
}

void CCorvanePrefView::SetEnabled(PaneIDT inID, bool inEnabled) {
    LPane& pane = PaneOf(inID);
    if (inEnabled) {
        pane.Enable();
    } else {
        pane.Disable();
    }
}

void CCorvanePrefView::SetChecked(PaneIDT inID, bool inOn) { ControlOf(inID).SetValue(inOn ? 1 : 0); }

bool CCorvanePrefView::IsChecked(PaneIDT inID) { return ControlOf(inID).GetValue() != 0; }

CPrefNumberField::CPrefNumberField(LStream* inStream) : LEditText(inStream) {
    // The filter lets a minus through at any position, so GetValue has to cope with text such as
    // "12-5".
    SetKeyFilter([](UInt8 ch) { return (ch >= '0' && ch <= '9') || ch == '-'; });
}

SInt32 CPrefNumberField::GetValue() const {
    const std::string& text = GetText();
    // strtoll never clears errno, so an ERANGE left by an earlier call would make a good number
    // look too long.
    errno = 0;
    char* end = nullptr;
    // Parsing stops at the first character that does not fit: "12-5" gives 12, while an empty
    // field or a lone minus leaves end at the start and gives 0.
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (end == text.c_str()) return 0;
    // A number too long for the setting is pinned, so that the range check still refuses it.
    if (errno == ERANGE || value > INT32_MAX) return value < 0 ? INT32_MIN : INT32_MAX;
    // Typing -3000000000 fits a long long but not 32 bits, so it ends here as INT32_MIN.
    if (value < INT32_MIN) return INT32_MIN;
    return SInt32(value);
}

void CPrefNumberField::SetValue(SInt32 inValue) { SetDescriptor(LStr255(std::to_string(inValue))); }
