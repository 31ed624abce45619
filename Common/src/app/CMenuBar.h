// The menu bar with characters whose Command keys work only with Shift
// held: Command-Shift-Z reaches the Command-Z item, while Command-Z alone
// gives no menu command.
#pragma once

#include <vector>

#include "LMenuBar.h"

class CMenuBar : public LMenuBar {
public:
    explicit CMenuBar(ResIDT inMenuBarID);

    void SetShiftRequired(char inChar);
    // false when the event's character needs Shift and Shift is up; a listed character loses its Shift.
    bool FilterShiftRequired(EventRecord& ioEvent) const;
    // outMenuChoice: menu id in the upper half, item (from 1) in the lower; 0 when nothing was chosen.
    CommandT FindKeyCommand(const EventRecord& inKeyEvent, long& outMenuChoice) const override;

private:
    std::vector<char> mShiftRequired;  // upper case
};
