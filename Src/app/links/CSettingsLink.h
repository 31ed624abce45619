// The preferences as pages, board views and replay read them: the pen
// settings, the drawing, replay and export settings, and the preferences'
// broadcasts; read afresh at each call, and the defaults while there are no
// preferences yet.
#pragma once

#include "PageServices.h"
#include "ViewServices.h"

class CCorvaneApp;

class CSettingsLink : public AViewSettingsSource, public APenSettingsSource {
public:
    explicit CSettingsLink(CCorvaneApp& inApp) : mApp(inApp) {}

    // AViewSettingsSource.
    SViewSettings GetViewSettings() const override;
    LBroadcaster* GetPrefsBroadcaster() override;

    // APenSettingsSource: the pen preferences new pages and board metrics take.
    SPenSettings GetPenSettings() const override;

private:
    CCorvaneApp& mApp;
};
