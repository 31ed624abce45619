// The USB receiver of the hand-held remote: a board without a writing
// surface. It sends nothing to its port; it is recognised by the USB identity
// of the port, has a fixed geometry, and turns the remote's buttons (which
// arrive through the touch-board parser) into the application's messages.
// Its touch pad goes straight through the engine to the application.
#pragma once

#include "CBoardCommand.h"
#include "CPhysicalBoard.h"

class CRemoteReceiver : public CPhysicalBoard {
public:
    // The USB identity of the receiver.
    static constexpr SInt16 kVendor = 7033;
    static constexpr SInt16 kProduct = 17;
    // Its fixed geometry.
    static constexpr int kUnits = 8000;
    static constexpr double kInches = 50.0;

    explicit CRemoteReceiver(CPort* port);
    ~CRemoteReceiver() override;

    bool NeedsAutomaticProjection() override { return true; }
    bool SupportsCalibration() override { return false; }
    bool SupportsCoordinates() override { return false; }
    CBoardIdentifier GetBoardIdentifier() override;
    // The receiver has no sounds, LEDs or pens: every request is ignored.
    void BoardMessage(long /*message*/, void* /*param*/) override {}
    void SetBoardDataWithName(char*, int, int, int, int, int, int) override {}
    void AskDiscover() override;
    void AskBoardInfo() override;
    void AskReconnect() override {}
    void HandleBoardAction(int action) override;

    // Completes the discovery when the port is the receiver; otherwise the
    // command is left to time out.
    void DoDiscover(CPort* port);
    // The fixed geometry; the reply that completes the command makes the
    // board ready.
    void DoBoardInfo();
};

// Stands in for the identification and geometry commands the engine expects;
// it writes nothing to the port.
class CRemoteReceiverCommand : public CBoardCommand {
public:
    enum ECommandType : UInt8 { kDiscover = 0, kBoardInfo = 1 };

    CRemoteReceiverCommand(CRemoteReceiver* receiver, ECommandType type) : mReceiver(receiver), mType(type) {}

    void Idle(CPort* /*port*/) override {}
    void StartCommandSelf(CPort* port) override;
    bool HandleResponse(CPhysicalBoard* board, UInt16 code, unsigned char* data, int length) override;

    ECommandType GetType() const { return mType; }

private:
    CRemoteReceiver* mReceiver;
    ECommandType mType;
};
