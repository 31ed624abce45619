// Creating and deleting files, file types and creators, and the
// special folders. Types and creators live in the extended attributes
// user.corvane.type and user.corvane.creator (4 bytes each); a missing
// attribute reads as '????', and a file system without attributes is no error.
#pragma once

#include <string>
#include <system_error>

#include "Files.h"

struct FInfo {
    OSType fdType = 0;
    OSType fdCreator = 0;
};

constexpr OSType kUnknownFileType = FourCC("????");
constexpr OSType kPreferencesFolderType = FourCC("pref");
constexpr OSType kTemporaryFolderType = FourCC("temp");

// dupFNErr when the name is taken; the file is created empty, mode 0600.
OSErr FSpCreate(const FSSpec* spec, OSType creator, OSType fileType, SInt16 script);
// dupFNErr when the name is taken; mode 0700.
OSErr FSpDirCreate(const FSSpec* spec, SInt16 script, SInt32* outDirID);
// A file, or an empty folder.
OSErr FSpDelete(const FSSpec* spec);
OSErr FSpGetFInfo(const FSSpec* spec, FInfo* outInfo);
OSErr FSpSetFInfo(const FSSpec* spec, const FInfo* info);
// The data size of a file.
OSErr FSpGetFileSize(const FSSpec* spec, SInt64* outSize);
// A folder and everything in it.
OSErr DeleteDirectory(SInt16 vRefNum, SInt32 dirID, ConstStringPtr name);

// 'pref': $XDG_CONFIG_HOME/Corvane (else ~/.config/Corvane); 'temp': a
// private per-user folder ($XDG_RUNTIME_DIR/Corvane, else one made under
// the system's temporary folder). Both are created mode 0700 when asked; the
// temporary folder must be this user's alone (else permErr). fnfErr for a missing folder not to be created.
OSErr FindFolder(SInt16 vRefNum, OSType folderType, bool createFolder, SInt16* outVRefNum, SInt32* outDirID);

namespace FileSystem {
// The path of a special folder, as FindFolder finds it; empty where there is none.
std::string SpecialFolderPath(OSType folderType, bool createFolder);
// Puts a special folder elsewhere (tests); an empty path returns to the default.
void SetSpecialFolder(OSType folderType, const std::string& path);
// The File Manager's code for a failed system call's errno.
OSErr ErrorOfErrno(int error);
// The same for a standard error code; ioErr for one that is no errno.
OSErr ErrorOf(const std::error_code& error);
// Whether this user may write the file at the path, a link followed: the system allows it and the file's
// own mode grants it to the user (as its owner, by group or as anyone). The mode is asked for root too, so
// that a file marked read-only is not replaced by mistake. True where nothing stands at the path.
bool MayWriteFile(const std::string& path);
// Whether the path names, without following a link, a folder of this user's that nobody else may enter.
bool IsPrivateFolder(const std::string& path);
// Makes the folder (mode 0700) where nothing stands, and closes a folder of this user's to everyone else;
// false for anything else at the path (a link, a file, another user's folder), which is left as it is.
bool MakePrivateFolder(const std::string& path);
}  // namespace FileSystem
