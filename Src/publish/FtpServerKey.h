// The defaults-file key of a choice kept for one FTP server: the server's host
// (and port) in lower case below the choice's own entry, so that "Host" and
// "host" share it.
#pragma once

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

inline std::string FtpServerKey(std::string_view inEntry, std::string inServer) {
    std::transform(inServer.begin(), inServer.end(), inServer.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return std::string(inEntry) + "/" + inServer;
}
