// The base of the application's undoable actions: every one names its menu
// texts by its item number in string lists 2102 (redo) and 2103 (undo).
#pragma once

#include "LAction.h"
#include "StringListIDs.h"

class CCorvaneAction : public LAction {
public:
    CCorvaneAction(int inActionIndex, bool inAlreadyDone)
        : LAction(STRx_ActionTexts, SInt16(inActionIndex), inAlreadyDone) {}
};
