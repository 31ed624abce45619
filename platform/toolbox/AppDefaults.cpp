/*
 * Reads and changes a small text file of "key = value" lines. The getters go through ReadDefaults,
 * which finds the file, reads a bounded part of it and has Parse turn it into a map; nothing is
 * cached between calls. Set instead edits the raw text with SetInText and writes it back, so
 * comments and unreadable lines survive. Both ways share ReadHead and Trimmed, and so agree on the
 * size limit and on what counts as a blank.
 */
#include "AppDefaults.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "Diagnostics.h"
#include "FileManager.h"
#include "Files.h"
#include "RegularFile.h"
#include "SafeFileWriter.h"

using AppDefaults::Trimmed;

namespace {

// Empty when there is no preferences folder. Only Set asks for the folder to be created; reading
// leaves the disk as it is.
std::string DefaultsPath(bool create = false) {
    const std::string folder = FileSystem::SpecialFolderPath(kPreferencesFolderType, create);
    return folder.empty() ? folder : folder + "/Defaults";
}

// The key of a line that sets one; empty for comments, blank and unreadable lines.
std::string_view KeyOfLine(std::string_view line) {
    line = Trimmed(line);
    if (line.empty() || line.front() == '#') return {};
    // The first '=' ends the key, as in Parse. A line such as "= 5" yields an empty key, which
    // SetInText never looks for.
    const std::size_t equals = line.find('=');
    return equals == std::string_view::npos ? std::string_view() : Trimmed(line.substr(0, equals));
}

bool CanBeLineText(const std::string& text) { return text.find_first_of("\r\n") == std::string::npos; }

// Set depends on the difference: kNone lets it start a new file, while kUnreadable stops it from
// replacing a file whose contents it does not know.
enum class EFileRead { kNone, kRead, kUnreadable };

// The file's first kMaxFileBytes and one more, so that a longer one is known for it. A file that is no regular
// file is not read, nor waited on.
EFileRead ReadHead(const std::string& path, std::string& outText) {
    const RegularFile::SOpened file = RegularFile::Open(path, O_RDONLY);
    if (!file.IsOpen() && file.error == ENOENT) return EFileRead::kNone;
    if (file.notRegular) LogDiagnostic("Defaults: " + path + " is " + RegularFile::KindOf(file.info) + ", not a file");
    if (!file.IsOpen()) return EFileRead::kUnreadable;
    // A 10-byte file gets an 11-byte buffer, a 70000-byte file one of 65537. Text longer than
    // kMaxFileBytes therefore tells both callers that the file is over the limit.
    outText.assign(std::min<std::size_t>(std::size_t(file.info.st_size), AppDefaults::kMaxFileBytes) + 1, '\0');
    const ssize_t read = RegularFile::ReadAt(file.fd.Get(), 0, outText.data(), outText.size());
    if (read < 0) return EFileRead::kUnreadable;
    outText.resize(std::size_t(read));
    return EFileRead::kRead;
}

AppDefaults::SDefaults ReadDefaults() {
    const std::string path = DefaultsPath();
    if (path.empty()) return {};
    std::string text;
    if (ReadHead(path, text) != EFileRead::kRead) return {};
    if (text.size() > AppDefaults::kMaxFileBytes) {
        LogDiagnostic("Defaults: " + path + " is longer than " + std::to_string(AppDefaults::kMaxFileBytes) +
                      " bytes; the rest is ignored");
        // The limit may fall inside a line, and half a value must not be taken for a whole one, so
        // the text is cut at the last line end within the limit. If there is none, nothing is
        // kept.
        const std::size_t lastLineEnd = text.rfind('\n', AppDefaults::kMaxFileBytes - 1);
        text.resize(lastLineEnd == std::string::npos ? 0 : lastLineEnd);
    }
    AppDefaults::SDefaults defaults = AppDefaults::Parse(text);
    for (const std::string& error : defaults.errors) LogDiagnostic("Defaults: " + path + ": " + error);
    return defaults;
}

}  // namespace

