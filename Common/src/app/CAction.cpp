/*
 * Splits one packed id for LAction: 0x00800003 gives list 128, item 3.
 */
#include "CAction.h"

CAction::CAction(long inDescriptionID, bool inAlreadyDone)
    : LAction(ResIDT(inDescriptionID >> 16), SInt16(inDescriptionID & 0xFFFF), inAlreadyDone) {}
