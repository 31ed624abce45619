// File names of exported pages: page titles made safe as names, the numbered
// names of a many-page export, the name's extension following the format, and
// the first free name in a folder.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "ToolboxTypes.h"

namespace ExportNames {

// The title as a file name (UTF-8): ":", "/" and NUL become "-". Empty for a
// title that names no file of its own ("", "." and "..").
std::string SafeFileName(const std::string& title);

// The files of count pages saved under name: name itself for one page; for
// more, "1 name" … "count name", with name cut to leave room for the number
// (30 characters less one digit up to 8 pages, two up to 98, three up to 998,
// else four).
std::vector<std::string> NumberedNames(const std::string& name, size_t count);

// "." and the extension's characters without blanks and zero bytes; empty
// for 0 or an all-blank extension.
std::string ExtensionSuffix(OSType extension);
// The name with everything from its last "." replaced by the extension's
// suffix (appended when it has no "."); answers where the suffix starts.
std::string WithExtension(const std::string& name, OSType extension, size_t* outStemLength = nullptr);

// Characters (not bytes) of a UTF-8 text, and its first count characters.
size_t CharacterCount(const std::string& text);
std::string FirstCharacters(const std::string& text, size_t count);

// base, else "base 1", "base 2" … (each followed by suffix): the first name
// no entry of folder has; empty when the folder cannot be read.
std::string FreeName(const std::filesystem::path& folder, const std::string& base, const std::string& suffix = "");

}  // namespace ExportNames
