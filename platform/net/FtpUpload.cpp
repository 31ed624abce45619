/*
 * Uploads a local file to an FTP server through libcurl and turns curl's result into the program's
 * error codes. UploadFile checks the address, the login and the local file before any connection
 * is made, builds the URL from encoded levels, then sets up a fresh handle and blocks in
 * curl_easy_perform. During the transfer ProgressOf carries the counts to the caller's progress
 * function and its wish to stop back to curl. A failed certificate check is sorted by
 * VerificationFailure, other results by ResultOf.
 */
#include "FtpUpload.h"

#include <curl/curl.h>

#include <cstdio>
#include <memory>
#include <mutex>
#include <string_view>

#include "PercentEncoding.h"

namespace {

// Not owned: whoever installs it keeps it alive while it is set.
FtpUploader* gUploader = nullptr;

// The flag keeps this to one curl_global_init per process, ahead of the first handle.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

// Each level percent-encoded, levels joined by "/"; empty levels dropped.
std::string EncodedPath(const std::string& path) {
    std::string out;
    size_t start = 0;
    // After a trailing slash start equals the size, which gives one more empty level to drop.
    // "/www//img/" becomes "www/img"; the leading slash must not survive, as curl reads an empty
    // first level as the server's root rather than the login folder.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        if (end > start) {
            if (!out.empty()) out += '/';
            out += PercentEncodePath(std::string_view(path).substr(start, end - start));
        }
        start = end + 1;
    }
    return out;
}

OSStatus ResultOf(CURLcode code) {
    switch (code) {
        case CURLE_OK:
            return noErr;
        case CURLE_ABORTED_BY_CALLBACK:
            return err_FtpCancelled;
        case CURLE_URL_MALFORMAT:
            return err_FtpBadAddress;
        case CURLE_COULDNT_RESOLVE_HOST:
            return err_FtpServerNotFound;
        case CURLE_COULDNT_CONNECT:
        // Also the result of a transfer ended by the low-speed limit in UploadFile, not just of a
        // slow connect.
        case CURLE_OPERATION_TIMEDOUT:
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_FTP_WEIRD_PASV_REPLY:
        case CURLE_FTP_WEIRD_227_FORMAT:
        case CURLE_FTP_CANT_GET_HOST:
        case CURLE_FTP_ACCEPT_FAILED:
        case CURLE_FTP_ACCEPT_TIMEOUT:
            return err_FtpConnectFailed;
        case CURLE_LOGIN_DENIED:
            return err_FtpLoginDenied;
        case CURLE_REMOTE_ACCESS_DENIED:
        case CURLE_UPLOAD_FAILED:
        case CURLE_QUOTE_ERROR:
        case CURLE_REMOTE_DISK_FULL:
        case CURLE_FTP_COULDNT_USE_REST:
            return err_FtpRemoteRefused;
        case CURLE_USE_SSL_FAILED:
            return err_FtpNoTLS;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
            return err_FtpTLSFailed;
        case CURLE_READ_ERROR:
            return err_FtpLocalFile;
        default:
            return err_FtpTransferFailed;
    }
}

// OpenSSL's verification results (X509_V_ERR_*) that name a certificate out of its dates.
constexpr long kCertNotYetValid = 9, kCertExpired = 10;

// A failed verification by its cause: the certificate's dates, the name it is made out to (curl checks the
// name itself, after OpenSSL, and says so only in its message), else the chain nobody here vouches for.
OSStatus VerificationFailure(CURL* curl, const char* message) {
    long result = 0;
    if (curl_easy_getinfo(curl, CURLINFO_SSL_VERIFYRESULT, &result) == CURLE_OK &&
        (result == kCertExpired || result == kCertNotYetValid))
        return err_FtpCertExpired;
    // The match depends on curl's wording: a message with neither phrase falls through to
    // err_FtpCertUntrusted.
    const std::string_view text(message);
    if (text.find("subject name") != std::string_view::npos || text.find("host name") != std::string_view::npos)
        return err_FtpCertNameMismatch;
    return err_FtpCertUntrusted;
}

struct SCall {
    const FtpUploader::Progress* progress;
};

// curl passes the total before the sent bytes, while the progress function takes sent first.
// Returning 1 makes curl_easy_perform end with CURLE_ABORTED_BY_CALLBACK, which ResultOf turns
// into err_FtpCancelled, also when the progress function threw.
int ProgressOf(void* inCall, curl_off_t, curl_off_t, curl_off_t totalUp, curl_off_t sentUp) {
    // A callback never throws into libcurl: a failure stops the transfer.
    try {
        const auto* call = static_cast<SCall*>(inCall);
        if (call->progress != nullptr && *call->progress && !(*call->progress)(sentUp, totalUp)) return 1;
        return 0;
    } catch (...) {
        return 1;
    }
}

