// The base of every persistent object. An object writes itself as one frame:
// an optional length word, a version word, its subordinates (each a frame
// without length) and its own body; one body routine, StreamSelf, serves both
// directions.
#pragma once

#include "CStreamData.h"
#include "Handle.h"
#include "LArray.h"
#include "ToolboxTypes.h"

class LStream;

// Version errors: string list 403 in the upper half, the item in the lower.
constexpr ExceptionCode err_StreamVersionUnsupported = 0x01930001;
constexpr ExceptionCode err_StreamVersionZero = 0x01930002;
constexpr ExceptionCode err_StreamVersionTooNew = 0x01930003;
// Data that is not of the expected kind at all (text, a picture), told apart from a newer version.
constexpr ExceptionCode err_StreamNotOurs = 0x01930004;

class CStreamable {
public:
    CStreamable() = default;
    // Takes the modified flag only; a subclass registers its own subordinates again.
    CStreamable(const CStreamable& other);
    CStreamable& operator=(const CStreamable& other);
    virtual ~CStreamable();

    virtual SInt32 CurrentVersion() { return 1; }
    virtual bool IsSupportedVersion(SInt32 /*version*/) { return true; }
    virtual bool UsesShortVersion() { return false; }
    virtual bool IsLegacyVersion(SInt32 /*version*/) { return false; }
    virtual void UpdateVersion(SInt32 /*version*/) {}
    virtual void StreamInLegacySelf(LStream& /*stream*/) {}
    virtual void StreamInSelf(LStream& /*stream*/, SInt32 /*version*/) {}
    virtual void StreamOutSelf(LStream& /*stream*/) {}
    virtual void StreamInSelf(const CStreamData& data);
    virtual void StreamOutSelf(const CStreamData& data);
    virtual void StreamSelf(const CStreamData& data);
    virtual void Synchronize();
    virtual void Initialize();
    virtual void SynchronizeSelf() {}
    virtual void InitializeSelf() {}
    // Registration order is stream order; the subordinate must outlive this object.
    virtual void AddStreamSubordinate(CStreamable& subordinate, SInt32 firstVersion);

    void StreamOut(LStream& stream, bool withLength);
    SInt32 StreamIn(LStream& stream, bool withLength);
    void WriteVersion(LStream& stream, SInt32 version);
    SInt32 ReadVersion(LStream& stream);
    void CheckVersion(SInt32 version);
    void StreamInLegacy(LStream& stream);

    // The object streamed without length into a new block owned by the caller;
    // nullptr when anything fails.
    Handle MakeDataStream();
    // Copies one object into another through memory; false when anything throws.
    static bool StreamCopy(CStreamable& from, CStreamable& to);
    // Passes over one object written with its length word.
    static void SkipObjectStream(LStream& stream);

    void SetModified(bool modified) { mModified = modified; }
    bool IsModified() const { return mModified; }
    void SetAllModified(bool modified);
    bool GetAllModified() const;

    ArrayIndexT CountSubordinates() const { return mSubordinates == nullptr ? 0 : mSubordinates->GetCount(); }

private:
    struct SSubordinate {
        SInt32 firstVersion;
        CStreamable* subordinate;
    };

    TArray<SSubordinate>* mSubordinates = nullptr;
    bool mModified = false;
};
