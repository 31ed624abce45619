/*
 * Maps File Manager calls onto POSIX ones: a spec becomes a path through FileSystem::PathOf, the
 * system call runs, and a failed call's errno becomes an OSErr. An empty path means the spec's
 * folder is unknown and gives dirNFErr. Type and creator codes are kept beside the data in
 * extended attributes. Special folders come from a mutex-guarded table of overrides or else from
 * the environment, and FindFolder creates and checks them before giving out their ids.
 */
#include "FileManager.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <vector>

#include "BigEndian.h"
#include "ProductIdentity.h"
#include "TextUtils.h"
#include "UniqueFd.h"

namespace fs = std::filesystem;

namespace {

// "user.<key>.type" and "user.<key>.creator".
std::string CodeAttribute(const char* code) { return "user." + ProductIdentity::Get().mKey + "." + code; }

// Call it only after a failure: 0, like any errno not listed, gives ioErr.
OSErr FromErrno(int error) {
    switch (error) {
        case EEXIST:
            return dupFNErr;
        case ENOENT:
            return fnfErr;
        case ENOTDIR:
            return dirNFErr;
        case ENOSPC:
        case EDQUOT:
            return dskFulErr;
        case EACCES:
        case EPERM:
            return wrPermErr;
        case EROFS:
            return vLckdErr;
        case ENOTEMPTY:
            return fBsyErr;
        default:
            return ioErr;
    }
}

bool IsInGroup(gid_t group) {
    // The effective group need not appear in the supplementary list that getgroups returns, so it
    // is compared first.
    if (group == ::getegid()) return true;
    // A size of 0 asks only for the number of groups, which then sizes the buffer.
    const int count = ::getgroups(0, nullptr);
    if (count <= 0) return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    const int got = ::getgroups(count, groups.data());
    return got > 0 && std::find(groups.begin(), groups.begin() + got, group) != groups.begin() + got;
}

OSType ReadCode(const std::string& path, const char* code) {
    UInt8 bytes[4];
    ssize_t n = ::getxattr(path.c_str(), CodeAttribute(code).c_str(), bytes, sizeof bytes);
    // getxattr gives -1 for a missing attribute or one longer than the buffer, and a smaller count
    // for a shorter one; each of these reads as the unknown type.
    return n == 4 ? BigEndian::Read32(bytes) : kUnknownFileType;
}

void WriteCode(const std::string& path, const char* code, OSType value) {
    UInt8 bytes[4];
    BigEndian::Write32(bytes, value);
    ::setxattr(path.c_str(), CodeAttribute(code).c_str(), bytes, sizeof bytes, 0);  // no attribute support is no error
}

std::mutex gFolderMutex;
std::map<OSType, std::string> gSpecialFolders;

// The built-in place of a special folder, or an empty string when the product has no name, the
// type is another one, or HOME is needed and not set.
std::string DefaultFolder(OSType folderType) {
    const std::string& name = ProductIdentity::Get().mName;
    if (name.empty()) return {};
    if (folderType == kPreferencesFolderType) {
        const char* config = std::getenv("XDG_CONFIG_HOME");
        // A relative value is ignored, as the XDG rules ask. With /cfg here and the name N, the
        // folder is /cfg/N.
        if (config != nullptr && config[0] == '/') return std::string(config) + "/" + name;
        const char* home = std::getenv("HOME");
        return home == nullptr ? std::string() : std::string(home) + "/.config/" + name;
    }
    if (folderType == kTemporaryFolderType) {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        if (runtime != nullptr && runtime[0] == '/') return std::string(runtime) + "/" + name;
        std::error_code ec;
        // The user id keeps users apart in the shared temporary folder: name N and user 1000 give
        // N-1000 there.
        return (fs::temp_directory_path(ec) / (name + "-" + std::to_string(::getuid()))).string();
    }
    return {};
}

}  // namespace

