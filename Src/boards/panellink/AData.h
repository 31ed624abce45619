// The base record of items exchanged with the other participants of a
// conference: the stream an item belongs to, whether it came from another
// participant and whether it is deleted, and the marks that item ids carry
// for "remote" and "protected".
#pragma once

#include "ToolboxTypes.h"

class CArchive;

// A base without operations of its own.
class AObject {
public:
    virtual ~AObject() = default;
};

class AData : public AObject {
public:
    enum ESendingDirection { kSendToConference = 0 };

    static constexpr UInt32 kRemoteFlag = 0x2;
    static constexpr UInt32 kDeletedFlag = 0x4;
    static constexpr UInt32 kRemoteIDBit = 0x80000000;
    static constexpr UInt32 kProtectedIDBit = 0x40000000;
    // While an id is protected, its remote mark is kept here.
    static constexpr UInt32 kSavedRemoteIDBit = 0x20000000;

    AData() = default;
    explicit AData(UInt32 streamID) : mStreamID(streamID) {}
    AData(const AData& other) = default;
    AData& operator=(const AData& other);

    // Not supported: items are never archived.
    virtual void Serialize(CArchive& archive);
    ~AData() override = default;
    // An item about to be sent takes the stream it goes out on, unless it came from elsewhere.
    virtual void StampSending(UInt32 streamID);
    // An item that arrives on a stream other than its own is remote.
    virtual void StampReceiving(UInt32 streamID);
    virtual bool IsTransmitionEnabled(ESendingDirection direction) const;
    virtual void SetStreamID(UInt32 streamID) { mStreamID = streamID; }
    virtual void SetRemote(int on);
    virtual void SetDeleted(int on);

    UInt32 GetStreamID() const { return mStreamID; }
    bool IsRemote() const { return (mFlags & kRemoteFlag) != 0; }
    bool IsDeleted() const { return (mFlags & kDeletedFlag) != 0; }
    bool IsConferenceData() const { return mStreamID != 0 && mStreamID != 0xFFFFFFFF; }

    static UInt32 MakeRemoteID(UInt32 id, int remote);
    static bool IsRemoteID(UInt32 id) { return (id & kRemoteIDBit) != 0; }
    static bool IsProtectedID(UInt32 id) { return (id & kProtectedIDBit) != 0; }
    static UInt32 MakeProtectedID(UInt32 id, int protect);
    static bool IsEqualID(UInt32 a, UInt32 b);

private:
    UInt32 mStreamID = 0;
    UInt32 mFlags = 0;
};
