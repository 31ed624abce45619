// The program's read-only resources. Texts live in JSON files under
// Resources/strings/ beside the program (found from the executable's
// location, or set by tests):
//
//   { "STR#": { "400": ["first item", "second item"] },
//     "STR ": { "128": "a text" },
//     "Estr": { "-108": "an error message" },
//     "Eact": { "1": "an action text" },
//     "ALRT": { "1008": { "text": "main text", "informative": "smaller text",
//                          "buttons": ["OK", "Cancel"], "default": 2 } } }
//
// Files are UTF-8; texts come back as Mac OS Roman bytes. Every file of the
// folder is read, so each area keeps its own file.
//
// Other resources are files of their own bytes: Resources/<type>/<id>.<any>,
// the type's spaces written as '_' ("snd_/1001.wav", "PICT/1106.pict").
#pragma once

#include <string>
#include <vector>

#include "Handle.h"
#include "ToolboxTypes.h"

// An alert's own texts and buttons; the texts may hold ^0 to ^3.
struct SAlertTemplate {
    std::string text;                  // Mac OS Roman
    std::string informative;           // empty when the alert has none
    std::vector<std::string> buttons;  // in order: the first answers 1; never empty
    SInt16 defaultItem = 1;            // the button Return chooses (a question that destroys makes it Cancel)
};

namespace ResourceStore {

// The folder that holds strings/; an empty path returns to the default search.
// Setting it drops everything loaded so far.
void SetRoot(const std::string& folder);
std::string GetRoot();

// Item index (from 1) of string list listID; empty when either is missing.
std::string GetIndString(ResIDT listID, SInt16 index);
SInt16 CountIndStrings(ResIDT listID);
// The item in UTF-8, its ^0 and ^1 replaced by inFirst and inSecond (UTF-8).
std::string GetIndText(ResIDT listID, SInt16 index, const std::string& inFirst = {}, const std::string& inSecond = {});
// A one-string resource ('STR ', 'Estr', 'Eact'); false when it is missing.
bool GetStringResource(ResType type, ResIDT id, std::string& outText);
// The 'ALRT' template of an alert; false when there is none.
bool GetAlertTemplate(ResIDT id, SAlertTemplate& outAlert);

}  // namespace ResourceStore

// Empty for a missing list or item.
void GetIndString(Str255 outString, ResIDT listID, SInt16 index);

// A resource's bytes (one-string types as a length-prefixed string, 'STR#'
// as a count and its strings); the store keeps the handle until
// ReleaseResource. nullptr and ResError() == resNotFound when missing.
Handle GetResource(ResType type, ResIDT id);
Handle Get1Resource(ResType type, ResIDT id);
void ReleaseResource(Handle resource);
OSErr ResError();
// The file resources of a type, in id order; GetIndResource counts from 1.
SInt16 CountResources(ResType type);
Handle GetIndResource(ResType type, SInt16 index);
// The type and id of a resource handed out and not released; false for any
// other handle.
bool GetResInfo(Handle resource, ResIDT* id, ResType* type);
