// Every path of the repository that the README names exists, so the README
// cannot send a reader to a file that moved. A path is named in code spans:
// one that starts with a top-level entry of the source tree names that path
// (a command names it by its first word), and a relative name of a file (one
// with an ending, such as `engine/CPhysicalBoard.cpp` under the folder the text
// is about) names a file whose path ends so. Install paths, placeholders
// (`<kind>`), settings and options are not the repository's.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kRoot = CORVANE_SOURCE_DIR;
const fs::path kBuild = CORVANE_BINARY_DIR;

enum class EPathKind { Rooted, Relative };

struct SNamedPath {
    std::string path;
    EPathKind kind;
    bool operator==(const SNamedPath&) const = default;
};

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The top-level entries of the source tree, but for the build folder placed in it.
std::set<std::string> TopLevelEntries() {
    std::set<std::string> entries;
    for (const auto& entry : fs::directory_iterator(kRoot)) {
        std::error_code error;
        if (fs::equivalent(entry.path(), kBuild, error)) continue;
        entries.insert(entry.path().filename().string());
    }
    return entries;
}

// The repository paths in the text's code spans; a span may run over a line break.
std::vector<SNamedPath> NamedPaths(const std::string& text, const std::set<std::string>& topLevel) {
    static const std::regex kSpan("`([^`]+)`");
    static const std::regex kRelativeFile(R"(^[\w.-]+(/[\w.-]+)*\.[A-Za-z]+$)");
    std::vector<SNamedPath> paths;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), kSpan); it != std::sregex_iterator(); ++it) {
        std::string span = std::regex_replace((*it)[1].str(), std::regex(R"(\s+)"), " ");
        if (span.find('<') != std::string::npos) continue;
        const std::string first = span.substr(0, span.find('/'));
        if (span.find('/') != std::string::npos && topLevel.count(first) != 0) {
            // A path with a space in a name, or a command and its arguments.
            const bool whole = fs::exists(kRoot / span);
            paths.push_back({whole ? span : span.substr(0, span.find(' ')), EPathKind::Rooted});
        } else if (std::regex_match(span, kRelativeFile)) {
            paths.push_back({span, EPathKind::Relative});
        }
    }
    return paths;
}

// Every file of the source tree, as its path from the root with a leading slash.
std::vector<std::string> SourceFiles() {
    std::vector<std::string> files;
    for (auto it = fs::recursive_directory_iterator(kRoot); it != fs::recursive_directory_iterator(); ++it) {
        std::error_code error;
        const std::string name = it->path().filename().string();
        if (it->is_directory() && (name == ".git" || fs::equivalent(it->path(), kBuild, error))) {
            it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file()) files.push_back("/" + fs::relative(it->path(), kRoot).generic_string());
    }
    return files;
}

bool SomeFileEndsWith(const std::vector<std::string>& files, const std::string& tail) {
    const std::string suffix = "/" + tail;
    for (const std::string& file : files)
        if (file.size() >= suffix.size() && file.compare(file.size() - suffix.size(), suffix.size(), suffix) == 0)
            return true;
    return false;
}

TEST(Readme, TellsRepositoryPathsFromEverythingElseInItsCodeSpans) {
    const std::set<std::string> topLevel{"Src", "tools", "Resources"};
    const struct {
        const char* text;
        std::vector<SNamedPath> paths;
    } cases[] = {
        {"the projector (`Src/projector/CProjector.cpp`)", {{"Src/projector/CProjector.cpp", EPathKind::Rooted}}},
        {"`tools/run-corvane\n--install-daemon` installs it", {{"tools/run-corvane", EPathKind::Rooted}}},
        {"to `Resources/Mail Helpers/`", {{"Resources/Mail Helpers/", EPathKind::Rooted}}},
        {"the board (`engine/CPhysicalBoard.cpp`) and `BoardKinds.h`",
         {{"engine/CPhysicalBoard.cpp", EPathKind::Relative}, {"BoardKinds.h", EPathKind::Relative}}},
        {"`Src/boards/<kind>/`, `~/.config/Corvane/Defaults`, `/dev/uinput`, `share/`, `libexec/corvane/`", {}},
        {"`Corvane --port DEVICE`, `PreviousNextMappings/soffice.bin/Next = 124`, `--board laser`, `main`", {}},
        {"`#include \"AppTestSupport.h\"`, `1 << (kind - 1)`, `CPenList::AddPenPosition`", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(NamedPaths(c.text, topLevel), c.paths) << c.text;
}

TEST(Readme, EveryRepositoryPathItNamesExists) {
    const std::vector<SNamedPath> named = NamedPaths(ReadAll(kRoot / "README.md"), TopLevelEntries());
    ASSERT_GT(named.size(), 40u) << "the README names the layout's folders and the path of a pen sample";
    const std::vector<std::string> files = SourceFiles();
    for (const SNamedPath& p : named) {
        if (p.kind == EPathKind::Rooted)
            EXPECT_TRUE(fs::exists(kRoot / p.path)) << p.path << " does not exist";
        else
            EXPECT_TRUE(SomeFileEndsWith(files, p.path)) << "no file of the repository is " << p.path;
    }
}

}  // namespace
