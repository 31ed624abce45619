/*
 * Stores a file reference as a flat big-endian record in a Handle and finds the file again from
 * it. NewAlias writes the item's identity and path; ResolveAlias checks the record, tries the path
 * and then searches its folder. Both must agree on the field offsets and on kMaxPath.
 */
#include "Aliases.h"

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "BigEndian.h"

namespace fs = std::filesystem;

namespace {

constexpr OSType kAliasMagic = FourCC("CVal");
constexpr UInt16 kAliasVersion = 1;
// 28 bytes: magic at 0, version at 4, two zero bytes at 6, device at 8, inode at 16, path length
// at 24. The path follows at 28, without a closing zero.
constexpr size_t kHeaderSize = 4 + 2 + 2 + 8 + 8 + 4;
constexpr size_t kMaxPath = 4096;

}  // namespace

OSErr NewAlias(const FSSpec* fromFile, const FSSpec* target, AliasHandle* outAlias) {
    *outAlias = nullptr;
    if (fromFile != nullptr || target == nullptr) return paramErr;
    std::string path = FileSystem::PathOf(*target);
    if (path.empty()) return dirNFErr;
    struct stat info {};
    // lstat does not follow a symbolic link, so an alias to a link records the link itself.
    if (::lstat(path.c_str(), &info) != 0) return fnfErr;
    if (path.size() > kMaxPath) return paramErr;

    Handle h = NewHandle(SInt32(kHeaderSize + path.size()));
    if (h == nullptr) return memFullErr;
    auto* p = reinterpret_cast<UInt8*>(*h);
    BigEndian::Write32(p, kAliasMagic);
    BigEndian::Write16(p + 4, kAliasVersion);
    BigEndian::Write16(p + 6, 0);
    BigEndian::Write64(p + 8, UInt64(info.st_dev));
    BigEndian::Write64(p + 16, UInt64(info.st_ino));
    BigEndian::Write32(p + 24, UInt32(path.size()));
    std::memcpy(p + kHeaderSize, path.data(), path.size());
    *outAlias = h;
    return noErr;
}

OSErr ResolveAlias(const FSSpec* fromFile, AliasHandle alias, FSSpec* outTarget, bool* wasChanged) {
    if (fromFile != nullptr || alias == nullptr || *alias == nullptr) return paramErr;
    // The record may come from a damaged or foreign document: check every
    // field against the block before using it.
    auto size = size_t(GetHandleSize(alias));
    const auto* p = reinterpret_cast<const UInt8*>(*alias);
    if (size < kHeaderSize || BigEndian::Read32(p) != kAliasMagic || BigEndian::Read16(p + 4) != kAliasVersion) {
        return paramErr;
    }
    UInt64 device = BigEndian::Read64(p + 8);
    UInt64 inode = BigEndian::Read64(p + 16);
    size_t length = BigEndian::Read32(p + 24);
    // The size is known to be at least 28 here, so the subtraction cannot wrap. A 40-byte block
    // leaves room for 12 path bytes; a length of 13 is refused.
    if (length == 0 || length > kMaxPath || length > size - kHeaderSize) return paramErr;
    std::string path(reinterpret_cast<const char*>(p + kHeaderSize), length);
    // A relative path would depend on the current directory, and a zero byte would cut the path
    // short in lstat.
    if (path.front() != '/' || path.find('\0') != std::string::npos) return paramErr;

    struct stat info {};
    // Whatever now stands at the path is accepted; device and inode are not compared here.
    if (::lstat(path.c_str(), &info) == 0) {
        if (wasChanged != nullptr) *wasChanged = false;
        return FileSystem::MakeSpec(path, *outTarget);
    }
    std::error_code ec;
    // Searches this one folder, not those below it. If it cannot be opened, ec takes the error,
    // the loop is empty and the answer is fnfErr.
    for (const auto& entry : fs::directory_iterator(fs::path(path).parent_path(), ec)) {
        // Inode numbers are unique only within a device, so both must match.
        if (::lstat(entry.path().c_str(), &info) == 0 && UInt64(info.st_dev) == device &&
            UInt64(info.st_ino) == inode) {
            if (wasChanged != nullptr) *wasChanged = true;
            return FileSystem::MakeSpec(entry.path().string(), *outTarget);
        }
    }
    return fnfErr;
}
