// Every shared number has one home and one name: the commands and messages,
// wherever they are defined, the alert and string-list ids in their home
// headers, and the four-character codes (a code constant is defined once, and
// within a family of codes such as the flavours or the file types a code has
// one name; a pane named after its class's id is that class's class_ID); and
// no two resources of one kind in Resources/ share an id. A second definition
// or a second name for a number is refused here, before two senders disagree.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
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
    std::string type;
    std::string name;
    long value;
    bool isCode;        // given as a four-character code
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

long CodeValue(const std::string& inCode) {
    long value = 0;
    for (const char c : inCode) value = (value << 8) | static_cast<unsigned char>(c);
    return value;
}

// The constants given a number literal or a four-character code (as FourCC("....") or a type's cast of one)
// in inFile, of every type.
std::vector<SDefinition> DefinitionsIn(const fs::path& inFile) {
    static const std::regex pattern(
        "constexpr\\s+(\\w+)\\s+(\\w+)\\s*=\\s*(?:(-?\\d+)|(?:\\w+\\()?FourCC\\(\"(.{4})\"\\)\\)?)\\s*;");
    const std::string text = ReadAll(inFile);
    std::vector<SDefinition> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it) {
        const auto line = 1 + std::count(text.begin(), text.begin() + it->position(), '\n');
        const bool isCode = (*it)[4].matched;
        found.push_back({(*it)[1], (*it)[2], isCode ? CodeValue((*it)[4]) : std::stol((*it)[3]), isCode,
                         fs::relative(inFile, kRoot).string() + ":" + std::to_string(line)});
    }
    return found;
}

// The constants of one type given a number literal or a code in inFile.
std::vector<SDefinition> DefinitionsIn(const fs::path& inFile, const std::string& inType) {
    std::vector<SDefinition> found = DefinitionsIn(inFile);
    std::erase_if(found, [&](const SDefinition& definition) { return definition.type != inType; });
    return found;
}

// Every definition of the source folders, read once.
const std::vector<SDefinition>& AllDefinitions() {
    static const std::vector<SDefinition> kAll = [] {
        std::vector<SDefinition> all;
        for (const fs::path& file : SourceFiles())
            for (SDefinition& definition : DefinitionsIn(file)) all.push_back(std::move(definition));
        return all;
    }();
    return kAll;
}

std::vector<SDefinition> AllDefinitionsWhere(const std::function<bool(const SDefinition&)>& inBelongs) {
    std::vector<SDefinition> family;
    std::copy_if(AllDefinitions().begin(), AllDefinitions().end(), std::back_inserter(family), inBelongs);
    return family;
}

std::string ValueText(const SDefinition& inDefinition) {
    if (!inDefinition.isCode) return std::to_string(inDefinition.value);
    std::string code = "'";
    for (int shift = 24; shift >= 0; shift -= 8) code += char((inDefinition.value >> shift) & 0xFF);
    return code + "'";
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
            collisions.push_back(ValueText(definition) + " is both " + other->second->name + " (" +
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
         {"platform/powerplant/documents/LUndoer.h", "Common/src/core/StringListIDs.h"},
         std::regex("STRx?_\\w*|\\w*(Strings|Texts|Names)")},
    };
    return kFamilies;
}

}  // namespace

