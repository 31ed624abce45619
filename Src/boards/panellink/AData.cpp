/*
 * Keeps the stream and flags of conference items and converts the marks in their ids. Sending
 * stamps only items that are not remote; receiving recomputes the remote flag from the stream.
 */
#include "AData.h"

#include "Diagnostics.h"

AData& AData::operator=(const AData& other) {
    if (this != &other) {
        mStreamID = other.mStreamID;
        mFlags = other.mFlags;
    }
    return *this;
}

void AData::Serialize(CArchive& /*archive*/) { DebugStr("AData::Serialize"); }

void AData::StampSending(UInt32 streamID) {
    if (!IsRemote()) SetStreamID(streamID);
}

void AData::StampReceiving(UInt32 streamID) { SetRemote(mStreamID != streamID); }

bool AData::IsTransmitionEnabled(ESendingDirection direction) const { return direction == kSendToConference; }

void AData::SetRemote(int on) { mFlags = on ? (mFlags | kRemoteFlag) : (mFlags & ~kRemoteFlag); }

void AData::SetDeleted(int on) { mFlags = on ? (mFlags | kDeletedFlag) : (mFlags & ~kDeletedFlag); }

UInt32 AData::MakeRemoteID(UInt32 id, int remote) {
    if (id == 0) return 0;
    return remote ? (id | kRemoteIDBit) : (id & ~kRemoteIDBit);
}

// Protecting 0x80000005 gives 0xE0000005, with the remote mark copied to the saved bit;
// unprotecting restores the mark from that copy. Zero stays zero.
UInt32 AData::MakeProtectedID(UInt32 id, int protect) {
    if (id == 0) return 0;
    if (protect) {
        id |= kProtectedIDBit;
        if (IsRemoteID(id)) id |= kSavedRemoteIDBit;
        return id;
    }
    if (IsProtectedID(id)) id = MakeRemoteID(id, (id & kSavedRemoteIDBit) != 0);
    return id & ~(kProtectedIDBit | kSavedRemoteIDBit);
}

bool AData::IsEqualID(UInt32 a, UInt32 b) {
    if (a == b) return true;
    // A protected id never equals an unprotected one. Two protected ids are compared by their
    // saved remote marks, so 0xE0000005 equals 0x60000005.
    if (IsProtectedID(a) != IsProtectedID(b)) return false;
    return MakeProtectedID(a, 0) == MakeProtectedID(b, 0);
}
