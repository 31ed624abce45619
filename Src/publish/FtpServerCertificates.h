// The certificate, or the authority's, that the user chose to trust for an
// FTP server with a certificate of its own: PEM text the upload verifies the
// server against in place of the system's authorities. Verification itself
// stays on. The text is kept as it was when chosen, in a copy only its user
// may read ("FtpServerCertificates/<host:port>/<the file's name>" in the
// preferences folder), so that a file changed or replaced later changes
// nothing; the program's defaults file names the copy (under
// "FtpServerCertificates/host:port"), so the settings record keeps its bytes.
// Servers are told apart as for plain FTP.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace FtpServerCertificates {

// A bundle of every authority a system trusts is well under this.
constexpr std::size_t kMaxBytes = 4 * 1024 * 1024;

// The copy kept for the server, named as the file chosen; empty for none. A
// choice that an earlier version kept as the chosen file's own path is taken
// over here, once: the file is read as a new choice is, and its copy kept
// (a file that no longer serves leaves no choice).
std::string Find(const std::string& inServer);
// The certificates trusted for the server, as they were when chosen; empty for none.
std::string CertificatesOf(const std::string& inServer);
// Keeps inBytes for the server under inName (inBytes empty: forgets the
// choice). False when the choice could not be kept (the copy or the defaults
// file cannot be written).
bool Choose(const std::string& inServer, const std::string& inName, const std::string& inBytes);

enum class EFileCheck { kCertificate, kUnreadable, kNotPEM, kOtherUsers, kTooLarge };
// Reads a file chosen to serve, without waiting on it: only a regular file of
// this user's, of at most kMaxBytes, that holds a certificate in PEM form;
// outBytes is its text when it serves.
EFileCheck Read(const std::filesystem::path& inFile, std::string& outBytes);

}  // namespace FtpServerCertificates
