// Projector mode as board views and the renderer read it: whether it is on,
// whether a reveal or spotlight runs, where the projected screen lies on the
// board, and the projector's mode broadcasts. Read afresh from the
// application's projector at each call, so it follows the projector being
// installed after it; while there is none, projector mode reads as off.
#pragma once

#include "ViewServices.h"

class AApplicationParts;

class CProjectorStateLink : public AProjectorState {
public:
    explicit CProjectorStateLink(AApplicationParts& inParts) : mParts(inParts) {}

    bool IsProjectorModeOn() const override;
    bool IsRevealRunning() const override;
    bool IsSpotlightRunning() const override;
    std::vector<SPoint32> GetScreenCorners() const override;
    LBroadcaster* GetBroadcaster() override;

private:
    AApplicationParts& mParts;
};
