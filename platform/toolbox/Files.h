// File references as the system's code uses them. An FSSpec is a folder
// (volume and folder id) plus a name; a process-wide table maps each
// (vRefNum, dirID) to an absolute folder path, and vRefNum stands for the
// file system, so "same volume" tests work. An FSRef is the canonical path of
// an item that exists. Names are the file system's names; a "/" in a name is
// taken as ":", as the file system shows it.
#pragma once

#include <string>
#include <string_view>

#include "ToolboxTypes.h"

struct FSSpec {
    SInt16 vRefNum = 0;
    SInt32 parID = 0;
    Str255 name = {0};
};

struct FSRef {
    std::string path;
};

constexpr SInt32 fsRtParID = 1;  // the parent of the root folder
constexpr SInt32 fsRtDirID = 2;  // the root folder

namespace FileSystem {

// The absolute folder of a (vRefNum, dirID) pair; false when it is unknown.
bool FolderPath(SInt16 vRefNum, SInt32 dirID, std::string& outPath);
// Registers (or finds) an existing folder; false when it is not a folder.
bool FolderID(const std::string& folderPath, SInt16& outVRefNum, SInt32& outDirID);
// The FSSpec of a path whose folder exists: noErr when the item exists, fnfErr
// when only its folder does (out is still filled), dirNFErr otherwise.
OSErr MakeSpec(std::string_view path, FSSpec& out);
// The file-system name for a spec's name: "/" becomes ":".
std::string PosixName(ConstStringPtr name);
// The folder's path joined with the name; empty when the folder is unknown.
std::string PathOf(const FSSpec& spec);
bool SameSpec(const FSSpec& a, const FSSpec& b);

}  // namespace FileSystem

// An empty name or ":" names the folder dirID itself.
OSErr FSMakeFSSpec(SInt16 vRefNum, SInt32 dirID, ConstStringPtr name, FSSpec* outSpec);
// fnfErr for a missing item in an existing folder, dirNFErr without the folder.
OSErr FSpMakeFSRef(const FSSpec* spec, FSRef* outRef);
// paramErr when the path and its NUL do not fit in maxSize bytes.
OSErr FSRefMakePath(const FSRef* ref, UInt8* outPath, UInt32 maxSize);
// The item's own spec (its folder and name).
OSErr FSGetCatalogInfo(const FSRef* ref, FSSpec* outSpec);
// The colon-separated full path of the item ("home:ann:Board 1"); a ":" in a
// name shows as "/". The path is made even for a missing item, which answers
// fnfErr; an unknown folder answers dirNFErr and an empty path.
OSErr FSpGetFullPath(const FSSpec* spec, std::string& outPath);
