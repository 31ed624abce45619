/*
 * Remembers the last cursor id handed to the backend and returns early when the same id is asked
 * for again.
 */
#include "CCursorUtil.h"

#include <cstdlib>

#include "SystemCursors.h"
#include "UCursorBackend.h"

SInt16 CCursorUtil::sLastCursor = 0;
bool CCursorUtil::sHaveLastCursor = false;

void CCursorUtil::SetTheCursor(short inID) {
    if (sHaveLastCursor && inID == sLastCursor) {
        return;
    }
    UCursorBackend::SetCursorByID(inID);
    sLastCursor = inID;
    sHaveLastCursor = true;
}

// Both 128 and -128 become -128, the form SetTheCursor takes for colour cursors.
void CCursorUtil::SetTheColorCursor(short inID) { SetTheCursor(short(-std::abs(inID))); }

void CCursorUtil::InitCursor() {
    // Without this, a remembered 0 would make the call below return early.
    sHaveLastCursor = false;
    SetTheCursor(0);
}

void UCursor::SetArrow() { CCursorUtil::SetTheCursor(kArrowCursor); }
void UCursor::SetIBeam() { CCursorUtil::SetTheCursor(kIBeamCursor); }
void UCursor::SetCross() { CCursorUtil::SetTheCursor(kCrossCursor); }
void UCursor::SetPlus() { CCursorUtil::SetTheCursor(kPlusCursor); }
void UCursor::Normalize() { CCursorUtil::InitCursor(); }
