/*
 * Holds a file reference in one of two states: a resolved spec, or an alias record read from a
 * stream and not yet looked up. ResolveSpec turns the second into the first, and GetSpec and
 * GetFullPath go through it, while the POSIX path calls use the spec as it stands. The object owns
 * its alias handle, so copies duplicate it and DropAlias releases it.
 */
#include "CFSSpec.h"

#include <cstring>

#include "CString.h"
#include "LStr255.h"
#include "LStream.h"
#include "MacRoman.h"

namespace {

constexpr size_t kPosixPathBuffer = 512;

// The Part-of-path shortening of GetFullPath: an ellipsis in the middle
// above 3 bytes, a plain cut from 1 to 3.
std::string ShortenPath(const std::string& path, int maxLen) {
    if (maxLen <= 0 || size_t(maxLen) >= path.size()) return path;
    if (maxLen <= 3) return path.substr(0, size_t(maxLen));
    return TruncMiddle(path, maxLen);
}

}  // namespace

CFSSpec::CFSSpec(const FSSpec& spec) : mSpec(spec), mValid(true) {}

CFSSpec::CFSSpec(const CFSSpec& other)
    : CStreamable(other), mSpec(other.mSpec), mValid(other.mValid), mAliasChanged(other.mAliasChanged) {
    if (other.mAlias != nullptr) {
        mAlias = other.mAlias;
        // HandToHand puts a new handle in place of the one passed. If it fails, mAlias still names
        // the other object's handle and must be cleared, or both destructors would dispose of it.
        if (HandToHand(&mAlias) != noErr) mAlias = nullptr;
    }
}

CFSSpec& CFSSpec::operator=(const CFSSpec& other) {
    // Assigning to itself would otherwise dispose of the very alias that is to be copied.
    if (this != &other) {
        CStreamable::operator=(other);
        DropAlias();
        mSpec = other.mSpec;
        mValid = other.mValid;
        mAliasChanged = other.mAliasChanged;
        if (other.mAlias != nullptr) {
            mAlias = other.mAlias;
            if (HandToHand(&mAlias) != noErr) mAlias = nullptr;
        }
    }
    return *this;
}

CFSSpec::~CFSSpec() { DropAlias(); }

void CFSSpec::DropAlias() {
    DisposeHandle(mAlias);
    mAlias = nullptr;
}

void CFSSpec::SetSpec(const FSSpec& spec) {
    // A leftover alias would overwrite the new spec at the next ResolveSpec.
    DropAlias();
    mSpec = spec;
    mValid = true;
}

void CFSSpec::ClearSpec() {
    mValid = false;
    // The alias has to go too, or the next ResolveSpec could make the reference valid again.
    DropAlias();
}

void CFSSpec::InitializeSelf() {
    mValid = false;
    mAliasChanged = false;
    DropAlias();
}

bool CFSSpec::ResolveSpec() {
    if (mAlias != nullptr) {
        bool changed = false;
        mValid = ResolveAlias(nullptr, mAlias, &mSpec, &changed) == noErr;
        if (mValid) mAliasChanged = changed;
        // Dropped even when resolving failed: the record gets one try, and the reference then
        // stays invalid until it is set or read anew.
        DropAlias();
    }
    return mValid;
}

FSSpec* CFSSpec::GetSpec() {
    ResolveSpec();
    return &mSpec;
}

OSErr CFSSpec::MakeFSRef(FSRef& outRef) const { return FSpMakeFSRef(&mSpec, &outRef); }

CFSSpec CFSSpec::GetParent() const {
    FSSpec folder = mSpec;
    // With an empty name the spec stands for the folder itself; the catalog call then rewrites it
    // as the folder's own parent and name.
    folder.name[0] = 0;
    FSRef ref;
    if (FSpMakeFSRef(&folder, &ref) == noErr) FSGetCatalogInfo(&ref, &folder);
    return CFSSpec(folder);
}

