#include "PlainFtpServers.h"

#include <algorithm>
#include <cctype>

#include "AppDefaults.h"
#include "FtpUpload.h"

namespace {

constexpr char kKeyPrefix[] = "PlainFtpServers/";

std::string KeyOf(std::string server) {
    std::transform(server.begin(), server.end(), server.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return kKeyPrefix + server;
}

}  // namespace

bool PlainFtpServers::IsChosen(const std::string& server) {
    return IsPlainFtpServer(server) && AppDefaults::IsOn(KeyOf(server));
}

bool PlainFtpServers::Choose(const std::string& server, bool plain) {
    // A name no upload can use has nothing to forget, and nothing worth keeping.
    if (!IsPlainFtpServer(server)) return !plain;
    if (plain == IsChosen(server)) return true;
    return AppDefaults::Set(KeyOf(server), plain ? std::optional<std::string>("1") : std::nullopt);
}
