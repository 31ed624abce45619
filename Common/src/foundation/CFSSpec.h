// A persistent reference to a file or folder. It is stored as a 32-bit size
// and an alias record, so it survives moves and renames; a record read from
// a stream is kept as it is until first use resolves it.
#pragma once

#include <string>

#include "Aliases.h"
#include "CStreamable.h"
#include "Files.h"

class CString;
class LStr255;

class CFSSpec : public CStreamable {
public:
    CFSSpec() = default;
    explicit CFSSpec(const FSSpec& spec);
    CFSSpec(const CFSSpec& other);
    CFSSpec& operator=(const CFSSpec& other);
    ~CFSSpec() override;

    void SetSpec(const FSSpec& spec);
    void ClearSpec();
    // Resolves a held alias (once); answers whether the reference designates an item.
    bool ResolveSpec();
    // Resolves first; the FSSpec is returned even when invalid, so test ResolveSpec.
    FSSpec* GetSpec();
    bool IsValid() const { return mValid; }
    // The last resolution found the item under another name.
    bool AliasChanged() const { return mAliasChanged; }
    bool HoldsAlias() const { return mAlias != nullptr; }

    // Of the present spec, without resolving.
    OSErr MakeFSRef(FSRef& outRef) const;
    CFSSpec GetParent() const;

    // The POSIX path; an item missing from an existing folder gives the
    // folder's path, "/" and the name. paramErr when it does not fit.
    OSErr GetPosixPath(char* buffer, size_t size) const;
    // Through a 512-byte buffer; out changes only on success.
    OSErr GetPosixPath(std::string& out) const;
    OSErr GetPosixPath(CString& out) const;

    // The colon path, shortened to maxLen when it is not 0; empty on failure.
    void GetFullPath(CString& out, int maxLen);
    void GetFullPath(LStr255& out);

    using CStreamable::StreamInSelf;
    using CStreamable::StreamOutSelf;
    void StreamInSelf(LStream& stream, SInt32 version) override;
    void StreamOutSelf(LStream& stream) override;
    void InitializeSelf() override;

private:
    void DropAlias();

    FSSpec mSpec;
    bool mValid = false;
    AliasHandle mAlias = nullptr;
    bool mAliasChanged = false;
};

// The colon path of an item (even a missing one), through TruncMiddle when
// maxLen is not 0.
std::string GetFullPathString(const FSSpec& spec, int maxLen);
