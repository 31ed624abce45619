/*
 * Takes URL strings apart, encodes and decodes them, and converts between file references, colon
 * paths and file URLs. Routines given text check it through Accept, directly or through a routine
 * they call, then work on a view of the caller's characters and copy the result with NewString.
 * The file conversions are built as chains: a reference becomes a colon path and then a URL, and
 * the way back runs through the same two steps in reverse. Each chain frees its intermediate block
 * itself.
 */
#include "URLUtils.h"

#include <sys/stat.h>

#include <QDesktopServices>
#include <QString>
#include <QUrl>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

constexpr size_t kMaxLength = 32767;
constexpr std::string_view kFileScheme = "file://";
constexpr std::string_view kVolumesHost = "localhost/Volumes";

// The text of a string the routines handle; false for nullptr and for strings too long.
bool Accept(const char* text, std::string_view& out) {
    if (text == nullptr) return false;
    // Looks at no more than 32768 bytes: a length of 32767 is accepted, and one more shows that
    // the string is too long. The view made below points into the caller's text and is valid only
    // as long as that is.
    const size_t length = ::strnlen(text, kMaxLength + 1);
    if (length > kMaxLength) return false;
    out = std::string_view(text, length);
    return true;
}

// Uses malloc because callers release the block with free. A view need not end in a zero byte, so
// one is added.
char* NewString(std::string_view text) {
    auto* block = static_cast<char*>(std::malloc(text.size() + 1));
    if (block == nullptr) return nullptr;
    std::memcpy(block, text.data(), text.size());
    block[text.size()] = '\0';
    return block;
}

