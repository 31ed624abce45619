/*
 * Splits the number into halves and fetches the text: 0x01930002 gives item 2 of list 403,
 * 0x000007D0 the single resource 2000.
 */
#include "GetResString.h"

#include <string>

#include "ResourceStore.h"
#include "TextUtils.h"

bool GetResString(Str255 out, SInt32 id, OSType type) {
    auto list = SInt16(UInt32(id) >> 16);
    auto index = SInt16(UInt32(id) & 0xFFFF);
    if (list > 0) {
        PString::Assign(out, ResourceStore::GetIndString(list, index));
    } else {
        std::string text;
        if (ResourceStore::GetStringResource(type, index, text)) PString::Assign(out, text);
    }
    return out[0] != 0;
}
