#include "CCursorUtil.h"

#include <cstdlib>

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

void CCursorUtil::SetTheColorCursor(short inID) { SetTheCursor(short(-std::abs(inID))); }

void CCursorUtil::InitCursor() {
    sHaveLastCursor = false;
    SetTheCursor(0);
}

void UCursor::SetArrow() { CCursorUtil::SetTheCursor(0); }
void UCursor::SetIBeam() { CCursorUtil::SetTheCursor(1); }
void UCursor::SetCross() { CCursorUtil::SetTheCursor(2); }
void UCursor::SetPlus() { CCursorUtil::SetTheCursor(3); }
void UCursor::Normalize() { CCursorUtil::InitCursor(); }