// The authority starts right after the first "://"; npos when there is none.
size_t AuthorityStart(std::string_view url) {
    const size_t at = url.find("://");
    return at == std::string_view::npos ? at : at + 3;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string Replaced(std::string text, char from, char to) {
    for (char& c : text) {
        if (c == from) c = to;
    }
    return text;
}

// The file-system path of a colon path: ":" separates the levels, and a "/" inside a name stands for ":".
std::string PosixPathOf(std::string_view nativePath) {
    // "home:ann:" becomes "/home/ann/", and the loop below takes off the last slash. An empty path
    // stays "/", as the root is never removed.
    std::string path = "/";
    for (char c : nativePath) path += c == ':' ? '/' : c == '/' ? ':' : c;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

}  // namespace

// Asks for a first letter and a colon anywhere after it, nothing more; the characters between them
// are not checked.
bool URLUtils_IsAbsoluteURL(const char* url) {
    std::string_view text;
    if (!Accept(url, text) || text.empty()) return false;
    const unsigned char first = UInt8(text.front());
    const bool letter = (first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z');
    return letter && text.find(':') != std::string_view::npos;
}

// A plain negation, so nullptr, the empty string and a string that is too long all answer true.
bool URLUtils_IsRelativeURL(const char* url) { return !URLUtils_IsAbsoluteURL(url); }

char* URLUtils_GetScheme(const char* url) {
    if (!URLUtils_IsAbsoluteURL(url)) return nullptr;
    // The check above guarantees a colon, so strchr cannot give nullptr here.
    std::string scheme(url, std::strchr(url, ':'));
    for (char& c : scheme) {
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    }
    return NewString(scheme);
}

// Gives a pointer into the caller's own string, which must not be freed separately, and it points
// at the colon, not past the slashes. The URL need not be absolute.
const char* URLUtils_GetAuthBegin(const char* url) {
    std::string_view text;
    if (!Accept(url, text)) return nullptr;
    const size_t at = text.find("://");
    return at == std::string_view::npos ? nullptr : url + at;
}

char* URLUtils_GetAuthority(const char* url) {
    std::string_view text;
    if (!URLUtils_IsAbsoluteURL(url) || !Accept(url, text)) return nullptr;
    const size_t start = AuthorityStart(text);
    if (start == std::string_view::npos) return nullptr;
    const size_t end = text.find_first_of("/?", start);
    return NewString(text.substr(start, end == std::string_view::npos ? end : end - start));
}

char* URLUtils_GetPath(const char* url) {
    std::string_view text;
    if (!URLUtils_IsAbsoluteURL(url) || !Accept(url, text)) return nullptr;
    const size_t start = AuthorityStart(text);
    if (start == std::string_view::npos) return nullptr;
    const size_t path = text.find_first_of("/?", start);
    // A missing path gives an empty string, not nullptr, which is kept for URLs without "://". A
    // "?" found first means that the query follows the authority directly.
    if (path == std::string_view::npos || text[path] == '?') return NewString("");
    const size_t query = text.find('?', path);
    return NewString(text.substr(path, query == std::string_view::npos ? query : query - path));
}

char* URLUtils_GetQuery(const char* url) {
    std::string_view text;
    if (!URLUtils_IsAbsoluteURL(url) || !Accept(url, text)) return nullptr;
    const size_t query = text.find('?');
    // An empty query after "?" gives an empty string, so callers can tell it from no query at all.
    return query == std::string_view::npos ? nullptr : NewString(text.substr(query + 1));
}

char* URLUtils_GetURLBasename(const char* url) {
    std::string_view text;
    if (!Accept(url, text)) return nullptr;
    const size_t slash = text.rfind('/');
    // A string that ends in "/" gives an empty name; one without a slash is returned whole.
    return NewString(slash == std::string_view::npos ? text : text.substr(slash + 1));
}

bool URLUtils_IsEncodableChar(char c) {
    const auto byte = UInt8(c);
    // Also catches the zero byte, which strchr below would otherwise find as the end of its list.
    if (byte < 0x20 || byte >= 0x7F) return true;
    // "/" and ":" are not listed, so encoding a path leaves its separators alone. "%" is, so that
    // decoding gives back the same text.
    return std::strchr(" <>#{}|\\^~[]`%", c) != nullptr;
}

char* URLUtils_EncodeString(const char* text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string_view source;
    if (!Accept(text, source)) return nullptr;
    std::string encoded;
    // The worst case is three characters for each byte.
    encoded.reserve(source.size() * 3);
    for (char c : source) {
        if (URLUtils_IsEncodableChar(c)) {
            encoded += '%';
            // The cast keeps bytes above 0x7F from being negative: 0xE9 gives the digits 14 and 9,
            // so "%E9".
            encoded += kHex[UInt8(c) >> 4];
            encoded += kHex[UInt8(c) & 15];
        } else {
            encoded += c;
        }
    }
    return NewString(encoded);
}

char* URLUtils_DecodeString(const char* text) {
    std::string_view source;
    if (!Accept(text, source)) return nullptr;
    std::string decoded;
    decoded.reserve(source.size());
    for (size_t i = 0; i < source.size(); ++i) {
        // Needs the sign and two more characters. "%41" gives 4 and 1, so 4 * 16 + 1 = 65, which
        // is "A"; the index then moves on by 2, and the loop adds the third step.
        if (source[i] == '%' && source.size() - i >= 3) {
            const int high = HexValue(source[i + 1]);
            const int low = HexValue(source[i + 2]);
            if (high >= 0 && low >= 0) {
                decoded += char(high * 16 + low);
                i += 2;
                continue;
            }
        }
        decoded += source[i];
    }
    return NewString(decoded);
}

unsigned char* URLUtils_ConvertCToPascalString(const char* text) {
    std::string_view source;
    if (!Accept(text, source)) return nullptr;
    // Longer text is cut, not refused: 300 characters become a length byte of 255 and the first
    // 255 characters.
    const size_t length = std::min<size_t>(source.size(), 255);
    auto* block = static_cast<unsigned char*>(std::malloc(length + 1));
    if (block == nullptr) return nullptr;
    block[0] = UInt8(length);
    std::memcpy(block + 1, source.data(), length);
    return block;
}

char* URLUtils_FSSpecToFullNativePath(const FSSpec* spec) {
    if (spec == nullptr) return nullptr;
    std::string path;
    // Only a missing folder stops the conversion; after any other result the path that came back
    // is used.
    if (FSpGetFullPath(spec, path) == dirNFErr) return nullptr;
    struct stat info {};
    const std::string posix = FileSystem::PathOf(*spec);
    // The colon that marks a folder is added after asking the disk, so a folder that does not
    // exist gets none.
    if (!path.empty() && ::stat(posix.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) path += ':';
    return NewString(path);
}

char* URLUtils_FullNativePathToURL(const char* nativePath) {
    std::string_view path;
    if (!Accept(nativePath, path)) return nullptr;
    char* encoded = URLUtils_EncodeString(Replaced(std::string(path), ':', '/').c_str());
    if (encoded == nullptr) return nullptr;
    // Files here hang from the one root, so the URL has no host and no volume folder.
    const std::string url = std::string(kFileScheme) + "/" + encoded;
    std::free(encoded);
    return NewString(url);
}

char* URLUtils_FSSpecToURL(const FSSpec* spec) {
    char* path = URLUtils_FSSpecToFullNativePath(spec);
    if (path == nullptr) return nullptr;
    char* url = URLUtils_FullNativePathToURL(path);
    std::free(path);
    return url;
}

char* URLUtils_URLToFullNativePath(const char* url) {
    std::string_view text;
    if (!Accept(url, text) || !text.starts_with(kFileScheme)) return nullptr;
    text.remove_prefix(kFileScheme.size());
    // Accepts the form with a host and volume folder as well; after it, one leading slash is
    // dropped because colon paths start with a name.
    if (text.starts_with(kVolumesHost)) text.remove_prefix(kVolumesHost.size());
    if (text.starts_with('/')) text.remove_prefix(1);
    char* decoded = URLUtils_DecodeString(std::string(text).c_str());
    if (decoded == nullptr) return nullptr;
    // Decoded first, then the slashes become colons: "home/ann/Board%201" ends as "home:ann:Board
    // 1".
    const std::string path = Replaced(decoded, '/', ':');
    std::free(decoded);
    return NewString(path);
}

FSSpec* URLUtils_FullNativePathToFSSpec(const char* nativePath) {
    std::string_view path;
    if (!Accept(nativePath, path)) return nullptr;
    FSSpec spec;
    // Other results are let through, so a file that does not exist yet can still get a reference
    // if its folder does.
    if (FileSystem::MakeSpec(PosixPathOf(path), spec) == dirNFErr) return nullptr;
    auto* block = static_cast<FSSpec*>(std::malloc(sizeof(FSSpec)));
    if (block != nullptr) *block = spec;
    return block;
}

FSSpec* URLUtils_URLToFSSpec(const char* url) {
    char* path = URLUtils_URLToFullNativePath(url);
    if (path == nullptr) return nullptr;
    FSSpec* spec = URLUtils_FullNativePathToFSSpec(path);
    std::free(path);
    return spec;
}

SInt16 URLUtils_HaveBrowserOpenURL(const char* url) {
    std::string_view text;
    // Refused text answers paramErr, so a caller should test for 0 and not just for -1.
    if (!Accept(url, text)) return paramErr;
    const QUrl target(QString::fromUtf8(text.data(), qsizetype(text.size())));
    return target.isValid() && QDesktopServices::openUrl(target) ? SInt16(noErr) : SInt16(-1);
}
