/*
 * Builds file names by plain string work on UTF-8 text; only FreeName looks at the disk. Lengths
 * for cutting are counted in characters, by skipping continuation bytes, so a cut never splits
 * one.
 */
#include "ExportNames.h"

namespace ExportNames {
namespace {

// UTF-8 continuation bytes have the form 10xxxxxx.
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

size_t DigitAllowance(size_t count) {
    if (count <= 8) return 1;
    if (count <= 98) return 2;
    if (count <= 998) return 3;
    return 4;
}

constexpr size_t kNumberedNameLength = 30;

}  // namespace

std::string SafeFileName(const std::string& title) {
    if (title.empty() || title == "." || title == "..") return {};
    std::string name = title;
    for (char& c : name)
        if (c == ':' || c == '/' || c == '\0') c = '-';
    return name;
}

size_t CharacterCount(const std::string& text) {
    size_t n = 0;
    for (unsigned char c : text) n += !IsContinuation(c);
    return n;
}

std::string FirstCharacters(const std::string& text, size_t count) {
    size_t seen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsContinuation(static_cast<unsigned char>(text[i]))) continue;
        // Cuts where the next character starts: "aéb" with count 2 stops at byte 3 and keeps "aé".
        if (seen++ == count) return text.substr(0, i);
    }
    return text;
}

std::vector<std::string> NumberedNames(const std::string& name, size_t count) {
    if (count == 1) return {name};
    // For 12 pages the name is cut to 30 - 2 = 28 characters; a single page keeps its full name.
    const std::string cut = FirstCharacters(name, kNumberedNameLength - DigitAllowance(count));
    std::vector<std::string> names;
    names.reserve(count);
    for (size_t i = 1; i <= count; ++i) names.push_back(std::to_string(i) + " " + cut);
    return names;
}

std::string ExtensionSuffix(OSType extension) {
    std::string letters;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = char((extension >> shift) & 0xFF);
        // The four characters are packed highest byte first: "png " gives ".png".
        if (c != ' ' && c != '\0') letters += c;
    }
    return letters.empty() ? std::string() : "." + letters;
}

std::string WithExtension(const std::string& name, OSType extension, size_t* outStemLength) {
    const size_t dot = name.rfind('.');
    // Only the last dot counts: "a.b.pict" keeps "a.b". The stem length is in bytes.
    const std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
    if (outStemLength != nullptr) *outStemLength = stem.size();
    return stem + ExtensionSuffix(extension);
}

std::string FreeName(const std::filesystem::path& folder, const std::string& base, const std::string& suffix) {
    std::string name = base + suffix;
    for (unsigned counter = 1;; ++counter) {
        std::error_code ec;
        // Links are not followed, so a dangling link still occupies its name. The type is tested
        // before ec because a missing entry may set ec as well.
        if (std::filesystem::symlink_status(folder / name, ec).type() == std::filesystem::file_type::not_found)
            return name;
        if (ec) return {};
        // If "page.png" exists, "page 1.png" is tried next.
        name = base + " " + std::to_string(counter) + suffix;
    }
}

}  // namespace ExportNames
