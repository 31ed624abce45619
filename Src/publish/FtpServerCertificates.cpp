#include "FtpServerCertificates.h"

#include <cctype>
#include <fstream>

#include "AppDefaults.h"
#include "FtpServerKey.h"
#include "FtpUpload.h"

namespace {

// A bundle of every authority a system trusts is well under this; what follows is not looked at.
constexpr std::size_t kMaxBytesLooked = 4 * 1024 * 1024;
constexpr std::string_view kPemCertificate = "-----BEGIN CERTIFICATE-----";

std::string KeyOf(const std::string& server) { return FtpServerKey("FtpServerCertificates", server); }

// The defaults file trims its values, so a path with spaces at either end would come back as another.
bool CanBeKept(const std::string& file) {
    return file.empty() || (!std::isspace(static_cast<unsigned char>(file.front())) &&
                            !std::isspace(static_cast<unsigned char>(file.back())));
}

}  // namespace

std::string FtpServerCertificates::Find(const std::string& inServer) {
    if (!IsPlainFtpServer(inServer)) return {};
    return AppDefaults::GetString(KeyOf(inServer)).value_or(std::string());
}

bool FtpServerCertificates::Choose(const std::string& inServer, const std::string& inFile) {
    // A name no upload can use has nothing to forget, and nothing worth keeping.
    if (!IsPlainFtpServer(inServer)) return inFile.empty();
    if (inFile == Find(inServer)) return true;
    if (!CanBeKept(inFile)) return false;
    return AppDefaults::Set(KeyOf(inServer), inFile.empty() ? std::nullopt : std::optional<std::string>(inFile));
}

FtpServerCertificates::EFileCheck FtpServerCertificates::Check(const std::filesystem::path& inFile) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(inFile, ec)) return EFileCheck::kUnreadable;
    std::ifstream in(inFile, std::ios::binary);
    if (!in) return EFileCheck::kUnreadable;
    std::string text(kMaxBytesLooked, '\0');
    in.read(text.data(), std::streamsize(text.size()));
    if (in.bad()) return EFileCheck::kUnreadable;
    text.resize(std::size_t(in.gcount()));
    return text.find(kPemCertificate) != std::string::npos ? EFileCheck::kCertificate : EFileCheck::kNotPEM;
}
