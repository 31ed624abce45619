/*
 * Keeps passwords in one map for the whole process, keyed by server and user together; a later
 * Keep for the same pair replaces the earlier password.
 */
#include "RunPasswords.h"

#include <map>
#include <utility>

namespace RunPasswords {

namespace {

using Account = std::pair<std::string, std::string>;

std::map<Account, std::string>& Typed() {
    static std::map<Account, std::string> sTyped;
    return sTyped;
}

}  // namespace

void Keep(const std::string& server, const std::string& user, const std::string& password) {
    if (password.empty()) {
        Typed().erase({server, user});
    } else {
        Typed()[{server, user}] = password;
    }
}

std::optional<std::string> Find(const std::string& server, const std::string& user) {
    const auto found = Typed().find({server, user});
    // Keep erases on an empty password, so one found here is never empty.
    if (found == Typed().end()) return std::nullopt;
    return found->second;
}

}  // namespace RunPasswords
