/*
 * Streams a tree of objects depth first: each frame holds its subordinates' frames and then its
 * own body, so a body being read finds its subordinates already filled, as far as the version had
 * them. StreamOut and StreamIn walk the same list in the same order and must stay mirror images.
 * Both end in StreamSelf, which by default passes on to the direction's own routine. The list is
 * created on first registration and belongs to the object, but the subordinates in it do not.
 * Errors travel as exceptions, except out of MakeDataStream and StreamCopy.
 */
#include "CStreamable.h"

#include "CException.h"
#include "Diagnostics.h"
#include "LHandleStream.h"
#include "LStream.h"

// The list is not copied because its entries point at the other object's subordinates, and both
// destructors would delete the same list.
CStreamable::CStreamable(const CStreamable& other) : mModified(other.mModified) {}

CStreamable& CStreamable::operator=(const CStreamable& other) {
    if (this != &other) {
        // The target keeps its own list, and the contents of its subordinates are not assigned
        // here, which is what the message points out.
        if (CountSubordinates() > 0) DebugStr("Copyied a CStreamable w/subordinates");
        mModified = other.mModified;
    }
    return *this;
}

// Frees the list alone; the subordinates are not touched, so they may already be gone.
CStreamable::~CStreamable() { delete mSubordinates; }

void CStreamable::StreamInSelf(const CStreamData& data) { StreamInSelf(*data.mStream, data.mVersion); }

void CStreamable::StreamOutSelf(const CStreamData& data) { StreamOutSelf(*data.mStream); }

void CStreamable::StreamSelf(const CStreamData& data) {
    if (data.mIsReading) {
        StreamInSelf(data);
    } else {
        StreamOutSelf(data);
    }
}

// firstVersion is compared with this object's version, not the subordinate's. With firstVersion 3,
// a version 2 frame is read without the subordinate, while StreamOut writes it regardless. Nothing
// filters duplicates: an object registered twice is streamed twice.
void CStreamable::AddStreamSubordinate(CStreamable& subordinate, SInt32 firstVersion) {
    if (mSubordinates == nullptr) mSubordinates = new TArray<SSubordinate>;
    mSubordinates->AddItem(SSubordinate{firstVersion, &subordinate});
}

void CStreamable::StreamOut(LStream& stream, bool withLength) {
    SInt32 start = stream.GetMarker();
    // Holds the place of the length until the end is known; if writing throws, the 0 stays and
    // SkipObjectStream refuses it.
    if (withLength) stream << SInt32(0);
    // The version is written as 0 and patched after the body, so an object
    // whose writing stops part-way reads back as version 0 and is rejected.
    SInt32 versionAt = stream.GetMarker();
    WriteVersion(stream, 0);
    for (ArrayIndexT i = 1; i <= CountSubordinates(); ++i) (*mSubordinates)[i].subordinate->StreamOut(stream, false);
    SInt32 version = CurrentVersion();
    StreamSelf(CStreamData{&stream, false, true, version});
    SInt32 end = stream.GetMarker();
    // The patch overwrites the placeholder in place, so UsesShortVersion must give the same answer
    // for both writes.
    stream.SetMarker(versionAt, streamFrom_Start);
    WriteVersion(stream, version);
    if (withLength) {
        stream.SetMarker(start, streamFrom_Start);
        // The length counts its own four bytes: a 32-bit version and a 10-byte body give 4 + 4 +
        // 10 = 18.
        stream << SInt32(end - start);
    }
    // Patching moved the marker back, so it returns to the end for whatever is written next.
    stream.SetMarker(end, streamFrom_Start);
}

SInt32 CStreamable::StreamIn(LStream& stream, bool withLength) {
    if (withLength) {
        SInt32 length = 0;
        // The length is only stepped over; reading is not bounded by it.
        stream >> length;
    }
    SInt32 version = ReadVersion(stream);
    // ReadVersion has already checked the version, so a legacy number must also be nonzero,
    // supported and not above CurrentVersion.
    if (IsLegacyVersion(version)) {
        StreamInLegacy(stream);
        return version;
    }
    // Defaults come first, so that fields an older version lacks have a value and nothing just
    // read is wiped.
    InitializeSelf();
    for (ArrayIndexT i = 1; i <= CountSubordinates(); ++i) {
        SSubordinate entry = (*mSubordinates)[i];
        if (version >= entry.firstVersion) entry.subordinate->StreamIn(stream, false);
    }
    StreamSelf(CStreamData{&stream, true, false, version});
    return version;
}