OSErr CFSSpec::GetPosixPath(char* buffer, size_t size) const {
    if (buffer == nullptr || size == 0) return paramErr;
    FSRef ref;
    OSErr err = MakeFSRef(ref);
    if (err == fnfErr) {
        err = GetParent().GetPosixPath(buffer, size);
        if (err != noErr) return err;
        // The name goes in whole or not at all: a cut name would be the
        // path of another file. A "/" in a name is ":" on the file system.
        std::string name = FileSystem::PosixName(mSpec.name);
        size_t length = std::strlen(buffer);
        // Counts the slash and the closing zero: "/tmp" with "a.txt" needs 4 + 1 + 5 + 1 = 11
        // bytes. On paramErr the buffer already holds the folder's path, so the result code must
        // be checked.
        if (length + 1 + name.size() + 1 > size) return paramErr;
        buffer[length] = '/';
        std::memcpy(buffer + length + 1, name.data(), name.size());
        buffer[length + 1 + name.size()] = 0;
        return noErr;
    }
    if (err != noErr) return err;
    return FSRefMakePath(&ref, reinterpret_cast<UInt8*>(buffer), UInt32(size));
}

OSErr CFSSpec::GetPosixPath(std::string& out) const {
    char buffer[kPosixPathBuffer] = {0};
    OSErr err = GetPosixPath(buffer, sizeof buffer);
    if (err == noErr) out = buffer;
    return err;
}

OSErr CFSSpec::GetPosixPath(CString& out) const {
    std::string path;
    OSErr err = GetPosixPath(path);
    if (err == noErr) out.SetString(path);
    return err;
}

void CFSSpec::GetFullPath(CString& out, int maxLen) {
    out.SetString(std::string());
    if (!ResolveSpec()) return;
    std::string path;
    FSpGetFullPath(&mSpec, path);  // a missing item still has a path
    if (!path.empty()) out.SetString(ShortenPath(path, maxLen));
}

void CFSSpec::GetFullPath(LStr255& out) {
    CString path;
    // 255 bytes is the most a Pascal string can hold.
    GetFullPath(path, 255);
    out = path.GetPString();
}

void CFSSpec::StreamOutSelf(LStream& stream) {
    // An alias not yet resolved is written back byte for byte, so loading and saving keeps a
    // reference whose item was never looked up.
    if (mAlias != nullptr) {
        SInt32 size = GetHandleSize(mAlias);
        stream << UInt32(size);
        stream.WriteData(*mAlias, size);
        return;
    }
    AliasHandle alias = nullptr;
    if (mValid && NewAlias(nullptr, &mSpec, &alias) == noErr) {
        SInt32 size = GetHandleSize(alias);
        try {
            stream << UInt32(size);
            stream.WriteData(*alias, size);
        } catch (...) {
            DisposeHandle(alias);
            throw;
        }
        DisposeHandle(alias);
        return;
    }
    // A size of zero stands for no reference, and StreamInSelf stops after reading it.
    stream << UInt32(0);
}

// Only stores the record; mValid is left alone until ResolveSpec. An alias already held must be
// dropped first, as InitializeSelf does, because mAlias is simply overwritten.
void CFSSpec::StreamInSelf(LStream& stream, SInt32 /*version*/) {
    UInt32 size = 0;
    stream >> size;
    if (size == 0) return;
    // A damaged size may claim more than the stream holds: take what is there.
    SInt32 available = std::max<SInt32>(stream.GetRemaining(), 0);
    // Compared as unsigned, so a huge size cannot turn negative in the cast: a claim of 400 bytes
    // with 120 left gives 120.
    SInt32 wanted = size > UInt32(available) ? available : SInt32(size);
    mAlias = NewHandle(wanted);
    if (mAlias == nullptr) Throw_(err_NilPointer);
    SInt32 read = stream.ReadData(*mAlias, wanted);
    // Trimmed to what arrived, since StreamOutSelf takes the length it writes from the handle's
    // size.
    if (read < wanted) SetHandleSize(mAlias, read);
}

std::string GetFullPathString(const FSSpec& spec, int maxLen) {
    std::string path;
    FSpGetFullPath(&spec, path);
    return maxLen != 0 ? TruncMiddle(path, maxLen) : path;
}
