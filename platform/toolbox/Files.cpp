/*
 * Translates between POSIX paths and the (volume, folder id, name) form of an FSSpec. FolderID
 * enters a folder in a process-wide table and FolderPath reads it back, so a pair is known only
 * after FolderID has seen its folder. MakeSpec splits a path into a registered folder and a name,
 * and PathOf joins them again. The table has its own mutex and its entries are not removed, so an
 * id outlives the folder it was made for.
 */
#include "Files.h"

#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <vector>

#include "TextUtils.h"

namespace fs = std::filesystem;

namespace {

// Folder ids are handed out as folders are first seen and stay fixed for the
// life of the process.
struct FolderTable {
    std::mutex mutex;
    std::vector<dev_t> devices;                              // index i is vRefNum -(i + 1)
    std::map<std::pair<SInt16, SInt32>, std::string> paths;  // (vRefNum, dirID) -> folder
    // The reverse of paths; FolderID fills both under one lock so that they agree.
    std::map<std::string, std::pair<SInt16, SInt32>> ids;
    // The first id after the root's, so numbering starts at 3.
    SInt32 nextID = fsRtDirID + 1;
};

FolderTable& Table() {
    static FolderTable table;
    return table;
}

std::string JoinPath(const std::string& folder, const std::string& name) {
    if (name.empty()) return folder;
    // The root already ends in a slash, so adding another would give "//name".
    return folder == "/" ? "/" + name : folder + "/" + name;
}

}  // namespace

namespace FileSystem {

bool FolderPath(SInt16 vRefNum, SInt32 dirID, std::string& outPath) {
    FolderTable& table = Table();
    std::lock_guard lock(table.mutex);
    auto it = table.paths.find({vRefNum, dirID});
    if (it == table.paths.end()) return false;
    outPath = it->second;
    return true;
}

bool FolderID(const std::string& folderPath, SInt16& outVRefNum, SInt32& outDirID) {
    std::error_code ec;
    // Resolves links and dots, so that different spellings of one folder share one id.
    fs::path canonical = fs::weakly_canonical(fs::absolute(folderPath, ec), ec);
    if (ec) return false;
    std::string path = canonical.string();
    // "/a/" and "/a" must be the same key; the root's only slash stays.
    if (path.size() > 1 && path.back() == '/') path.pop_back();
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;

    FolderTable& table = Table();
    std::lock_guard lock(table.mutex);
    if (auto it = table.ids.find(path); it != table.ids.end()) {
        outVRefNum = it->second.first;
        outDirID = it->second.second;
        return true;
    }
    // A linear search for the file system's device number; a new one goes at the end, so earlier
    // volume numbers do not change.
    size_t device = 0;
    while (device < table.devices.size() && table.devices[device] != info.st_dev) ++device;
    if (device == table.devices.size()) table.devices.push_back(info.st_dev);
    // Index 0 gives -1 and index 1 gives -2, so a volume number is always negative.
    SInt16 vRefNum = SInt16(-SInt32(device) - 1);
    // The root has its fixed id, and nextID advances only for other folders.
    SInt32 dirID = path == "/" ? fsRtDirID : table.nextID++;
    table.ids[path] = {vRefNum, dirID};
    table.paths[{vRefNum, dirID}] = path;
    outVRefNum = vRefNum;
    outDirID = dirID;
    return true;
}

OSErr MakeSpec(std::string_view pathText, FSSpec& out) {
    fs::path path(pathText);
    if (path.empty()) return paramErr;
    std::string name = path.filename().string();
    // These endings carry no name of their own: "/a/b/" has an empty filename and "/a/b/.." ends
    // in dots.
    if (name.empty() || name == "." || name == "..") {
        // A folder path: make the FSSpec of the folder itself.
        std::error_code ec;
        fs::path canonical = fs::weakly_canonical(fs::absolute(path, ec), ec);
        if (ec) return dirNFErr;
        std::string text = canonical.string();
        if (text.size() > 1 && text.back() == '/') text.pop_back();
        // The root has no parent folder to register, so it gets the reserved parent id and an
        // empty name.
        if (text == "/") {
            SInt32 rootID = 0;
            if (!FolderID(text, out.vRefNum, rootID)) return dirNFErr;
            out.parID = fsRtParID;
            out.name[0] = 0;
            return noErr;
        }
        // The canonical text ends in a real name, "/a" for "/a/b/..", so this goes only one level
        // deep.
        return MakeSpec(text, out);
    }
    fs::path folder = path.parent_path();
    // A bare name such as "x" has no parent part and is taken from the current directory.
    if (folder.empty()) folder = fs::current_path();
    SInt16 vRefNum = 0;
    SInt32 dirID = 0;
    if (!FolderID(folder.string(), vRefNum, dirID)) return dirNFErr;
    out.vRefNum = vRefNum;
    out.parID = dirID;
    PString::Assign(out.name, name);
    struct stat info {};
    // out is complete by now, so a caller can use the spec of a missing item to create it. lstat
    // counts a dangling link as existing.
    return ::lstat(path.c_str(), &info) == 0 ? noErr : fnfErr;
}

std::string PosixName(ConstStringPtr name) {
    std::string text = PString::ToString(name);
    for (char& c : text) {
        // A POSIX name cannot hold a slash, so "a/b" is looked up as "a:b"; FSpGetFullPath swaps
        // it back for display.
        if (c == '/') c = ':';
    }
    return text;
}

std::string PathOf(const FSSpec& spec) {
    std::string folder;
    if (!FolderPath(spec.vRefNum, spec.parID, folder)) return {};
    return JoinPath(folder, PosixName(spec.name));
}

bool SameSpec(const FSSpec& a, const FSSpec& b) {
    // Compares ids and the exact name without touching the disk, so items that do not exist can be
    // compared too.
    return a.vRefNum == b.vRefNum && a.parID == b.parID && PString::View(a.name) == PString::View(b.name);
}

}  // namespace FileSystem

