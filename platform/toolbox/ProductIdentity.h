// The names the platform gives the running program's folders, file
// attributes, clipboard types and stored secrets. The program hands them in
// at start-up, before the first file, clipboard or secret is touched; the
// platform itself names no product.
#pragma once

#include <string>

struct SProductIdentity {
    std::string mName;   // shown to the user and naming its folders: "Corvane"
    std::string mKey;    // attribute, type and install-folder names: "corvane"
    std::string mAppID;  // reverse-domain id of its desktop entry and secrets: "org.corvane.Corvane"
};

namespace ProductIdentity {

// Set once at start-up, before other threads run.
void Set(const SProductIdentity& identity);
// All empty until Set.
const SProductIdentity& Get();

}  // namespace ProductIdentity
