// The program's own defaults: switches a developer or an administrator sets by
// hand, and the few choices the program keeps apart from the preferences file
// so as not to change that file's bytes. They live in the text file
// "Defaults" of the preferences folder, one "key = value" a line; "#" starts
// a comment line, and a key may name a path of nested entries with "/"
// ("PreviousNextMappings/soffice.bin/Next = 121"). The file is read afresh at
// each question; a line that cannot be read is reported and passed over, the
// others still count.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace AppDefaults {

// The file is read only up to this size; what follows is reported and ignored.
constexpr std::size_t kMaxFileBytes = 64 * 1024;

struct SDefaults {
    std::map<std::string, std::string> values;
    std::vector<std::string> errors;  // one per line passed over, naming the line
};

SDefaults Parse(std::string_view text);
// The text without the blanks the file allows around its keys and values (spaces, tabs).
std::string_view Trimmed(std::string_view text);

// The text under key in the defaults file; nothing when the file or the key is missing.
std::optional<std::string> GetString(const std::string& key);
// The value under key as a whole decimal number; nothing when missing or not a number.
std::optional<long> GetInteger(const std::string& key);
// A switch: on when the key holds a non-zero number.
bool IsOn(const std::string& key);
// The entries nested under path ("path/..."), keyed by the rest of their key.
std::map<std::string, std::string> GetEntriesUnder(const std::string& path);

// The text with key set to value (nothing: removed), every other line kept as
// it was. False, text unchanged, for a key or value that cannot be a line's
// (empty key, "=", "#" first, a line end).
bool SetInText(std::string& ioText, const std::string& key, const std::optional<std::string>& value);
// The same in the defaults file, which is replaced whole (a file over the
// size read is not touched). False, with the file as it was, when it could
// not be written; the reason is logged.
bool Set(const std::string& key, const std::optional<std::string>& value);

}  // namespace AppDefaults
