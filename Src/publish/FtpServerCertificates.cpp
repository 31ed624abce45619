#include "FtpServerCertificates.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <system_error>

#include "AppDefaults.h"
#include "FileManager.h"
#include "FtpServerKey.h"
#include "FtpUpload.h"
#include "RegularFile.h"
#include "SafeFileWriter.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kEntry = "FtpServerCertificates";
constexpr std::string_view kPemCertificate = "-----BEGIN CERTIFICATE-----";

std::string KeyOf(const std::string& server) { return FtpServerKey(kEntry, server); }

// Where the server's copy lives: a folder of its own below the preferences folder, only its user's; empty
// where the server's name would make it anything but a folder directly in the certificates' folder, so that
// nothing outside it is ever removed.
fs::path CopyFolderOf(const std::string& server, bool create) {
    const std::string preferences = FileSystem::SpecialFolderPath(kPreferencesFolderType, create);
    if (preferences.empty()) return {};
    const fs::path folder = fs::path(preferences) / KeyOf(server);
    const fs::path name = folder.filename();
    if (name.empty() || name == "." || name == ".." || folder.parent_path() != fs::path(preferences) / kEntry)
        return {};
    return folder;
}

bool MakePrivateFolder(const fs::path& folder) {
    return FileSystem::MakePrivateFolder(folder.parent_path().string()) &&
           FileSystem::MakePrivateFolder(folder.string());
}

void RemoveCopies(const std::string& server) {
    const fs::path folder = CopyFolderOf(server, false);
    std::error_code ec;
    if (!folder.empty()) fs::remove_all(folder, ec);
}

// The defaults file trims its values, so a path with spaces at either end would come back as another.
bool CanBeALine(const std::string& text) {
    return !text.empty() && !std::isspace(static_cast<unsigned char>(text.front())) &&
           !std::isspace(static_cast<unsigned char>(text.back()));
}

}  // namespace

std::string FtpServerCertificates::Find(const std::string& inServer) {
    if (!IsPlainFtpServer(inServer)) return {};
    const std::string kept = AppDefaults::GetString(KeyOf(inServer)).value_or(std::string());
    if (kept.empty() || fs::path(kept).parent_path() == CopyFolderOf(inServer, false)) return kept;
    std::string bytes;
    if (Read(kept, bytes) != EFileCheck::kCertificate || !Choose(inServer, fs::path(kept).filename(), bytes)) {
        AppDefaults::Set(KeyOf(inServer), std::nullopt);
        return {};
    }
    return AppDefaults::GetString(KeyOf(inServer)).value_or(std::string());
}

std::string FtpServerCertificates::CertificatesOf(const std::string& inServer) {
    const std::string copy = Find(inServer);
    std::string bytes;
    if (copy.empty() || Read(copy, bytes) != EFileCheck::kCertificate) return {};
    return bytes;
}

bool FtpServerCertificates::Choose(const std::string& inServer, const std::string& inName, const std::string& inBytes) {
    // A name no upload can use has nothing to forget, and nothing worth keeping.
    if (!IsPlainFtpServer(inServer)) return inBytes.empty();
    if (inBytes.empty()) {
        RemoveCopies(inServer);
        return AppDefaults::Set(KeyOf(inServer), std::nullopt);
    }
    const fs::path folder = CopyFolderOf(inServer, true);
    const std::string name = fs::path(inName).filename();
    if (folder.empty() || name.empty() || name == "." || name == ".." || !MakePrivateFolder(folder)) return false;
    const std::string copy = (folder / name).string();
    if (!CanBeALine(copy)) return false;
    try {
        SafeFileWriter writer(copy, 0600);
        writer.Stream() << inBytes;
        writer.Commit();
    } catch (const std::system_error&) {
        return false;
    }
    // Only the one copy stays: an earlier choice's goes.
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path() != copy) fs::remove(it->path(), ec);
    }
    return AppDefaults::Set(KeyOf(inServer), copy);
}

FtpServerCertificates::EFileCheck FtpServerCertificates::Read(const fs::path& inFile, std::string& outBytes) {
    const RegularFile::SOpened file = RegularFile::Open(inFile.string(), O_RDONLY);
    if (!file.IsOpen()) return EFileCheck::kUnreadable;
    // Another user could change it to trust another server.
    if (file.info.st_uid != ::geteuid()) return EFileCheck::kOtherUsers;
    if (std::size_t(file.info.st_size) > kMaxBytes) return EFileCheck::kTooLarge;
    std::string text(std::size_t(file.info.st_size), '\0');
    const ssize_t got = RegularFile::ReadAt(file.fd.Get(), 0, text.data(), text.size());
    if (got < 0) return EFileCheck::kUnreadable;
    text.resize(std::size_t(got));
    if (text.find(kPemCertificate) == std::string::npos) return EFileCheck::kNotPEM;
    outBytes = std::move(text);
    return EFileCheck::kCertificate;
}
