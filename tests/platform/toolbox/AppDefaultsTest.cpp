// The program's hand-set defaults: a text file of "key = value" lines in the
// preferences folder, read line by line so one bad line costs only itself.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "AppDefaults.h"
#include "Diagnostics.h"
#include "FifoWatchdog.h"
#include "FileManager.h"
#include "TempFolder.h"

namespace {

TEST(AppDefaultsParse, ReadsKeysValuesAndNestedPathsAndNamesTheBadLines) {
    const AppDefaults::SDefaults defaults = AppDefaults::Parse(
        "# a comment\n"
        "DebugTouchpad = 1\r\n"
        "\n"
        "  PreviousNextMappings/soffice.bin/Next=121;55  \n"
        "no equals sign\n"
        " = no key\n"
        "Empty =\n"
        "Twice = 1\n"
        "Twice = 2");
    EXPECT_EQ(defaults.values, (std::map<std::string, std::string>{{"DebugTouchpad", "1"},
                                                                   {"PreviousNextMappings/soffice.bin/Next", "121;55"},
                                                                   {"Empty", ""},
                                                                   {"Twice", "2"}}));
    EXPECT_EQ(defaults.errors,
              (std::vector<std::string>{"line 5 is not \"key = value\"", "line 6 is not \"key = value\""}));
}

class AppDefaultsFile : public ::testing::Test {
protected:
    // Points the preferences folder at this test's own folder, so that Write and the AppDefaults
    // calls meet at the same "Defaults" file.
    void SetUp() override { FileSystem::SetSpecialFolder(kPreferencesFolderType, mFolder.Path().string()); }
    // Both settings outlive the fixture. The sinks set in the tests hold a reference to a local
    // vector that is gone once the test body returns, so the sink must be cleared here before
    // anything else logs.
    void TearDown() override {
        FileSystem::SetSpecialFolder(kPreferencesFolderType, "");
        SetDiagnosticSink({});
    }
    // The stream is a temporary, closed at the end of the statement, so the whole text is in the
    // file before the next call reads it. Earlier contents are replaced.
    void Write(const std::string& text) { std::ofstream(mFolder / "Defaults", std::ios::binary) << text; }
    TempFolder mFolder;
};

TEST(AppDefaultsSetInText, ChangesOnlyTheKeysLinesAndRefusesWhatCannotBeALine) {
    // Plain/h stands twice, spaced differently, and the last line has no line end; the cases below
    // depend on both.
    const std::string text = "# servers\nA = 1\nPlain/h = 1\n  Plain/h=2  \nB = 2";
    struct SCase {
        const char* key;
        std::optional<std::string> value;
        const char* expected;  // nullptr: refused, text unchanged
    };
    // Setting a key rewrites one line and drops its repeats; removing it drops them all, and
    // removing an absent key succeeds without a change. A new key first ends the open line "B =
    // 2", then adds its own. The refused keys and values would not read back as given: a leading #
    // makes a comment, an = splits the key early, outer spaces are trimmed and a line break starts
    // another line.
    const SCase cases[] = {
        {"Plain/h", "1", "# servers\nA = 1\nPlain/h = 1\nB = 2"},
        {"Plain/h", std::nullopt, "# servers\nA = 1\nB = 2"},
        {"New", "x y", "# servers\nA = 1\nPlain/h = 1\n  Plain/h=2  \nB = 2\nNew = x y\n"},
        {"Missing", std::nullopt, "# servers\nA = 1\nPlain/h = 1\n  Plain/h=2  \nB = 2"},
        {"# servers", "1", nullptr},
        {"a=b", "1", nullptr},
        {"", "1", nullptr},
        {" A", "1", nullptr},
        {"A", "1\nEvil = 1", nullptr},
        {"A\rB", "1", nullptr},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.key);
        std::string changed = text;
        EXPECT_EQ(AppDefaults::SetInText(changed, c.key, c.value), c.expected != nullptr);
        EXPECT_EQ(changed, c.expected != nullptr ? std::string(c.expected) : text);
        // Reads the changed text back, so that what SetInText writes and what Parse accepts cannot
        // drift apart; at() throws if the key is not found.
        if (c.expected != nullptr && c.value) {
            EXPECT_EQ(AppDefaults::Parse(changed).values.at(c.key), *c.value);
        }
    }
}

