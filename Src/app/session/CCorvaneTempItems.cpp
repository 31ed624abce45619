/*
 * Makes new files and folders in the system's temporary folder. Both kinds build a name template
 * there and let the C library complete the name and create the item in one step; the path is then
 * turned into the ids or the FSSpec the caller asked for. What is handed out is not deleted here,
 * so removing it is left to the caller.
 */
#include "CCorvaneTempItems.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "FileManager.h"
#include "Ticks.h"

namespace {

constexpr OSType kTempFileCode = FourCC("xxxx");

// The tick count keeps the names in the order they were made; the random tail makes each one new.
std::string Template(const std::string& folder, const char* prefix) {
    // At tick 5000 the folder /tmp gives /tmp/Corvane TempDir5000.XXXXXX. mkdtemp and mkostemp
    // write over the six X's in place, so these must end the string.
    return folder + "/" + prefix + std::to_string(TickCount()) + ".XXXXXX";
}

}  // namespace

bool CCorvaneTempItems::TempFolderPath(std::string& outPath) {
    SInt16 vRefNum = 0;
    SInt32 dirID = 0;
    if (FindFolder(0, kTemporaryFolderType, true, &vRefNum, &dirID) != noErr) return false;
    return FileSystem::FolderPath(vRefNum, dirID, outPath);
}

bool CCorvaneTempItems::GetCorvaneTempFolder(SInt16& outVRefNum, SInt32& outDirID, bool makeSubfolder) {
    if (!makeSubfolder) return FindFolder(0, kTemporaryFolderType, true, &outVRefNum, &outDirID) == noErr;
    std::string folder;
    if (!TempFolderPath(folder)) return false;
    std::string path = Template(folder, "Corvane TempDir");
    if (::mkdtemp(path.data()) == nullptr) return false;
    return FileSystem::FolderID(path, outVRefNum, outDirID);
}

bool CCorvaneTempItems::GetCorvaneTempFolder(FSSpec& outSpec, bool makeSubfolder) {
    SInt16 vRefNum = 0;
    SInt32 dirID = 0;
    if (!GetCorvaneTempFolder(vRefNum, dirID, makeSubfolder)) return false;
    // A Pascal string of length 1: the lone colon names the folder itself, not an item in it.
    const unsigned char itself[] = {1, ':'};
    return FSMakeFSSpec(vRefNum, dirID, itself, &outSpec) == noErr;
}

bool CCorvaneTempItems::CreateCorvaneTempFile(FSSpec& outSpec) {
    std::filesystem::path path;
    if (!CCorvaneTempItems().CreateTempFile(path)) return false;
    if (FileSystem::MakeSpec(path.string(), outSpec) != noErr) {
        std::error_code ignored;
        // Without a spec the caller could not find the file, so it is removed here.
        std::filesystem::remove(path, ignored);
        return false;
    }
    const FInfo info{kTempFileCode, kTempFileCode};
    FSpSetFInfo(&outSpec, &info);
    return true;
}

bool CCorvaneTempItems::CreateTempFile(std::filesystem::path& outPath) {
    std::string folder;
    if (!TempFolderPath(folder)) return false;
    std::string path = Template(folder, "Corvane TempFL");
    const int fd = ::mkostemp(path.data(), O_CLOEXEC);
    if (fd < 0) return false;
    ::close(fd);
    outPath = path;
    return true;
}
