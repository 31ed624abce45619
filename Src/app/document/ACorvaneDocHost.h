// What a document needs of the application around it: the board manager's
// live board, the settings, the projector, the screen grab, the printing
// record kept between documents, the pen colour every document follows, and
// the user's attention. The application's services serve it by a link
// (CDocumentHostLink), which the application hands to every document it
// makes.
#pragma once

#include <vector>

#include "ADocumentProjector.h"
#include "Handle.h"
#include "PaneServices.h"
#include "ToolboxTypes.h"

class ALiveBoard;
class CCorvaneSettings;
class LBroadcaster;
class LListener;

struct SProjectorState {
    bool mOn = false;
    bool mAnnotating = false;
    bool mSpotlight = false;
    bool mReveal = false;
    bool mOverAnotherProgram = false;  // the running cover began with another program in front
};

// As a services host it hands the panes of every window made under it, a document's or a dialog's, the
// application's services.
class ACorvaneDocHost : public AServicesHost {
public:
    // nullptr while there is no board manager.
    virtual ALiveBoard* GetLiveBoard() = 0;
    virtual CCorvaneSettings& GetSettings() = 0;
    // Announces msg_PrefsChanged; nullptr when there is none.
    virtual LBroadcaster* GetPrefsBroadcaster() = 0;
    // The settings were changed by the document: save them and tell everyone.
    virtual void ChangedPreferences() = 0;
    // The application hears msg_DocumentClosing to remember the file for reopening.
    virtual LListener* GetApplicationListener() = 0;
    virtual SProjectorState GetProjectorState() = 0;
    // The projector mode; nullptr without one.
    virtual ADocumentProjector* FindProjector() { return nullptr; }
    // The application's flag: the projector's print-screen path waits while a document prints.
    virtual void SetPrinting(bool /*printing*/) {}
    // Pictures as backdrops and image export are there.
    virtual bool HasImageFeature() { return false; }
    // The pen the user picked: every document and the boards follow.
    virtual void BroadcastGlobalColor(SInt32 /*penKind*/) {}
    // The projected screen on the board (the projector's GetScreenQuad); false without one.
    virtual bool GetScreenQuad(SScreenQuad& /*corners*/) { return false; }
    // The screen as a picture, or nullptr when none could be had.
    virtual Handle GrabScreen() = 0;
    virtual void ForceUserInteraction() = 0;
    // The print record of the last document, as opaque bytes (empty for none).
    virtual std::vector<UInt8> GetLastPrintRecord() = 0;
    virtual void SetLastPrintRecord(const std::vector<UInt8>& record) = 0;
};