TEST_F(AppDefaultsFile, SetKeepsTheFilesOtherLinesAndMakesTheFileWhenThereIsNone) {
    // Removes the folder itself, not just its contents, so Set has to make both the folder and the
    // file.
    std::filesystem::remove_all(mFolder.Path());
    ASSERT_TRUE(AppDefaults::Set("Plain/ftp.example.org", "1"));
    EXPECT_EQ(mFolder.Contents("Defaults"), "Plain/ftp.example.org = 1\n") << "folder and file made";
    Write("# by hand\nDebugTouchpad = 1\nPlain/ftp.example.org = 1\n");
    ASSERT_TRUE(AppDefaults::Set("Plain/ftp.example.org", std::nullopt));
    EXPECT_EQ(mFolder.Contents("Defaults"), "# by hand\nDebugTouchpad = 1\n");
    EXPECT_FALSE(AppDefaults::GetString("Plain/ftp.example.org").has_value());

    std::vector<std::string> logged;
    SetDiagnosticSink([&](const std::string& line) { logged.push_back(line); });
    // "Filler = " and the line end add 10 bytes to the kMaxFileBytes of filler, which puts the
    // file just over the limit.
    const std::string big = "Filler = " + std::string(AppDefaults::kMaxFileBytes, 'x') + "\n";
    Write(big);
    // Rewriting from the part that was read would lose the rest of the user's file, so Set must
    // fail and leave every byte.
    EXPECT_FALSE(AppDefaults::Set("Plain/h", "1")) << "a file read only in part is not rewritten";
    EXPECT_EQ(mFolder.Contents("Defaults"), big);
    EXPECT_EQ(logged.size(), 1u);
}

// A FIFO no one writes in the Defaults file's place is neither read nor waited on, nor replaced.
TEST_F(AppDefaultsFile, AFifoInTheFilesPlaceIsNotReadNorReplaced) {
    const std::filesystem::path fifo = mFolder.Path() / "Defaults";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::vector<std::string> logged;
    SetDiagnosticSink([&](const std::string& line) { logged.push_back(line); });
    // Opening a FIFO for reading normally blocks until a writer comes. The watchdog is set up
    // before the calls so that a read which waits becomes a failed check and not a hung test.
    TestSupport::StFifoWatchdog watchdog({fifo});
    EXPECT_FALSE(AppDefaults::IsOn("DebugTouchpad"));
    EXPECT_FALSE(AppDefaults::Set("Plain/h", "1"));
    EXPECT_FALSE(watchdog.HadToLetGo()) << "a read waited on the FIFO";
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    ASSERT_FALSE(logged.empty());
    // Only the first line is compared, so the second call is free to log or not.
    EXPECT_EQ(logged.front(), "Defaults: " + fifo.string() + " is a named pipe, not a file");
}

TEST_F(AppDefaultsFile, SwitchesAreOnOnlyForNonZeroNumbers) {
    EXPECT_FALSE(AppDefaults::IsOn("DebugTouchpad")) << "no file";
    // Big is beyond even an unsigned 64-bit number (about 1.8e19), so it must count as no number
    // rather than wrap or clamp.
    Write("DebugTouchpad = 1\nDebugOnScreenKeyboard = 0\nWord = yes\nBig = 99999999999999999999\n");
    std::vector<std::string> logged;
    SetDiagnosticSink([&](const std::string& line) { logged.push_back(line); });
    EXPECT_TRUE(AppDefaults::IsOn("DebugTouchpad"));
    EXPECT_FALSE(AppDefaults::IsOn("DebugOnScreenKeyboard"));
    EXPECT_FALSE(AppDefaults::IsOn("Missing"));
    EXPECT_FALSE(AppDefaults::GetInteger("Word").has_value());
    EXPECT_FALSE(AppDefaults::GetInteger("Big").has_value());
    // The sink was set after the query without a file. Of the later queries only Word and Big add
    // a line; a zero and a missing key are ordinary answers.
    EXPECT_EQ(logged.size(), 2u) << "the two values that are not numbers are reported";
}

TEST_F(AppDefaultsFile, EntriesUnderAPathLoseThePathAndAnOverlongFileKeepsItsWholeLines) {
    // Mapper begins with the same letters and Map is the path itself; neither lies under "Map/",
    // so neither may appear among the entries.
    std::string text = "Map/a/Next = 1\nMap/b/Previous = 2\nMapper = 3\nMap = 4\n";
    const std::string line = "Filler = " + std::string(100, 'x') + "\n";
    while (text.size() < AppDefaults::kMaxFileBytes + 10) text += line;
    // The filler has already passed the limit by at least 10 bytes, so this entry lies in the part
    // that is not read and must be missing below.
    text += "Map/late/Next = 5\n";
    Write(text);
    std::vector<std::string> logged;
    SetDiagnosticSink([&](const std::string& entry) { logged.push_back(entry); });
    EXPECT_EQ(AppDefaults::GetEntriesUnder("Map"),
              (std::map<std::string, std::string>{{"a/Next", "1"}, {"b/Previous", "2"}}));
    ASSERT_FALSE(logged.empty());
    EXPECT_NE(logged.front().find("longer than"), std::string::npos);
    // The last of the repeated Filler lines wins, so a value cut at the limit would come back with
    // fewer than 100 characters.
    EXPECT_EQ(AppDefaults::GetString("Filler"), std::string(100, 'x')) << "no line is cut in two";
}

}  // namespace
