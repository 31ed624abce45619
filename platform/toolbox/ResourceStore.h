// The program's read-only resources. Texts live in JSON files under
// Resources/strings/ beside the program (found from the executable's
// location, or set by tests):
//
//   { "STR#": { "400": ["first item", "second item"] },
//     "STR ": { "128": "a text" },
//     "Estr": { "-108": "an error message" },
//     "Eact": { "1": "an action text" } }
//
// Files are UTF-8; texts come back as Mac OS Roman bytes. Every file of the
// folder is read, so each area keeps its own file.
#pragma once

#include <string>

#include "ToolboxTypes.h"

namespace ResourceStore {

// The folder that holds strings/; an empty path returns to the default search.
// Setting it drops everything loaded so far.
void SetRoot(const std::string& folder);
std::string GetRoot();

// Item index (from 1) of string list listID; empty when either is missing.
std::string GetIndString(ResIDT listID, SInt16 index);
SInt16 CountIndStrings(ResIDT listID);
// A one-string resource ('STR ', 'Estr', 'Eact'); false when it is missing.
bool GetStringResource(ResType type, ResIDT id, std::string& outText);

}  // namespace ResourceStore

// Empty for a missing list or item.
void GetIndString(Str255 outString, ResIDT listID, SInt16 index);
