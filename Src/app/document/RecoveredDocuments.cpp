#include "RecoveredDocuments.h"

#include <fcntl.h>
#include <sys/xattr.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "Diagnostics.h"
#include "ExportNames.h"
#include "FileManager.h"
#include "ProductCodes.h"
#include "ProductIdentity.h"
#include "RegularFile.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kFolderName = "Recovered Documents";

// A planted entry (a link into a shared folder, another user's folder) would
// receive the lesson. It is kept, under a name of its own, and a private
// folder takes its place.
bool MakeFolder(const fs::path& inFolder) {
    if (FileSystem::MakePrivateFolder(inFolder.string())) return true;
    const std::string aside =
        ExportNames::FreeName(inFolder.parent_path(), std::string(kFolderName) + " (not private)");
    if (aside.empty() || std::rename(inFolder.c_str(), (inFolder.parent_path() / aside).c_str()) != 0) {
        LogDiagnostic(inFolder.string() + " is not a private folder of this user's and cannot be set aside");
        return false;
    }
    LogDiagnostic(inFolder.string() + " was not a private folder of this user's; it is now " + aside);
    return FileSystem::MakePrivateFolder(inFolder.string());
}

std::string NoteName(const char* inWhat) { return "user." + ProductIdentity::Get().mKey + ".saved-instead-" + inWhat; }

bool SetNote(int inFD, const char* inWhat, const std::string& inValue) {
    return ::fsetxattr(inFD, NoteName(inWhat).c_str(), inValue.data(), inValue.size(), 0) == 0;
}

// The note's text; false where the copy has none.
bool ReadNote(int inFD, const char* inWhat, std::string& outValue) {
    constexpr std::size_t kMostNoteBytes = 16 * 1024;
    std::string value(kMostNoteBytes, '\0');
    const ssize_t length = ::fgetxattr(inFD, NoteName(inWhat).c_str(), value.data(), value.size());
    if (length < 0) return false;
    outValue.assign(value.data(), std::size_t(length));
    return true;
}

// The folder, where it is there and nobody else can have written notes into it; empty elsewhere.
fs::path PrivateFolder() {
    const fs::path preferences = FileSystem::SpecialFolderPath(kPreferencesFolderType, false);
    if (preferences.empty() || !FileSystem::IsPrivateFolder((preferences / kFolderName).string())) return {};
    return preferences / kFolderName;
}

// A regular file directly in the folder, opened to read its notes.
UniqueFd OpenCopy(const fs::path& inCopy) { return RegularFile::Open(inCopy.string(), O_RDONLY | O_NOFOLLOW).fd; }

}  // namespace

namespace RecoveredDocuments {

bool NewFile(const std::string& inName, FSSpec& outSpec) {
    const fs::path preferences = FileSystem::SpecialFolderPath(kPreferencesFolderType, true);
    if (preferences.empty()) return false;
    const fs::path folder = preferences / kFolderName;
    if (!MakeFolder(folder)) return false;
    const std::string name = ExportNames::FreeName(folder, inName, std::string(".") + kCorvaneDocExtension);
    return !name.empty() && FileSystem::MakeSpec((folder / name).string(), outSpec) == fnfErr;
}

bool NoteSavedInstead(const SSavedInstead& inNote) {
    const UniqueFd copy = OpenCopy(inNote.copy);
    return copy.IsOpen() && SetNote(copy.Get(), "of", inNote.original) && SetNote(copy.Get(), "because", inNote.reason);
}

// The reason is the mark of a note not yet told; the original stays named, for the copy's Save As.
std::vector<SSavedInstead> TakeNotes() {
    std::vector<SSavedInstead> notes;
    const fs::path folder = PrivateFolder();
    if (folder.empty()) return notes;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const UniqueFd copy = OpenCopy(it->path());
        SSavedInstead note{it->path().string(), {}, {}};
        if (!copy.IsOpen() || !ReadNote(copy.Get(), "of", note.original) ||
            !ReadNote(copy.Get(), "because", note.reason)) {
            continue;
        }
        ::fremovexattr(copy.Get(), NoteName("because").c_str());
        notes.push_back(std::move(note));
    }
    std::sort(notes.begin(), notes.end(), [](const auto& a, const auto& b) { return a.copy < b.copy; });
    return notes;
}

bool Holds(const std::string& inPath) {
    const fs::path folder = PrivateFolder();
    return !folder.empty() && fs::path(inPath).parent_path() == folder;
}

std::string OriginalOf(const std::string& inCopy) {
    std::string original;
    if (!Holds(inCopy)) return original;
    const UniqueFd copy = OpenCopy(inCopy);
    if (!copy.IsOpen() || !ReadNote(copy.Get(), "of", original)) original.clear();
    return original;
}

}  // namespace RecoveredDocuments
