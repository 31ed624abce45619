// The folder "Recovered Documents" of the preferences folder, this user's
// alone: where the session's end writes a lesson that has no file yet, or
// whose own file could not be written, and an autosave one whose file is
// read-only. A copy of the second kind carries a
// note (the file it stands for and why) until the next start tells of it.
#pragma once

#include <string>
#include <vector>

#include "Files.h"

namespace RecoveredDocuments {

// A file not yet made in the folder, named after inName (UTF-8, the document
// extension added); false when there is no such place. Anything else standing
// where the folder should (a link, another user's folder) is set aside first.
bool NewFile(const std::string& inName, FSSpec& outSpec);

struct SSavedInstead {
    std::string copy;      // the copy's path
    std::string original;  // the path of the file that could not be written
    std::string reason;    // why, as the failed save said it (Mac OS Roman)
};

// Notes on the copy which file's changes it holds and why they are not there.
bool NoteSavedInstead(const SSavedInstead& inNote);
// The copies noted so and not yet told of, each marked told as it is read.
std::vector<SSavedInstead> TakeNotes();
// Whether the file lies in the folder: a copy that is no place of the user's own choosing.
bool Holds(const std::string& inPath);
// The file whose changes a copy in the folder holds, as its note names it; empty where none is named.
std::string OriginalOf(const std::string& inCopy);

}  // namespace RecoveredDocuments
