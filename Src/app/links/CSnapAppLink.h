// What the snapshot list, the palette and the document window's panes find
// of the application: its sounds and broadcasts, the board status, projector
// mode, the boards' wake-up and the folder promised files arrive in.
#pragma once

#include "AApplicationControls.h"
#include "AApplicationParts.h"
#include "SnapServices.h"

class CSnapAppLink : public ASnapApplication {
public:
    CSnapAppLink(const AApplicationParts& inParts, const AApplicationControls& inControls, LBroadcaster& inBroadcaster)
        : mParts(inParts), mControls(inControls), mBroadcaster(inBroadcaster) {}

    void MakeASound(SInt32 inSound) override;
    void Beep() override;
    LBroadcaster* GetBroadcaster() override;
    SInt32 GetBoardStatus() const override;
    SInt32 GetPenKind() override;
    bool IsProjectorModeOn() const override;
    void WakeUpBoards() override;
    bool GetTempFolder(std::filesystem::path& outFolder) override;

private:
    const AApplicationParts& mParts;
    const AApplicationControls& mControls;
    LBroadcaster& mBroadcaster;
};
