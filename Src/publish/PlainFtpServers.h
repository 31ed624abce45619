// The FTP servers the user chose plain FTP for: the upload speaks to them in
// the clear, password included, when they offer no TLS. Each choice is one
// line of the program's defaults file, so the settings record keeps its bytes
// and servers are told apart by their host (and port) in lower case.
#pragma once

#include <string>

namespace PlainFtpServers {

bool IsChosen(const std::string& server);
// False when the choice could not be kept (the defaults file cannot be written).
bool Choose(const std::string& server, bool plain);

}  // namespace PlainFtpServers
