// Settings, a board manager, a projector and a whiteboard document that
// record what the board views and the replay ask of them. A test hands them
// to the roots it makes its views in (HandViewFakes); the settings are also
// what pages drawn outside any window default to while they live.
#pragma once

#include <vector>

#include "CPenList.h"
#include "LBroadcaster.h"
#include "PaneServices.h"
#include "SnapTestSupport.h"
#include "ViewServices.h"

class FakeViewSettings : public AViewSettingsSource {
public:
    FakeViewSettings() { ViewServices::SetSettingsSource(this); }
    ~FakeViewSettings() override { ViewServices::SetSettingsSource(nullptr); }
    SViewSettings GetViewSettings() const override { return settings; }
    LBroadcaster* GetPrefsBroadcaster() override { return &broadcaster; }
    SViewSettings settings;
    LBroadcaster broadcaster;
};

class FakeBoardManager : public ABoardManager {
public:
    FakeBoardManager() : livePage(800, 600) {}
    CPenList* GetLivePage() override { return &livePage; }
    SButtonStrip GetButtonStrip() const override { return strip; }
    LBroadcaster* GetBroadcaster() override { return &broadcaster; }
    CPenList livePage;
    SButtonStrip strip;
    LBroadcaster broadcaster;
};

class FakeProjector : public AProjectorState {
public:
    bool IsProjectorModeOn() const override { return on; }
    bool IsRevealRunning() const override { return false; }
    bool IsSpotlightRunning() const override { return false; }
    std::vector<SPoint32> GetScreenCorners() const override { return corners; }
    LBroadcaster* GetBroadcaster() override { return &broadcaster; }
    bool on = false;
    std::vector<SPoint32> corners;
    LBroadcaster broadcaster;
};

// The snapshot document of the snapshot tests with the board views' part.
class FakeViewDoc : public FakeSnapDoc, public AViewDocument, public LCommander {
public:
    ASnapDocument& GetSnapDocument() override { return *this; }
    LCommander* GetCommander() override { return this; }
    SInt32 GetZoomState() const override { return zoomState; }
    void SetZoomState(SInt32 state) override { zoomState = state; }
    void GoNextSnap() override { ++nextSnaps; }
    void GoFirstSnap() override { ++firstSnaps; }
    LAction* MakeSetPenWidthAction(CPenList* page, double, double newInches) override {
        penWidths.push_back(newInches);
        return MakeSnapAction(15, page);
    }
    LAction* MakeSetCustomPenColorAction(CPenList* page, RGBColor, RGBColor newColor) override {
        colours.push_back(newColor);
        return MakeSnapAction(16, page);
    }
    SInt32 zoomState = 3;
    int nextSnaps = 0;
    int firstSnaps = 0;
    std::vector<double> penWidths;
    std::vector<RGBColor> colours;
};

// Gives the windows' services the fakes a test made; nullptr leaves that service missing.
inline void HandViewFakes(SPaneServices& services, FakeViewSettings* settings, FakeBoardManager* board,
                          FakeProjector* projector = nullptr) {
    services.mSettings = settings;
    services.mBoardManager = board;
    services.mProjector = projector;
}
