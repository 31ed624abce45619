// A view that is also a commander, under the default commander at creation:
// the base of the board views and the snapshot list.
#pragma once

#include "CBaseView.h"
#include "LCommander.h"

class CCommanderView : public CBaseView, public LCommander {
public:
    static constexpr ClassIDT class_ID = FourCC("CmdV");
    explicit CCommanderView(LStream* inStream);
    CCommanderView(const SPaneInfo& inPaneInfo, const SViewInfo& inViewInfo);
    // Page Up and Down, Home and End scroll the nearest scroller around the view.
    bool HandleKeyPress(const EventRecord& inKeyEvent) override;
};
