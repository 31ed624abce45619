// What kind of board a board is: its kind, its model and two flags, with the
// icon, button strip and texts that go with them (the row of its kind in the
// table of board kinds says which). Board records keep a copy in the
// preferences; the flags are not stored and come back when a record adopts its
// board again.
#pragma once

#include <string>

#include "BoardKindIds.h"
#include "CStreamable.h"
#include "StringListIDs.h"

class CBoardMetrics;

class CBoardIdentifier : public CStreamable {
public:
    CBoardIdentifier() = default;
    CBoardIdentifier(UInt16 kind, UInt16 model, UInt32 reserved = 0, bool panelRemote = false,
                     bool lightSensing = false);
    // A copy carries kind, model and flags; its reserved word starts at 0.
    CBoardIdentifier(const CBoardIdentifier& other);
    // Leaves this identifier's reserved word as it is: a record that adopts its
    // board again keeps the word it read and writes back (a board's own
    // identifier carries 0).
    CBoardIdentifier& operator=(const CBoardIdentifier& other);

    UInt16 GetKind() const { return mKind; }
    UInt16 GetModel() const { return mModel; }
    UInt32 GetReserved() const { return mReserved; }
    bool IsPanelRemote() const { return mPanelRemote; }
    bool IsLightSensing() const { return mLightSensing; }

    bool IsPortrait() const;
    // Side and direction of the button strip, for the board drawings.
    int GetButtonOrientation() const;
    ResIDT GetBoardIcon() const;
    bool UsesMerrowindRemoteControl() const;
    bool HasCapability(EBoardCapability capability) const;
    // A board that senses light finds the projection itself, where its kind can.
    bool AlignsItself() const;
    SInt16 GetButtonCount() const;
    std::string GetBoardKindString() const;
    std::string GetBoardSizeString(const CBoardMetrics& metrics) const;

    void StreamSelf(const CStreamData& data) override;
    void InitializeSelf() override;

private:
    UInt16 mKind = kBoardKindNone;
    UInt16 mModel = 0;
    UInt32 mReserved = 0;
    bool mPanelRemote = false;
    bool mLightSensing = false;
};
