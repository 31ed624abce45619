#include "RecoveredDocuments.h"

#include <fcntl.h>
#include <sys/xattr.h>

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

// The note's text, taken off the copy; false where the copy has none.
bool TakeNote(int inFD, const char* inWhat, std::string& outValue) {
    constexpr std::size_t kMostNoteBytes = 16 * 1024;
    std::string value(kMostNoteBytes, '\0');
    const ssize_t length = ::fgetxattr(inFD, NoteName(inWhat).c_str(), value.data(), value.size());
    if (length < 0) return false;
    ::fremovexattr(inFD, NoteName(inWhat).c_str());
    outValue.assign(value.data(), std::size_t(length));
    return true;
}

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
    const RegularFile::SOpened copy = RegularFile::Open(inNote.copy, O_RDONLY | O_NOFOLLOW);
    return copy.IsOpen() && SetNote(copy.fd.Get(), "of", inNote.original) &&
           SetNote(copy.fd.Get(), "because", inNote.reason);
}

std::vector<SSavedInstead> TakeNotes() {
    std::vector<SSavedInstead> notes;
    const fs::path preferences = FileSystem::SpecialFolderPath(kPreferencesFolderType, true);
    const fs::path folder = preferences / kFolderName;
    // Notes are read only where nobody else can have written them.
    if (preferences.empty() || !FileSystem::IsPrivateFolder(folder.string())) return notes;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const RegularFile::SOpened copy = RegularFile::Open(it->path().string(), O_RDONLY | O_NOFOLLOW);
        if (!copy.IsOpen()) continue;
        SSavedInstead note{it->path().string(), {}, {}};
        if (!TakeNote(copy.fd.Get(), "of", note.original)) continue;
        TakeNote(copy.fd.Get(), "because", note.reason);
        notes.push_back(std::move(note));
    }
    return notes;
}

}  // namespace RecoveredDocuments
