/*
 * Reads the projector's current modes, screen corners and broadcaster at each call, keeping no
 * copy that could go stale.
 */
#include "CProjectorStateLink.h"

#include "AApplicationParts.h"
#include "AProjectorMode.h"

bool CProjectorStateLink::IsProjectorModeOn() const { return mParts.GetProjector().IsOn(); }

bool CProjectorStateLink::IsRevealRunning() const { return mParts.GetProjector().IsRevealing(); }

bool CProjectorStateLink::IsSpotlightRunning() const { return mParts.GetProjector().IsSpotlighting(); }

std::vector<SPoint32> CProjectorStateLink::GetScreenCorners() const {
    SScreenQuad corners;
    // No quad gives an empty list, so callers check for that before indexing corners.
    if (!mParts.GetProjector().GetScreenQuad(corners)) return {};
    return {corners.begin(), corners.end()};
}

LBroadcaster* CProjectorStateLink::GetBroadcaster() { return mParts.GetProjector().GetBroadcaster(); }
