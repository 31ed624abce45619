// Temporary folders and files of this program, in its private temporary
// folder. Every item is created new and exclusively, even when several are
// asked for within one tick, so no caller is ever handed another's file.
// Their users delete them.
#pragma once

#include <filesystem>

#include "Files.h"
#include "PageServices.h"

class CCorvaneTempItems : public ATempFileMaker {
public:
    // The temporary folder itself, or a new uniquely named subfolder of it ("Corvane TempDir..."); false when
    // neither can be had.
    static bool GetCorvaneTempFolder(SInt16& outVRefNum, SInt32& outDirID, bool makeSubfolder);
    // The same, as the FSSpec of the folder itself.
    static bool GetCorvaneTempFolder(FSSpec& outSpec, bool makeSubfolder);
    // A new empty file "Corvane TempFL..." (type and creator 'xxxx') in the temporary folder.
    static bool CreateCorvaneTempFile(FSSpec& outSpec);

    // For the picture copies of pages.
    bool CreateTempFile(std::filesystem::path& outPath) override;

private:
    static bool TempFolderPath(std::string& outPath);
};
