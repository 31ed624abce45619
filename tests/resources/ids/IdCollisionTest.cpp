// Every shared number has one home and one name: the commands, wherever they
// are defined, and the alert and string-list ids, in their home headers; and
// no two resources of one kind in Resources/ share an id. A second definition
// or a second name for a number is refused here, before two senders disagree.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kRoot = CORVANE_SOURCE_DIR;

struct SDefinition {
    std::string name;
    long value;
    std::string place;  // file:line
};

std::string ReadAll(const fs::path& inFile) {
    std::ifstream in(inFile);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<fs::path> SourceFiles() {
    std::vector<fs::path> files;
    for (const char* folder : {"platform", "Common", "Src"}) {
        for (const auto& entry : fs::recursive_directory_iterator(kRoot / folder)) {
            const fs::path& path = entry.path();
            if (entry.is_regular_file() && (path.extension() == ".h" || path.extension() == ".cpp"))
                files.push_back(path);
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The constants of one type given a number literal in inFile.
std::vector<SDefinition> DefinitionsIn(const fs::path& inFile, const std::string& inType) {
    const std::regex pattern("constexpr\\s+" + inType + "\\s+(\\w+)\\s*=\\s*(-?\\d+)\\s*;");
    const std::string text = ReadAll(inFile);
    std::vector<SDefinition> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it) {
        const auto line = 1 + std::count(text.begin(), text.begin() + it->position(), '\n');
        found.push_back(
            {(*it)[1], std::stol((*it)[2]), fs::relative(inFile, kRoot).string() + ":" + std::to_string(line)});
    }
    return found;
}

// One message per name defined twice and per number with two names.
std::vector<std::string> Collisions(const std::vector<SDefinition>& inFamily) {
    std::map<std::string, const SDefinition*> byName;
    std::map<long, const SDefinition*> byValue;
    std::vector<std::string> collisions;
    for (const SDefinition& definition : inFamily) {
        if (const auto [first, isNew] = byName.emplace(definition.name, &definition); !isNew)
            collisions.push_back(definition.name + " is defined at " + first->second->place + " and at " +
                                 definition.place);
        else if (const auto [other, isNewValue] = byValue.emplace(definition.value, &definition); !isNewValue)
            collisions.push_back(std::to_string(definition.value) + " is both " + other->second->name + " (" +
                                 other->second->place + ") and " + definition.name + " (" + definition.place + ")");
    }
    return collisions;
}

std::string Joined(const std::vector<std::string>& inLines) {
    std::string all;
    for (const std::string& line : inLines) all += line + "\n";
    return all;
}

// The resource ids of each kind in Resources/strings and Resources/views, and where each stands.
using ResourcePlaces = std::map<std::pair<std::string, long>, std::vector<std::string>>;

ResourcePlaces ReadResources() {
    ResourcePlaces places;
    for (const char* folder : {"strings", "views"}) {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(kRoot / "Resources" / folder))
            if (entry.path().extension() == ".json") files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            std::ifstream in(file);
            std::string kind;
            // Keys are seen as they stand, so an id written twice in one file counts twice.
            auto record = [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
                if (event != nlohmann::json::parse_event_t::key) return true;
                if (depth == 1) kind = parsed.get<std::string>();
                if (depth == 2)
                    places[{kind, std::stol(parsed.get<std::string>())}].push_back(file.filename().string());
                return true;
            };
            EXPECT_FALSE(nlohmann::json::parse(in, record, false).is_discarded()) << file;
        }
    }
    return places;
}

struct SResourceFamily {
    const char* what;
    std::vector<const char*> homes;  // the framework's own home, then the system's
    std::regex strayName;            // a constant of the family outside its homes
};

const std::vector<SResourceFamily>& ResourceFamilies() {
    static const std::vector<SResourceFamily> kFamilies = {
        {"alert", {"platform/toolbox/AlertSink.h", "Common/src/core/AlertIDs.h"}, std::regex("ALRT_\\w*|\\w*Alert")},
        {"string list",
         {"platform/powerplant/LUndoer.h", "Common/src/core/StringListIDs.h"},
         std::regex("STRx?_\\w*|\\w*(Strings|Texts|Names)")},
    };
    return kFamilies;
}

}  // namespace

TEST(SharedNumbers, EachCommandHasOneDefinitionAndOneName) {
    std::vector<SDefinition> commands;
    for (const fs::path& file : SourceFiles())
        for (SDefinition& definition : DefinitionsIn(file, "CommandT")) commands.push_back(std::move(definition));
    ASSERT_GT(commands.size(), 50u) << "the scan no longer finds the command headers";
    EXPECT_EQ(Joined(Collisions(commands)), "");
}

TEST(SharedNumbers, EachAlertAndStringListHasOneHomeAndOneName) {
    for (const SResourceFamily& family : ResourceFamilies()) {
        SCOPED_TRACE(family.what);
        std::vector<SDefinition> defined;
        for (const char* home : family.homes)
            for (SDefinition& definition : DefinitionsIn(kRoot / home, "ResIDT")) defined.push_back(definition);
        ASSERT_GT(defined.size(), 2u) << "the scan no longer finds the homes";
        EXPECT_EQ(Joined(Collisions(defined)), "");
        std::set<std::string> homes(family.homes.begin(), family.homes.end());
        for (const fs::path& file : SourceFiles()) {
            if (homes.count(fs::relative(file, kRoot).string()) != 0) continue;
            for (const SDefinition& stray : DefinitionsIn(file, "ResIDT"))
                EXPECT_FALSE(std::regex_match(stray.name, family.strayName))
                    << stray.name << " (" << stray.place << ") belongs in " << family.homes.back();
        }
    }
}

TEST(SharedNumbers, NoTwoResourcesOfOneKindShareAnId) {
    const ResourcePlaces resources = ReadResources();
    ASSERT_EQ(resources.count({"ALRT", 1002}), 1u) << "the scan no longer finds the alerts";
    for (const auto& [id, files] : resources) {
        std::string where;
        for (const std::string& file : files) where += " " + file;
        EXPECT_EQ(files.size(), 1u) << id.first << " " << id.second << " stands in" << where;
    }
}
