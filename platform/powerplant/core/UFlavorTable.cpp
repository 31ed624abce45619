/*
 * Translates between flavour types and the MIME names they travel under, keeping no state of its
 * own. Both directions try the fixed rows first, then the flavours named by the program's
 * identity, and last a name with the type spelled in hex. A change to one direction has to be
 * matched in the other, or a flavour sent out can't be read back.
 */
#include "UFlavorTable.h"

#include <cstdio>

#include "ProductIdentity.h"

namespace {

struct FlavorRow {
    OSType type;
    const char* mime;
};

constexpr FlavorRow kFlavors[] = {
    {FourCC("TEXT"), "text/plain"},
    {FourCC("PICT"), "image/x-pict"},
};

std::string OwnMimeType(const std::string& suffix) {
    return "application/x-" + ProductIdentity::Get().mKey + "-" + suffix;
}

const SOwnFlavor* FindOwnFlavor(OSType inType) {
    for (const SOwnFlavor& flavor : ProductIdentity::Get().mFlavors) {
        if (flavor.mType == inType) return &flavor;
    }
    return nullptr;
}

}  // namespace

std::string UScrap::MimeTypeOf(OSType inType) {
    for (const FlavorRow& row : kFlavors) {
        if (row.type == inType) return row.mime;
    }
    if (const SOwnFlavor* own = FindOwnFlavor(inType)) return OwnMimeType(own->mSuffix);
    char code[16];
    // Eight hex digits pad every type to one length: 'abcd' becomes 61626364, which FlavorOf scans
    // back after the same prefix.
    std::snprintf(code, sizeof code, "%08x", unsigned(inType));
    return OwnMimeType(std::string("flavor-") + code);
}

OSType UScrap::FlavorOf(const std::string& inMimeType) {
    for (const FlavorRow& row : kFlavors) {
        if (inMimeType == row.mime) return row.type;
    }
    for (const SOwnFlavor& flavor : ProductIdentity::Get().mFlavors) {
        if (inMimeType == OwnMimeType(flavor.mSuffix)) return flavor.mType;
    }
    const std::string prefix = OwnMimeType("flavor-");
    unsigned type = 0;
    if (inMimeType.compare(0, prefix.size(), prefix) == 0 &&
        std::sscanf(inMimeType.c_str() + prefix.size(), "%08x", &type) == 1) {
        return OSType(type);
    }
    // Accepted only on the way in, since MimeTypeOf answers plain text/plain for 'TEXT'.
    if (inMimeType == "text/plain;charset=utf-8") return FourCC("TEXT");
    return 0;
}

bool UScrap::IsTableFlavor(OSType inType) {
    for (const FlavorRow& row : kFlavors) {
        if (row.type == inType) return true;
    }
    return FindOwnFlavor(inType) != nullptr;
}
