// The certificate, or the authority's, that the user chose to trust for an
// FTP server with a certificate of its own: a PEM file the upload verifies the
// server against in place of the system's authorities. Verification itself
// stays on. Each choice is one line of the program's defaults file (its path
// under "FtpServerCertificates/host:port"), so the settings record keeps its
// bytes; servers are told apart as for plain FTP.
#pragma once

#include <filesystem>
#include <string>

namespace FtpServerCertificates {

// The file chosen for the server; empty for none.
std::string Find(const std::string& inServer);
// Keeps inFile for the server (empty: forgets the choice). False when the
// choice could not be kept (the defaults file cannot be written, or the path
// cannot be a line of it).
bool Choose(const std::string& inServer, const std::string& inFile);

enum class EFileCheck { kCertificate, kUnreadable, kNotPEM };
// Whether the file can serve: a readable regular file that holds a certificate in PEM form.
EFileCheck Check(const std::filesystem::path& inFile);

}  // namespace FtpServerCertificates
