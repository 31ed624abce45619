// Settings, a board manager, a projector and a whiteboard document that
// record what the board views and the replay ask of them.
#pragma once

#include <vector>

#include "CPenList.h"
#include "LBroadcaster.h"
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
    FakeBoardManager() : livePage(800, 600) { ViewServices::SetBoardManager(this); }
    ~FakeBoardManager() override { ViewServices::SetBoardManager(nullptr); }
    CPenList* GetLivePage() override { return &livePage; }
    SButtonStrip GetButtonStrip() const override { return strip; }
    LBroadcaster* GetBroadcaster() override { return &broadcaster; }
    CPenList livePage;
    SButtonStrip strip;
    LBroadcaster broadcaster;
};

class FakeProjector : public AProjectorState {
public:
    FakeProjector() { ViewServices::SetProjectorState(this); }
    ~FakeProjector() override { ViewServices::SetProjectorState(nullptr); }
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
