// Moves the target among its sub-commanders with Tab (Shift-Tab backwards),
// skipping those that answer no to msg_TabSelect.
#pragma once

#include "LCommander.h"

class LTabGroup : public LCommander {
public:
    using LCommander::LCommander;
    bool HandleKeyPress(const EventRecord& inKeyEvent) override;
    virtual void RotateTarget(bool inBackward);
};