// Commands and messages reach ListenToMessage alike, so they share one space of numbers.
TEST(SharedNumbers, EachCommandAndMessageHasOneDefinitionAndOneName) {
    // The framework's null number is both.
    const std::set<std::string> kAlsoNamed = {"msg_Nothing"};
    const std::vector<SDefinition> numbers = AllDefinitionsWhere([&](const SDefinition& definition) {
        return (definition.type == "CommandT" || definition.type == "MessageT") &&
               kAlsoNamed.count(definition.name) == 0;
    });
    ASSERT_GT(std::count_if(numbers.begin(), numbers.end(), [](const SDefinition& d) { return d.type == "CommandT"; }),
              50)
        << "the scan no longer finds the command headers";
    ASSERT_GT(std::count_if(numbers.begin(), numbers.end(), [](const SDefinition& d) { return d.type == "MessageT"; }),
              50)
        << "the scan no longer finds the message headers";
    EXPECT_EQ(Joined(Collisions(numbers)), "");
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

// The families of four-character codes in which a code means one thing wherever it stands.
struct SCodeFamily {
    const char* what;
    std::function<bool(const SDefinition&)> belongs;
};

bool IsOSTypeNamed(const SDefinition& inCode, const char* inName) {
    return inCode.type == "OSType" && std::regex_match(inCode.name, std::regex(inName));
}

const std::vector<SCodeFamily>& CodeFamilies() {
    static const std::vector<SCodeFamily> kFamilies = {
        {"flavour",
         [](const SDefinition& code) {
             return code.type == "FlavorType" || code.type == "ScrapFlavorType" ||
                    IsOSTypeNamed(code, "\\w*Flavor\\w*");
         }},
        {"folder type", [](const SDefinition& code) { return IsOSTypeNamed(code, "k\\w*FolderType"); }},
        {"file type", [](const SDefinition& code) { return IsOSTypeNamed(code, "k\\w*Type"); }},
        {"creator", [](const SDefinition& code) { return IsOSTypeNamed(code, "k\\w*Creator"); }},
        {"class", [](const SDefinition& code) { return code.type == "ClassIDT"; }},
    };
    return kFamilies;
}

// The first family a code constant belongs to, nullptr for none.
const SCodeFamily* FamilyOf(const SDefinition& inCode) {
    for (const SCodeFamily& family : CodeFamilies())
        if (family.belongs(inCode)) return &family;
    return nullptr;
}

TEST(SharedNumbers, EachFourCharacterCodeIsDefinedOnce) {
    const std::vector<SDefinition> codes = AllDefinitionsWhere(
        [](const SDefinition& definition) { return definition.isCode && definition.name != "class_ID"; });
    ASSERT_GT(codes.size(), 100u) << "the scan no longer finds the codes";
    std::map<std::pair<std::string, long>, const SDefinition*> first;
    for (const SDefinition& code : codes)
        if (const auto [other, isNew] = first.emplace(std::pair(code.name, code.value), &code); !isNew)
            ADD_FAILURE() << code.name << " " << ValueText(code) << " is defined at " << other->second->place
                          << " and at " << code.place;
}

TEST(SharedNumbers, EachCodeHasOneNameInItsFamily) {
    for (const SCodeFamily& family : CodeFamilies()) {
        SCOPED_TRACE(family.what);
        const std::vector<SDefinition> members = AllDefinitionsWhere(
            [&](const SDefinition& definition) { return definition.isCode && FamilyOf(definition) == &family; });
        ASSERT_GE(members.size(), 2u) << "the scan no longer finds the family";
        std::map<long, const SDefinition*> first;
        for (const SDefinition& member : members)
            if (const auto [other, isNew] = first.emplace(member.value, &member); !isNew)
                ADD_FAILURE() << ValueText(member) << " is both " << other->second->name << " (" << other->second->place
                              << ") and " << member.name << " (" << member.place << ")";
    }
}

// A pane made from a class and named by the class's id finds it by that class_ID, not by a copy of the code.
TEST(SharedNumbers, APaneNamedAfterItsClassUsesTheClassID) {
    std::map<long, std::string> classes;
    for (const SDefinition& definition : AllDefinitions())
        if (definition.isCode && definition.type == "ClassIDT") classes.emplace(definition.value, definition.place);
    ASSERT_GT(classes.size(), 50u) << "the scan no longer finds the class ids";
    for (const SDefinition& pane : AllDefinitions())
        if (pane.isCode && pane.type == "PaneIDT" && classes.count(pane.value) != 0)
            ADD_FAILURE() << pane.name << " (" << pane.place << ") spells the class_ID at " << classes.at(pane.value);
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
