/*
 * Runs argument lists through ACommandLine::Read and checks the action and foreground flag that
 * come back, then checks which text and code the daemon's exceptions answer.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ACommandLine.h"
#include "AException.h"

namespace {

using Action = ACommandLine::Action;

// The first help or version word settles the action, so "-v -?" prints the version and "-? -v" the
// usage. A foreground word before it still counts: "-d --version" gives both. An unknown word such
// as "--verbose" changes neither result.
TEST(CommandLine, FirstHelpOrVersionWordWinsAndForegroundWordsAccumulate) {
    const struct {
        std::vector<const char*> words;
        Action action;
        bool foreground;
    } cases[] = {
        {{"KV31Driver_v2"}, Action::Run, false},
        {{"KV31Driver_v2", "-d"}, Action::Run, true},
        {{"KV31Driver_v2", "-D"}, Action::Run, true},
        {{"KV31Driver_v2", "--nodaemon"}, Action::Run, true},
        {{"KV31Driver_v2", "-nodaemon"}, Action::Run, false},  // the usage line's spelling is not accepted
        {{"KV31Driver_v2", "-v", "-?"}, Action::PrintVersion, false},
        {{"KV31Driver_v2", "-?", "-v"}, Action::PrintUsage, false},
        {{"KV31Driver_v2", "--help"}, Action::PrintUsage, false},
        {{"KV31Driver_v2", "-d", "--version"}, Action::PrintVersion, true},
        {{"KV31Driver_v2", "--verbose", "x"}, Action::Run, false},
        {{"-d"}, Action::Run, true},  // the program name is read as a word too
    };
    for (const auto& c : cases) {
        const ACommandLine line = ACommandLine::Read(int(c.words.size()), c.words.data());
        EXPECT_EQ(line.action, c.action) << c.words.back();
        EXPECT_EQ(line.foreground, c.foreground) << c.words.back();
    }
}

TEST(DaemonExceptions, AnEmptyTextBecomesTheCode) {
    // An empty text is replaced by the code in signed decimal: kIOReturnError is 0xE00002BC, which
    // reads as -536870212 in 32 signed bits.
    EXPECT_EQ(AOsException(kIOReturnError, "").GetMessage(), "OS Error = -536870212");
    EXPECT_EQ(AOsException(5, "searching for device").GetMessage(), "searching for device");
    EXPECT_EQ(AOsException(5, "x").GetCode(), 5);
    EXPECT_EQ(AApplicationException("Can't create timer").GetMessage(), "Can't create timer");
}

}  // namespace