std::string_view AppDefaults::Trimmed(std::string_view text) {
    // '\r' counts as a blank, so files with CRLF line ends read the same as those with LF.
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

AppDefaults::SDefaults AppDefaults::Parse(std::string_view text) {
    SDefaults defaults;
    int lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = Trimmed(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Counts blank and comment lines too, so that the number in an error matches what an
        // editor shows.
        ++lineNumber;
        if (line.empty() || line.front() == '#') continue;
        const std::size_t equals = line.find('=');
        // Without '=' this takes the whole line, and the npos test below then rejects it.
        const std::string_view key = Trimmed(line.substr(0, equals));
        if (equals == std::string_view::npos || key.empty()) {
            defaults.errors.push_back("line " + std::to_string(lineNumber) + " is not \"key = value\"");
            continue;
        }
        // Splits at the first '=' only: "a = b = c" gives key "a" and value "b = c". A repeated
        // key overwrites the earlier value, and "a =" stores an empty one.
        defaults.values[std::string(key)] = std::string(Trimmed(line.substr(equals + 1)));
    }
    return defaults;
}

std::optional<std::string> AppDefaults::GetString(const std::string& key) {
    SDefaults defaults = ReadDefaults();
    const auto it = defaults.values.find(key);
    if (it == defaults.values.end()) return std::nullopt;
    return std::move(it->second);
}

std::optional<long> AppDefaults::GetInteger(const std::string& key) {
    const std::optional<std::string> text = GetString(key);
    // strtol would answer 0 for an empty text without an error, so that case is caught first.
    if (!text || text->empty()) return std::nullopt;
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text->c_str(), &end, 10);
    // errno catches numbers too large for a long; the end pointer catches trailing text, as in
    // "12a".
    if (errno != 0 || *end != '\0') {
        LogDiagnostic("Defaults: " + key + " is not a whole number");
        return std::nullopt;
    }
    return value;
}

// A missing or malformed number counts as off.
bool AppDefaults::IsOn(const std::string& key) { return GetInteger(key).value_or(0) != 0; }

std::map<std::string, std::string> AppDefaults::GetEntriesUnder(const std::string& path) {
    const std::string prefix = path + "/";
    std::map<std::string, std::string> entries;
    // Binding the loop to a member of the returned object keeps that whole object alive until the
    // loop ends.
    for (auto& [key, value] : ReadDefaults().values) {
        // For path "A" the key "A/B/Next" is entered as "B/Next". "AB/x" lacks the slash after
        // "A", and "A/" has no rest to be keyed by.
        if (key.size() > prefix.size() && key.compare(0, prefix.size(), prefix) == 0)
            entries.emplace(key.substr(prefix.size()), std::move(value));
    }
    return entries;
}

bool AppDefaults::SetInText(std::string& ioText, const std::string& key, const std::optional<std::string>& value) {
    // Refuses what would read back differently: outer blanks are trimmed, a leading '#' makes a
    // comment, '=' ends the key early and a line end starts another line.
    if (key.empty() || key != Trimmed(key) || key.front() == '#' || key.find('=') != std::string::npos ||
        !CanBeLineText(key) || (value && !CanBeLineText(*value)))
        return false;
    std::string text;
    bool written = false;
    std::string_view rest = ioText;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (KeyOfLine(line) != key) {
            text.append(line);
            // Adds a line end only where there was one, so an unterminated last line stays so.
            if (end != std::string_view::npos) text += '\n';
            continue;
        }
        // The reader takes a key's last line: one line in the first one's place stands for them all.
        if (value && !written) text += key + " = " + *value + "\n";
        // Setting a to 9 in "a=1", "b=2", "a=3" leaves "a = 9", "b=2". With no value, each
        // matching line is dropped and nothing takes its place.
        written = true;
    }
    if (value && !written) {
        // Keeps the new entry from being joined to an unterminated last line.
        if (!text.empty() && text.back() != '\n') text += '\n';
        text += key + " = " + *value + "\n";
    }
    // Assigned only now, since rest is a view into ioText throughout the loop.
    ioText = std::move(text);
    return true;
}

bool AppDefaults::Set(const std::string& key, const std::optional<std::string>& value) {
    const std::string path = DefaultsPath(true);
    if (path.empty()) {
        LogDiagnostic("Defaults: there is no preferences folder to keep " + key + " in");
        return false;
    }
    std::string text;
    // A missing file passes with empty text and is created below. Writing back a text cut at the
    // limit would lose the rest of the file.
    if (ReadHead(path, text) == EFileRead::kUnreadable || text.size() > kMaxFileBytes) {
        LogDiagnostic("Defaults: " + path + " is not changed, since it cannot be read whole");
        return false;
    }
    if (!SetInText(text, key, value)) {
        LogDiagnostic("Defaults: " + key + " cannot be kept as a line of its own");
        return false;
    }
    try {
        SafeFileWriter writer(path, 0644);
        writer.Stream() << text;
        // A std::system_error on the way to here, or from the commit itself, is logged and
        // answered with false.
        writer.Commit();
        return true;
    } catch (const std::system_error& error) {
        LogDiagnostic("Defaults: " + path + " could not be written: " + error.code().message());
        return false;
    }
}