OSErr FSpCreate(const FSSpec* spec, OSType creator, OSType fileType, SInt16 /*script*/) {
    std::string path = FileSystem::PathOf(*spec);
    if (path.empty()) return dirNFErr;
    // O_EXCL makes the check and the creation one step: a name already taken, even by a dangling
    // link, fails with EEXIST and becomes dupFNErr.
    UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!fd.IsOpen()) return FromErrno(errno);
    WriteCode(path, "type", fileType);
    WriteCode(path, "creator", creator);
    return noErr;
}

OSErr FSpDirCreate(const FSSpec* spec, SInt16 /*script*/, SInt32* outDirID) {
    std::string path = FileSystem::PathOf(*spec);
    if (path.empty()) return dirNFErr;
    if (::mkdir(path.c_str(), 0700) != 0) return FromErrno(errno);
    SInt16 vRefNum = 0;
    SInt32 dirID = 0;
    // Enters the new folder in the folder table, which is where its dirID comes from.
    if (!FileSystem::FolderID(path, vRefNum, dirID)) return ioErr;
    if (outDirID != nullptr) *outDirID = dirID;
    return noErr;
}

OSErr FSpDelete(const FSSpec* spec) {
    std::string path = FileSystem::PathOf(*spec);
    if (path.empty()) return dirNFErr;
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return FromErrno(errno);
    // lstat does not follow links, so a link to a folder is unlinked itself and its target stays.
    // rmdir refuses a folder with contents, which comes back as fBsyErr.
    int result = S_ISDIR(info.st_mode) ? ::rmdir(path.c_str()) : ::unlink(path.c_str());
    return result == 0 ? OSErr(noErr) : FromErrno(errno);
}

OSErr FSpGetFInfo(const FSSpec* spec, FInfo* outInfo) {
    std::string path = FileSystem::PathOf(*spec);
    struct stat info {};
    if (path.empty()) return dirNFErr;
    if (::lstat(path.c_str(), &info) != 0) return FromErrno(errno);
    outInfo->fdType = ReadCode(path, "type");
    outInfo->fdCreator = ReadCode(path, "creator");
    return noErr;
}

OSErr FSpSetFInfo(const FSSpec* spec, const FInfo* info) {
    std::string path = FileSystem::PathOf(*spec);
    struct stat st {};
    if (path.empty()) return dirNFErr;
    if (::lstat(path.c_str(), &st) != 0) return FromErrno(errno);
    WriteCode(path, "type", info->fdType);
    WriteCode(path, "creator", info->fdCreator);
    return noErr;
}

OSErr FSpGetFileSize(const FSSpec* spec, SInt64* outSize) {
    std::string path = FileSystem::PathOf(*spec);
    struct stat info {};
    if (path.empty()) return dirNFErr;
    // Follows a link, unlike the lstat calls above, so the size is that of the file it points to.
    if (::stat(path.c_str(), &info) != 0) return FromErrno(errno);
    *outSize = SInt64(info.st_size);
    return noErr;
}

OSErr DeleteDirectory(SInt16 vRefNum, SInt32 dirID, ConstStringPtr name) {
    FSSpec spec;
    // An empty name selects the folder dirID itself. A missing item ends here with fnfErr.
    OSErr err = FSMakeFSSpec(vRefNum, dirID, name, &spec);
    if (err != noErr) return err;
    std::string path = FileSystem::PathOf(spec);
    std::error_code ec;
    // The status of the item itself is taken, so a link to a folder is refused and its target is
    // not emptied.
    if (!fs::is_directory(fs::symlink_status(path, ec))) return dirNFErr;
    fs::remove_all(path, ec);
    // After an error part of the contents may already be gone.
    return ec ? ioErr : noErr;
}

