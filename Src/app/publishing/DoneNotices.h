// Notices of finished output (a publication, an export, pages handed to the
// mail program): the desktop says what went where and, for files in a folder,
// offers to open the folder. A new notice takes the place of the last one.
#pragma once

#include <filesystem>
#include <string>

namespace DoneNotices {

// inText: UTF-8. inFolder: the folder the notice offers to open; empty for none.
void Tell(const std::string& inText, const std::filesystem::path& inFolder = {});

}  // namespace DoneNotices