void CStreamable::WriteVersion(LStream& stream, SInt32 version) {
    if (UsesShortVersion()) {
        // Only 16 bits are kept, so a class with short versions must stay at or below 32767.
        stream << SInt16(version);
    } else {
        stream << version;
    }
}

SInt32 CStreamable::ReadVersion(LStream& stream) {
    SInt32 version = 0;
    try {
        if (UsesShortVersion()) {
            SInt16 shortVersion = 0;
            stream >> shortVersion;
            version = shortVersion;
        } else {
            stream >> version;
        }
    } catch (const LException&) {
        // A missing or cut version word counts as version 0.
        version = 0;
    }
    // Stands after the try block, so a cut stream is reported as err_StreamVersionZero and not as
    // a read error.
    CheckVersion(version);
    return version;
}

// With a current version of 3, 0 and 4 fail the first two tests and 2 is left to
// IsSupportedVersion.
void CStreamable::CheckVersion(SInt32 version) {
    if (version == 0) throw CException(err_StreamVersionZero, 0);
    if (version > CurrentVersion()) throw CException(err_StreamVersionTooNew, 0);
    if (!IsSupportedVersion(version)) throw CException(err_StreamVersionUnsupported, 0);
}

// Legacy data has a version word only at the top, so subordinates are read without one and
// firstVersion is not consulted.
void CStreamable::StreamInLegacy(LStream& stream) {
    InitializeSelf();
    for (ArrayIndexT i = 1; i <= CountSubordinates(); ++i) (*mSubordinates)[i].subordinate->StreamInLegacy(stream);
    StreamInLegacySelf(stream);
}

Handle CStreamable::MakeDataStream() {
    try {
        LHandleStream stream;
        StreamOut(stream, false);
        return stream.DetachDataHandle();
    } catch (...) {
        return nullptr;
    }
}

// The copy passes the target's version check like any other read. On failure the target may
// already be partly overwritten.
bool CStreamable::StreamCopy(CStreamable& from, CStreamable& to) {
    try {
        LHandleStream stream;
        from.StreamOut(stream, false);
        stream.SetMarker(0, streamFrom_Start);
        to.StreamIn(stream, false);
        return true;
    } catch (...) {
        return false;
    }
}

void CStreamable::SkipObjectStream(LStream& stream) {
    SInt32 start = stream.GetMarker();
    SInt32 length = 0;
    stream >> length;
    // A damaged length must neither step backwards (a reader skipping in a
    // loop would never end) nor claim more than the stream holds.
    if (length < 4 || length - 4 > stream.GetRemaining()) Throw_(eofErr);
    // The length is measured from its own first byte: at 100 with length 18, the marker goes to
    // 118, and 14 bytes must remain after the length word.
    stream.SetMarker(start + length, streamFrom_Start);
}

void CStreamable::Synchronize() {
    for (ArrayIndexT i = 1; i <= CountSubordinates(); ++i) (*mSubordinates)[i].subordinate->Synchronize();
    SynchronizeSelf();
}

void CStreamable::Initialize() {
    for (ArrayIndexT i = 1; i <= CountSubordinates(); ++i) (*mSubordinates)[i].subordinate->Initialize();
    InitializeSelf();
}

void CStreamable::SetAllModified(bool modified) {
    mModified = modified;
    for (ArrayIndexT i = 1; i <= CountSubordinates(); ++i) (*mSubordinates)[i].subordinate->SetAllModified(modified);
}

bool CStreamable::GetAllModified() const {
    if (mModified) return true;
    for (ArrayIndexT i = 1; i <= CountSubordinates(); ++i) {
        if ((*mSubordinates)[i].subordinate->GetAllModified()) return true;
    }
    return false;
}