OSErr FSMakeFSSpec(SInt16 vRefNum, SInt32 dirID, ConstStringPtr name, FSSpec* outSpec) {
    std::string folder;
    if (!FileSystem::FolderPath(vRefNum, dirID, folder)) return dirNFErr;
    std::string_view nameText = name == nullptr ? std::string_view() : PString::View(name);
    // Joining would only add an empty or ":" component, so the folder's own path is used.
    if (nameText.empty() || nameText == ":") return FileSystem::MakeSpec(folder, *outSpec);
    return FileSystem::MakeSpec(JoinPath(folder, FileSystem::PosixName(name)), *outSpec);
}

OSErr FSpMakeFSRef(const FSSpec* spec, FSRef* outRef) {
    std::string folder;
    if (!FileSystem::FolderPath(spec->vRefNum, spec->parID, folder)) return dirNFErr;
    struct stat info {};
    // Checked before the item, so that a folder deleted since its registration gives dirNFErr and
    // not fnfErr.
    if (::stat(folder.c_str(), &info) != 0) return dirNFErr;
    std::string path = FileSystem::PathOf(*spec);
    if (::lstat(path.c_str(), &info) != 0) return fnfErr;
    outRef->path = path;
    return noErr;
}

OSErr FSRefMakePath(const FSRef* ref, UInt8* outPath, UInt32 maxSize) {
    // The extra byte is for the NUL: a path of 9 bytes needs a maxSize of at least 10. Nothing is
    // written when it does not fit.
    if (outPath == nullptr || ref->path.size() + 1 > maxSize) return paramErr;
    ref->path.copy(reinterpret_cast<char*>(outPath), ref->path.size());
    outPath[ref->path.size()] = 0;
    return noErr;
}

OSErr FSGetCatalogInfo(const FSRef* ref, FSSpec* outSpec) {
    if (ref->path.empty()) return paramErr;
    // Looks at the disk again, so an item removed since the reference was made gives fnfErr.
    return FileSystem::MakeSpec(ref->path, *outSpec);
}

OSErr FSpGetFullPath(const FSSpec* spec, std::string& outPath) {
    outPath.clear();
    std::string path = FileSystem::PathOf(*spec);
    if (path.empty()) return dirNFErr;
    // relative_path drops the leading slash, so "/home/ann/x" becomes "home:ann:x" with no empty
    // first part.
    for (const fs::path& part : fs::path(path).relative_path()) {
        std::string component = part.string();
        for (char& c : component) {
            // The colon is the separator here, so one inside a name has to change before the parts
            // are joined.
            if (c == ':') c = '/';
        }
        if (!outPath.empty()) outPath += ':';
        outPath += component;
    }
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? noErr : fnfErr;
}
