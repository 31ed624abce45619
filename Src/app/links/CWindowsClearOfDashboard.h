// The document windows that projector mode moved clear of the dashboard, with
// the places they had before: when projector mode ends each goes back there,
// so the next start finds it where the user left it, not below the dashboard.
#pragma once

#include <map>

#include "LListener.h"
#include "ToolboxTypes.h"

class LWindow;

class CWindowsClearOfDashboard : public LListener {
public:
    void KeepClear(LWindow& inWindow, const LWindow& inDashboard);
    // Each window moved that is still open returns to its place.
    void PutBack();
    // Projector mode turned off puts them back.
    void ListenToMessage(MessageT inMessage, void* ioParam) override;

private:
    std::map<UInt32, Rect> mPlacesBefore;  // by window id
};