struct CloseFile {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
struct CleanupCurl {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};

}  // namespace

// The server goes into the URL unencoded, so characters such as "/", "@", "?" and "#" are refused
// here. "host:21" passes with its one colon and "a:b:c" fails, while "[a::b]:21" passes by the
// bracket test.
bool IsPlainFtpServer(const std::string& server) {
    // No host name begins with a dot, and a name that is "." or ".." would lead out of a folder named for it.
    if (server.empty() || server.size() > 255 || server.front() == '.') return false;
    size_t colons = 0;
    for (unsigned char c : server) {
        if (c == ':') {
            ++colons;
        } else if (!(IsUnreserved(c) || c == '[' || c == ']')) {
            return false;
        }
    }
    // host:port, or a bracketed address of the newer kind.
    return colons <= 1 || (server.front() == '[' && server.find(']') != std::string::npos);
}

bool IsSendableLogin(const std::string& text) {
    // Unsigned, so the bytes of a UTF-8 character, 0x80 and up, are not taken for control
    // characters as negative values would be.
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7F) return false;
    }
    return true;
}

std::string FtpFolderURL(const std::string& server, const std::string& folder) {
    std::string url = "ftp://" + server + "/";
    const std::string path = EncodedPath(folder);
    if (!path.empty()) url += path + "/";
    return url;
}

OSStatus CurlFtpUploader::UploadFile(const SFtpAccount& account, const std::string& remoteName,
                                     const std::string& localPath, const Progress& progress) {
    // A remote name of slashes alone encodes to nothing and would leave a URL that names a folder
    // rather than a file.
    if (!IsPlainFtpServer(account.server) || EncodedPath(remoteName).empty()) return err_FtpBadAddress;
    if (!IsSendableLogin(account.user) || !IsSendableLogin(account.password)) return err_FtpBadLogin;
    std::unique_ptr<std::FILE, CloseFile> file(std::fopen(localPath.c_str(), "rb"));
    if (file == nullptr) return err_FtpLocalFile;
    if (std::fseek(file.get(), 0, SEEK_END) != 0) return err_FtpLocalFile;
    const long size = std::ftell(file.get());
    // Back to the start: curl reads with fread from the current position and would otherwise meet
    // the end of the file at once.
    if (size < 0 || std::fseek(file.get(), 0, SEEK_SET) != 0) return err_FtpLocalFile;

    InitCurlOnce();
    std::unique_ptr<CURL, CleanupCurl> curl(curl_easy_init());
    if (curl == nullptr) return err_FtpTransferFailed;
    const std::string url = FtpFolderURL(account.server, account.folder) + EncodedPath(remoteName);
    SCall call{&progress};
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(c, CURLOPT_VERBOSE, 0L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READDATA, file.get());
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(size));
    // A folder that cannot be entered is made and then entered again.
    curl_easy_setopt(c, CURLOPT_FTP_CREATE_MISSING_DIRS, long(CURLFTP_CREATE_DIR_RETRY));
    // With CURLUSESSL_ALL a server that refuses TLS ends the transfer as err_FtpNoTLS; with
    // CURLUSESSL_TRY it goes on in the clear.
    curl_easy_setopt(c, CURLOPT_USE_SSL, long(account.plainAllowed ? CURLUSESSL_TRY : CURLUSESSL_ALL));
    curl_easy_setopt(c, CURLOPT_FTPSSLAUTH, long(CURLFTPAUTH_TLS));
    if (!account.caCertificates.empty()) {
        // curl takes its own copy of the bytes, so this short-lived struct need not last until the
        // transfer.
        curl_blob authorities{const_cast<char*>(account.caCertificates.data()), account.caCertificates.size(),
                              CURL_BLOB_COPY};
        curl_easy_setopt(c, CURLOPT_CAINFO_BLOB, &authorities);
    }
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 30L);
    // A stalled server ends the transfer rather than hanging the program.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // Under 1 byte a second for 60 seconds counts as stalled.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, 60L);
    const std::string user = account.user.empty() ? std::string("anonymous") : account.user;
    curl_easy_setopt(c, CURLOPT_USERNAME, user.c_str());
    curl_easy_setopt(c, CURLOPT_PASSWORD, account.password.c_str());
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &ProgressOf);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &call);
    char message[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, message);
    const CURLcode code = curl_easy_perform(c);
    // Handled while the handle is still open, since the verification result is read from it.
    if (code == CURLE_PEER_FAILED_VERIFICATION) return VerificationFailure(c, message);
    return ResultOf(code);
}

FtpUploader& GetFtpUploader() {
    static CurlFtpUploader sCurl;
    return gUploader != nullptr ? *gUploader : sCurl;
}

FtpUploader* SetFtpUploader(FtpUploader* uploader) {
    FtpUploader* previous = gUploader;
    gUploader = uploader;
    return previous;
}
