// Upload of files to an FTP server. The control and data connections are
// secured with explicit TLS (AUTH TLS), and a server that does not take it is
// left before the user name is sent, since anyone on the way could answer in
// its place; only a server the user chose plain FTP for is also spoken to in
// the clear, password included. The user name and the password travel apart
// from the URL and may hold no control character, and the remote path is
// percent-encoded here, so no character of a name can change which server,
// account, folder or command is used. Main thread; each call blocks until its
// transfer ends, calling the progress function as it goes.
#pragma once

#include <functional>
#include <string>

#include "ToolboxTypes.h"

// The results of an upload besides noErr.
constexpr OSStatus err_FtpCancelled = -128;  // userCanceledErr: the progress function asked to stop
constexpr OSStatus err_FtpBadAddress = -30770;
constexpr OSStatus err_FtpServerNotFound = -30771;
constexpr OSStatus err_FtpConnectFailed = -30772;
constexpr OSStatus err_FtpLoginDenied = -30773;
constexpr OSStatus err_FtpRemoteRefused = -30774;
constexpr OSStatus err_FtpTransferFailed = -30775;
constexpr OSStatus err_FtpTLSFailed = -30776;
constexpr OSStatus err_FtpLocalFile = -30777;
constexpr OSStatus err_FtpNoTLS = -30778;     // the server does not take AUTH TLS; nothing of the login was sent
constexpr OSStatus err_FtpBadLogin = -30779;  // a control character in the user name or the password
// The server's certificate failed verification, so nothing of the login was sent; by the cause.
constexpr OSStatus err_FtpCertUntrusted = -30780;
constexpr OSStatus err_FtpCertNameMismatch = -30781;
constexpr OSStatus err_FtpCertExpired = -30782;

struct SFtpAccount {
    std::string server;  // host, or host:port
    std::string user;    // empty: anonymous
    std::string password;
    // The folder on the server that receives the files, "/"-separated and
    // not encoded; relative to the account's home folder.
    std::string folder;
    // The PEM text of the authorities to trust instead of the system's (servers
    // with a certificate of their own); the bytes themselves, so that no file
    // read at the upload can change whom the password goes to.
    std::string caCertificates;
    // The user chose plain FTP for this server: TLS still when the server offers it.
    bool plainAllowed = false;
};

// Whether the server names a host (and port) and nothing else.
bool IsPlainFtpServer(const std::string& server);
// Whether a user name or password can go to the server: no control characters (line ends would start commands).
bool IsSendableLogin(const std::string& text);
// "ftp://server/" and each level of the folders, percent-encoded, ending in "/".
std::string FtpFolderURL(const std::string& server, const std::string& folder);

class FtpUploader {
public:
    // sent and total bytes of the current file; answers false to stop.
    using Progress = std::function<bool(long long sent, long long total)>;

    virtual ~FtpUploader() = default;
    // Uploads the local file as remoteName ("/"-separated below the account's
    // folder), making missing folders and replacing an existing file.
    virtual OSStatus UploadFile(const SFtpAccount& account, const std::string& remoteName, const std::string& localPath,
                                const Progress& progress) = 0;
};

// The libcurl uploader.
class CurlFtpUploader : public FtpUploader {
public:
    OSStatus UploadFile(const SFtpAccount& account, const std::string& remoteName, const std::string& localPath,
                        const Progress& progress) override;
};

// The uploader the program uses: the one installed, else the libcurl one.
FtpUploader& GetFtpUploader();
// nullptr goes back to the libcurl uploader; answers the one replaced.
FtpUploader* SetFtpUploader(FtpUploader* uploader);
