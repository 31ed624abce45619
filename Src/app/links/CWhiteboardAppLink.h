// What the board manager finds of the application: the pen every document
// follows, the board status, the board's projector button and the
// application's broadcasts.
#pragma once

#include "WhiteboardServices.h"

class CCorvaneDocApp;

class CWhiteboardAppLink : public AWhiteboardApplication {
public:
    explicit CWhiteboardAppLink(CCorvaneDocApp& inApp) : mApp(inApp) {}

    void BroadcastGlobalColor(SInt32 inPenKind) override;
    void SetBoardStatus(SInt32 inStatus) override;
    void ToggleProjector(bool inFromBoard) override;
    void AddApplicationListener(LListener& inListener) override;

private:
    CCorvaneDocApp& mApp;
};
