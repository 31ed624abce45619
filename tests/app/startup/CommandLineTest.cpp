/*
 * Runs the command line parser over a table of argument lists and compares the ports, the
 * documents and whether an error was reported. One parameterized body serves all rows and puts the
 * program name in front of each row's arguments. A row that expects an error checks just for a
 * message, since the body returns before it compares the lists.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CCorvaneCommandLine.h"

namespace {

struct LineCase {
    const char* name;
    std::vector<const char*> args;  // after the program name
    // Null stands for an unset variable. Otherwise it holds ports parted by colons:
    // "/dev/pts/1::/dev/pts/2:" gives two, the empty parts being dropped, and they come before
    // those from the arguments.
    const char* portsVariable;
    std::vector<std::string> ports;
    std::vector<std::string> documents;
    bool error;
};

class CommandLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(CommandLine, NamesPortsAndDocuments) {
    const LineCase& c = GetParam();
    // The program name counts, so a row without arguments still passes a count of 1.
    std::vector<const char*> argv{"Corvane"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const CCorvaneCommandLine line = CCorvaneCommandLine::Parse(int(argv.size()), argv.data(), c.portsVariable);
    EXPECT_EQ(!line.error.empty(), c.error) << line.error;
    if (c.error) return;
    EXPECT_EQ(line.ports, c.ports);
    EXPECT_EQ(line.documents, c.documents);
}

// In the row of Qt options, -platform, --display and -session each use up the word after them,
// while --style=Fusion and -reverse do not, so Lesson.tvfl is the one document left. The function
// at the end makes each row's name part of the test's name, so the names must be unique and free
// of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLine,
    ::testing::Values(LineCase{"Nothing", {}, nullptr, {}, {}, false},
                      LineCase{"PortsAndDocuments",
                               {"--port", "/dev/pts/3", "Lesson.tvfl", "--port=/tmp/board"},
                               nullptr,
                               {"/dev/pts/3", "/tmp/board"},
                               {"Lesson.tvfl"},
                               false},
                      LineCase{"VariableFirstEmptyPartsSkipped",
                               {"--port", "/dev/pts/9"},
                               "/dev/pts/1::/dev/pts/2:",
                               {"/dev/pts/1", "/dev/pts/2", "/dev/pts/9"},
                               {},
                               false},
                      LineCase{"DashDashEndsOptions", {"--", "--port"}, nullptr, {}, {"--port"}, false},
                      LineCase{"PortWithoutPath", {"--port"}, nullptr, {}, {}, true},
                      LineCase{"EmptyPortValue", {"--port="}, nullptr, {}, {}, true},
                      LineCase{"UnknownOption", {"--fast"}, nullptr, {}, {}, true},
                      LineCase{"UnknownOneDashOption", {"Lesson.tvfl", "-x"}, nullptr, {}, {}, true},
                      LineCase{"QtsOptionsPassedOver",
                               {"-platform", "offscreen", "--style=Fusion", "-reverse", "--display", ":1", "-session",
                                "1a2b", "Lesson.tvfl"},
                               nullptr,
                               {},
                               {"Lesson.tvfl"},
                               false},
                      LineCase{"QtsOptionWithoutItsValue", {"-platform"}, nullptr, {}, {}, true},
                      LineCase{"HelpAmongOtherWords", {"--help", "Lesson.tvfl"}, nullptr, {}, {"Lesson.tvfl"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
