/*
 * Screens key events against a list of upper-cased characters before the base menu bar looks up
 * their command, working on a copy so that the caller's event keeps its Shift bit.
 */
#include "CMenuBar.h"

#include <algorithm>

namespace {

char Upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

}  // namespace

CMenuBar::CMenuBar(ResIDT inMenuBarID) : LMenuBar(inMenuBarID) {}

void CMenuBar::SetShiftRequired(char inChar) { mShiftRequired.push_back(Upper(inChar)); }

bool CMenuBar::FilterShiftRequired(EventRecord& ioEvent) const {
    const char c = Upper(char(ioEvent.message & charCodeMask));
    if (std::find(mShiftRequired.begin(), mShiftRequired.end(), c) == mShiftRequired.end()) return true;
    if ((ioEvent.modifiers & shiftKey) == 0) return false;
    ioEvent.modifiers = EventModifiers(ioEvent.modifiers & ~shiftKey);
    return true;
}

CommandT CMenuBar::FindKeyCommand(const EventRecord& inKeyEvent, long& outMenuChoice) const {
    // Cleared first, because a refused key returns before the base class is asked.
    outMenuChoice = 0;
    EventRecord filtered = inKeyEvent;
    if (!FilterShiftRequired(filtered)) return cmd_Nothing;
    return LMenuBar::FindKeyCommand(filtered, outMenuChoice);
}
