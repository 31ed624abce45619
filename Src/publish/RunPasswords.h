// The FTP passwords typed during this run of the program, in the FTP Server
// dialog or a login prompt: an upload uses them before the remembered one and
// before asking, so what the user typed is never asked for again while the
// program runs. Held in memory only, whatever "Remember the password" says.
#pragma once

#include <optional>
#include <string>

namespace RunPasswords {

// An empty password forgets the account's.
void Keep(const std::string& server, const std::string& user, const std::string& password);
std::optional<std::string> Find(const std::string& server, const std::string& user);

}  // namespace RunPasswords
