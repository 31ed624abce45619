// The names the platform gives the running program's folders, file
// attributes, clipboard types and stored secrets. The program hands them in
// at start-up, before the first file, clipboard or secret is touched; the
// platform itself names no product.
#pragma once

#include <string>
#include <vector>

#include "ToolboxTypes.h"

// A flavour of the program's own that the clipboard and drags carry as
// application/x-<key>-<suffix>, so other copies of the program read it back.
struct SOwnFlavor {
    OSType mType;
    std::string mSuffix;
};

struct SProductIdentity {
    std::string mName;                 // shown to the user and naming its folders: "Corvane"
    std::string mKey;                  // attribute, type and install-folder names: "corvane"
    std::string mAppID;                // reverse-domain id of its desktop entry and secrets: "org.corvane.Corvane"
    std::vector<SOwnFlavor> mFlavors;  // its page stream 'Tvox' as "tvox"
};

namespace ProductIdentity {

// Set once at start-up, before other threads run.
void Set(const SProductIdentity& identity);
// All empty until Set.
const SProductIdentity& Get();

}  // namespace ProductIdentity
