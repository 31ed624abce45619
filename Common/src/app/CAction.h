// An undoable action whose undo and redo are one exchange of two states, so
// a subclass writes only RedoSelf. Its texts are named by one 32-bit id:
// string list (id >> 16), item (id & 0xFFFF).
#pragma once

#include "LAction.h"

class CAction : public LAction {
public:
    CAction(long inDescriptionID, bool inAlreadyDone);

protected:
    void UndoSelf() override { RedoSelf(); }
};