// Takes the path from the override or the default, creates the folder if asked, checks what stands
// there, and only then registers it for its ids. The outputs are set only on success.
OSErr FindFolder(SInt16 /*vRefNum*/, OSType folderType, bool createFolder, SInt16* outVRefNum, SInt32* outDirID) {
    std::string path;
    {
        std::lock_guard lock(gFolderMutex);
        auto it = gSpecialFolders.find(folderType);
        path = it != gSpecialFolders.end() ? it->second : DefaultFolder(folderType);
    }
    if (path.empty()) return fnfErr;
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        if (!createFolder) return fnfErr;
        std::error_code ec;
        // Only the parents are made here, with default permissions; the folder itself is left to
        // mkdir so that it starts as 0700. An error is not lost, because mkdir then fails too.
        fs::create_directories(fs::path(path).parent_path(), ec);
        // EEXIST means that something appeared after the lstat; the checks below decide whether it
        // will do.
        if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return FromErrno(errno);
    }
    // A planted temporary folder could receive our temporary files.
    if (folderType == kTemporaryFolderType && !FileSystem::IsPrivateFolder(path)) return permErr;
    // info is still zeroed when the folder was just made, and describes the link when the path is
    // one, so stat looks again with links followed. A preferences folder may thus be a link to a
    // folder, while anything else gives dirNFErr.
    if (!S_ISDIR(info.st_mode) && ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) return dirNFErr;
    return FileSystem::FolderID(path, *outVRefNum, *outDirID) ? noErr : dirNFErr;
}

namespace FileSystem {

std::string SpecialFolderPath(OSType folderType, bool createFolder) {
    SInt16 vRefNum = 0;
    SInt32 dirID = 0;
    std::string path;
    // Going through the ids gives the path as the folder table holds it, absolute and with links
    // resolved.
    if (FindFolder(0, folderType, createFolder, &vRefNum, &dirID) != noErr || !FolderPath(vRefNum, dirID, path))
        return {};
    return path;
}

bool MayWriteFile(const std::string& path) {
    struct stat info {};
    // ENOENT also covers a dangling link, since stat follows it. Other failures, such as a folder
    // that may not be searched, answer false.
    if (::stat(path.c_str(), &info) != 0) return errno == ENOENT;
    // AT_EACCESS asks for the effective user and group, the ones that opening the file would use.
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) return false;
    // The first class that fits decides alone, as in the kernel: an owner facing mode 0460 gets
    // false although the group may write.
    if (info.st_uid == ::geteuid()) return (info.st_mode & S_IWUSR) != 0;
    if (IsInGroup(info.st_gid)) return (info.st_mode & S_IWGRP) != 0;
    return (info.st_mode & S_IWOTH) != 0;
}

bool IsPrivateFolder(const std::string& path) {
    struct stat info {};
    // 077 covers all the group and other bits, so 0700 passes and 0750 does not.
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() &&
           (info.st_mode & 077) == 0;
}

bool MakePrivateFolder(const std::string& path) {
    // A folder that already exists is no failure here; it is examined below.
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
    // Looked at as opened, so that what is closed is what was looked at.
    UniqueFd folder(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat info {};
    if (!folder.IsOpen() || ::fstat(folder.Get(), &info) != 0 || info.st_uid != ::geteuid()) return false;
    // Mode 0755 leaves 055 under the mask and is changed to 0700; a mode without group or other
    // bits is kept as it is. Working on the descriptor keeps a swap of the path from redirecting
    // the change.
    return (info.st_mode & 077) == 0 || ::fchmod(folder.Get(), 0700) == 0;
}

void SetSpecialFolder(OSType folderType, const std::string& path) {
    // Affects later lookups only; ids that FindFolder already gave out keep their folder.
    std::lock_guard lock(gFolderMutex);
    if (path.empty()) {
        gSpecialFolders.erase(folderType);
    } else {
        gSpecialFolders[folderType] = path;
    }
}

OSErr ErrorOfErrno(int error) { return FromErrno(error); }

OSErr ErrorOf(const std::error_code& error) {
    // On POSIX both categories carry errno numbers; in any other category the same number would
    // mean something else.
    const bool fromErrno = error.category() == std::generic_category() || error.category() == std::system_category();
    return fromErrno ? FromErrno(error.value()) : ioErr;
}

}  // namespace FileSystem
