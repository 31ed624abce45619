#include "PlainFtpServers.h"

#include "AppDefaults.h"
#include "FtpServerKey.h"
#include "FtpUpload.h"

namespace {

std::string KeyOf(const std::string& server) { return FtpServerKey("PlainFtpServers", server); }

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
