// What the snapshot list, the palette and the document window's panes find
// of the application: its sounds and broadcasts, the board status, projector
// mode, the boards' wake-up and the folder promised files arrive in.
#pragma once

#include "SnapServices.h"

class CCorvaneDocApp;

class CSnapAppLink : public ASnapApplication {
public:
    explicit CSnapAppLink(CCorvaneDocApp& inApp) : mApp(inApp) {}

    void MakeASound(SInt32 inSound) override;
    void Beep() override;
    LBroadcaster* GetBroadcaster() override;
    SInt32 GetBoardStatus() const override;
    SInt32 GetPenKind() override;
    bool IsProjectorModeOn() const override;
    void WakeUpBoards() override;
    bool GetTempFolder(std::filesystem::path& outFolder) override;

private:
    CCorvaneDocApp& mApp;
};
