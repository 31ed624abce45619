/*
 * Checks the console output functions by swapping the descriptor under stdout or stderr for a
 * temporary file and comparing the text that arrives there. One source serves two builds:
 * kDaemonForm picks the stream and the expected differences, and the log file tests are compiled
 * for the daemon form alone. Those tests point HOME and the working folder at a scratch folder,
 * then compare the log files with what still went to stderr. A capture has to exist before the
 * output it should catch, and reading its text ends it.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "ConsoleOutput.h"

namespace {

// The build has to define this macro as 0 or 1, since it is used both as a bool here and in the
// #if further down.
constexpr bool kDaemonForm = CORVANE_CONSOLE_DAEMON_FORM;

// Points the descriptor under a stdio stream at a real file for the life of
// the object and hands back what was written there.
class StreamCapture {
public:
    // The order matters: the flush sends text buffered earlier to the old target, dup keeps that
    // target, and only then is the descriptor replaced.
    explicit StreamCapture(std::FILE* stream) : mStream(stream), mFd(fileno(stream)) {
        std::fflush(mStream);
        mSaved = dup(mFd);
        char path[] = "/tmp/console-capture-XXXXXX";
        mFile = mkstemp(path);
        // Removes the name at once, so nothing stays behind in /tmp; the open descriptor keeps the
        // contents readable.
        unlink(path);
        dup2(mFile, mFd);
    }
    ~StreamCapture() { Restore(); }

    // Restores first, because its flush is what moves the last buffered output into the file.
    // Output written after this call is no longer captured.
    std::string Text() {
        Restore();
        std::string text;
        char buffer[4096];
        // The writes went through a duplicate that shares this descriptor's offset, which
        // therefore stands at the end of the file.
        lseek(mFile, 0, SEEK_SET);
        // Stops at the end of the file (0) as well as on a read error (-1).
        for (ssize_t n; (n = read(mFile, buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
        return text;
    }

private:
    // Runs once: -1 in mSaved marks the stream as put back, so the destructor does nothing after
    // Text(). Without the flush before dup2, buffered text would land on the real stream.
    void Restore() {
        if (mSaved < 0) return;
        std::fflush(mStream);
        dup2(mSaved, mFd);
        close(mSaved);
        mSaved = -1;
    }

    std::FILE* mStream;
    int mFd;
    int mSaved = -1;
    int mFile = -1;
};

std::FILE* OutputStream() { return kDaemonForm ? stderr : stdout; }

std::string Dump(const std::string& bytes) {
    StreamCapture capture(OutputStream());
    ConsoleDumpHex(bytes.data(), bytes.size());
    return capture.Text();
}

// The form's leading line break before the first row.
std::string Lead() { return kDaemonForm ? "" : "\n"; }

}  // namespace

TEST(ConsoleOutput, FormatsLikePrintfOntoTheFormsStream) {
    StreamCapture capture(OutputStream());
    ConsoleOutput("%s=%d %.2f|", "count", 42, 1.5);
    EXPECT_EQ(capture.Text(), "count=42 1.50|");
}

TEST(ConsoleOutput, WritesResultsAroundTheBufferSizeInFull) {
    // The text is one character short and the "!" makes up the length. 511 characters and their
    // NUL fill 512 bytes exactly, 512 no longer fit, and 5000 are far beyond.
    for (size_t length : {size_t(511), size_t(512), size_t(5000)}) {
        const std::string text(length - 1, 'x');
        StreamCapture capture(OutputStream());
        ConsoleOutput("%s!", text.c_str());
        EXPECT_EQ(capture.Text(), text + "!") << length;
    }
}

TEST(ConsoleOutputText, HonoursTheLengthAndTheFormsNulRule) {
    StreamCapture capture(OutputStream());
    // Five bytes are a, b, NUL, c and d, so "-tail" must not appear in either form.
    ConsoleOutputText("ab\0cd-tail", 5);
    // The daemon stops at a NUL; Corvane's copy writes exactly the bytes asked for.
    EXPECT_EQ(capture.Text(), kDaemonForm ? std::string("ab") : std::string("ab\0cd", 5));
}

TEST(ConsoleDumpHex, WritesNothingForAnEmptyBlock) { EXPECT_EQ(Dump(""), ""); }

TEST(ConsoleDumpHex, PadsAPartialRowAndShowsControlAndHighBytesAsDots) {
    // A row has 16 columns of three characters. Three bytes leave 13 columns, which makes 39
    // blanks before the bar. The explicit length keeps the NUL byte in the string.
    EXPECT_EQ(Dump(std::string("\x41\x00\xff", 3)), Lead() + "0000: 41 00 ff " + std::string(39, ' ') + "| A..\n");
}

TEST(ConsoleDumpHex, WritesAFullRowWithoutFiller) {
    EXPECT_EQ(Dump("0123456789abcdef"),
              Lead() + "0000: 30 31 32 33 34 35 36 37 38 39 61 62 63 64 65 66 | 0123456789abcdef\n");
}

TEST(ConsoleDumpHex, StartsASecondRowForTheSeventeenthByte) {
    std::string expected = Lead() + "0000: 30 31 32 33 34 35 36 37 38 39 61 62 63 64 65 66 | 0123456789abcdef";
    // The offset is hexadecimal, so byte 16 starts row 0010. One byte leaves 15 empty columns, and
    // the line break comes before the row, with a last one at the end of the dump.
    expected += "\n0010: 5a " + std::string(15 * 3, ' ') + "| Z\n";
    EXPECT_EQ(Dump("0123456789abcdefZ"), expected);
}

TEST(ConsoleDumpHex, ShowsPrintableBoundaryBytesAsThemselves) {
    const std::string bytes("\x1f\x20\x7e\x7f\x80", 5);
    // Values 20 to 7f are shown as themselves, 7f included, while 1f and 80 just outside become
    // dots. Eleven empty columns give the 33 blanks.
    EXPECT_EQ(Dump(bytes), Lead() + "0000: 1f 20 7e 7f 80 " + std::string(33, ' ') + "| . ~\x7f.\n");
}

#if CORVANE_CONSOLE_DAEMON_FORM

namespace {

// A file that cannot be opened gives an empty string, so a missing log shows up as a failed
// comparison.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A scratch folder that stands in as HOME and as the working folder.
class ConsoleLogFile : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/console-home-XXXXXX";
        mRoot = mkdtemp(pattern);
        // An empty mSavedHome stands for "HOME was not set", and TearDown then unsets it.
        if (const char* home = std::getenv("HOME")) mSavedHome = home;
        mSavedCwd = std::filesystem::current_path();
    }
    void TearDown() override {
        // The log is closed and the working folder left before remove_all deletes the scratch
        // folder, which may hold both.
        ConsoleCloseLogFile();
        std::filesystem::current_path(mSavedCwd);
        if (mSavedHome.empty()) {
            unsetenv("HOME");
        } else {
            setenv("HOME", mSavedHome.c_str(), 1);
        }
        std::filesystem::remove_all(mRoot);
    }
    // Creates the Library/Logs folder as well, because opening a log does not create missing
    // folders.
    std::filesystem::path UseHome(const std::filesystem::path& home) {
        const auto logs = home / "Library" / "Logs";
        std::filesystem::create_directories(logs);
        setenv("HOME", home.c_str(), 1);
        return logs;
    }

    std::filesystem::path mRoot;
    std::string mSavedHome;
    std::filesystem::path mSavedCwd;
};

}  // namespace

TEST_F(ConsoleLogFile, SwitchingWritesTheSwitchLineToTheOldFileAndTheBannerToTheNew) {
    const auto logs = UseHome(mRoot);
    StreamCapture capture(stderr);
    ConsoleLogOutputToFile("first.log");
    ConsoleOutput("into first\n");
    ConsoleLogOutputToFile("second.log");
    ConsoleOutput("into second\n");
    ConsoleCloseLogFile();
    ConsoleOutput("only on stderr\n");

    const std::string first = ReadFile(logs / "first.log");
    const std::string second = ReadFile(logs / "second.log");
    // rfind with position 0 can match only at the start, so this tests that the file begins with
    // the banner.
    EXPECT_EQ(first.rfind("\n\n====== ", 0), 0u);
    EXPECT_NE(first.find(" ======\n\ninto first\n## Switching Log File to 'second.log'\n"), std::string::npos);
    EXPECT_EQ(second.find("Switching"), std::string::npos);
    EXPECT_NE(second.find(" ======\n\ninto second\n"), std::string::npos);
    EXPECT_EQ(second.find("only on stderr"), std::string::npos);

    // Read last, as it ends the capture. The switch line must be on stderr as well as in the old
    // file.
    const std::string err = capture.Text();
    EXPECT_NE(err.find("## Switching Log File to 'second.log'\n"), std::string::npos);
    EXPECT_NE(err.find("only on stderr\n"), std::string::npos);
}

TEST_F(ConsoleLogFile, BannerCarriesTheTwentyFourCharacterTime) {
    const auto logs = UseHome(mRoot);
    StreamCapture capture(stderr);
    ConsoleLogOutputToFile("stamp.log");
    ConsoleCloseLogFile();
    const std::string text = ReadFile(logs / "stamp.log");
    // 9 characters before the time, 24 for it and 9 after make 42, so the closing part starts at
    // offset 33.
    ASSERT_EQ(text.size(), std::string("\n\n====== ").size() + 24 + std::string(" ======\n\n").size()) << text;
    EXPECT_EQ(text.substr(9 + 24), " ======\n\n");
}

TEST_F(ConsoleLogFile, BuildsPathsLongerThanAKilobyte) {
    // Folder names of 200 characters stay below the usual limit of 255 for one name. Each adds 201
    // with its slash, so the 24 characters of the scratch path grow to 1230 after six rounds.
    std::filesystem::path home = mRoot;
    while (home.native().size() < 1100) home /= std::string(200, 'h');
    const auto logs = UseHome(home);
    StreamCapture capture(stderr);
    ConsoleLogOutputToFile("deep.log");
    ConsoleOutput("kept\n");
    ConsoleCloseLogFile();
    EXPECT_NE(ReadFile(logs / "deep.log").find("kept\n"), std::string::npos);
}

TEST_F(ConsoleLogFile, OpensTheBareNameInTheWorkingFolderWithoutHome) {
    // Without HOME the bare name is resolved against the working folder, so that is moved into the
    // scratch folder first.
    std::filesystem::current_path(mRoot);
    unsetenv("HOME");
    StreamCapture capture(stderr);
    ConsoleLogOutputToFile("bare.log");
    ConsoleOutput("here\n");
    ConsoleCloseLogFile();
    EXPECT_NE(ReadFile(mRoot / "bare.log").find("here\n"), std::string::npos);
}

TEST_F(ConsoleLogFile, LeavesOutputOnStandardErrorWhenTheFileCannotBeOpened) {
    // Names a folder that does not exist, so the open fails; the last check shows that the attempt
    // did not create it.
    setenv("HOME", (mRoot / "missing").c_str(), 1);
    StreamCapture capture(stderr);
    ConsoleLogOutputToFile("nowhere.log");
    ConsoleOutput("still here\n");
    EXPECT_NE(capture.Text().find("still here\n"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(mRoot / "missing"));
}

#endif
