// What a document finds of the application around it: the services its
// window hands its panes, the live board, the settings and their broadcasts,
// projector mode, the printing flag, the screen as a picture, the print
// record kept between documents and the pen every document follows. Read
// afresh from the application's parts at each call, so it follows the
// projector being installed after it.
#pragma once

#include <vector>

#include "AApplicationControls.h"
#include "AApplicationParts.h"
#include "ACorvaneDocHost.h"

class CDocumentHostLink : public ACorvaneDocHost {
public:
    // inApplication hears the documents' msg_DocumentClosing.
    CDocumentHostLink(const SPaneServices& inServices, ALiveBoard* inLiveBoard, AApplicationParts& inParts,
                      AApplicationControls& inControls, LListener& inApplication)
        : mServices(inServices),
          mLiveBoard(inLiveBoard),
          mParts(inParts),
          mControls(inControls),
          mApplication(inApplication) {}

    const SPaneServices& GetPaneServices() const override { return mServices; }
    ALiveBoard* GetLiveBoard() override { return mLiveBoard; }
    CCorvaneSettings& GetSettings() override;
    LBroadcaster* GetPrefsBroadcaster() override;
    void ChangedPreferences() override { mControls.ChangedPreferences(); }
    LListener* GetApplicationListener() override { return &mApplication; }
    SProjectorState GetProjectorState() override;
    ADocumentProjector* FindProjector() override;
    void SetPrinting(bool inPrinting) override { mControls.SetPrinting(inPrinting); }
    bool HasImageFeature() override { return mControls.HasImageFeature(); }
    void BroadcastGlobalColor(SInt32 inPenKind) override { mControls.BroadcastGlobalColor(inPenKind); }
    bool GetScreenQuad(SScreenQuad& outCorners) override;
    // The projected screen while projector mode is on, else the main screen.
    Handle GrabScreen() override;
    void ForceUserInteraction() override;
    std::vector<UInt8> GetLastPrintRecord() override;
    void SetLastPrintRecord(const std::vector<UInt8>& inRecord) override;

private:
    const SPaneServices& mServices;
    ALiveBoard* mLiveBoard;
    AApplicationParts& mParts;
    AApplicationControls& mControls;
    LListener& mApplication;
};
