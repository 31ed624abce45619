// What the board manager finds of the application: the pen every document
// follows, the board status, the board's projector button and the
// application's broadcasts.
#pragma once

#include "AApplicationControls.h"
#include "WhiteboardServices.h"

class LBroadcaster;

class CWhiteboardAppLink : public AWhiteboardApplication {
public:
    CWhiteboardAppLink(AApplicationControls& inControls, LBroadcaster& inBroadcaster)
        : mControls(inControls), mBroadcaster(inBroadcaster) {}

    void BroadcastGlobalColor(SInt32 inPenKind) override;
    void SetBoardStatus(SInt32 inStatus) override;
    void ToggleProjector(bool inFromBoard) override;
    void AddApplicationListener(LListener& inListener) override;

private:
    AApplicationControls& mControls;
    LBroadcaster& mBroadcaster;
};
