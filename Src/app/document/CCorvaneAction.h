// The base of the application's undoable actions: every one names its menu
// texts by its item number in string lists 2102 (redo) and 2103 (undo).
#pragma once

#include "LAction.h"

class CCorvaneAction : public LAction {
public:
    static constexpr ResIDT kStrings = 2102;

    CCorvaneAction(int inActionIndex, bool inAlreadyDone) : LAction(kStrings, SInt16(inActionIndex), inAlreadyDone) {}
};
