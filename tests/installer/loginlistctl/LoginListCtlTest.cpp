// loginlistctl end to end: the program edits real property-list files, and
// Python's plistlib, an independent reader, reads them back.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "RunCommand.h"
#include "TempFolder.h"

using TestSupport::CommandResult;

namespace {

const char kUsage[] = "Usage: loginlistctl [-hide] (-add | -remove) <path-to-app>";

// The first path has a non-ASCII capital for the case-folding test, and one item is hidden while
// the other is not. The string, integer and date beside the array are there to show that an edit
// keeps keys it has no business with.
const char kTwoItems[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>AutoLaunchedApplicationDictionary</key>
	<array>
		<dict><key>Hide</key><false/><key>Path</key><string>/Applications/Über Board.app</string></dict>
		<dict><key>Hide</key><true/><key>Path</key><string>/Applications/Clock.app</string></dict>
	</array>
	<key>LoginHook</key><string>/usr/local/bin/hook</string>
	<key>Retries</key><integer>3</integer>
	<key>Since</key><date>2004-05-06T07:08:09Z</date>
</dict>
</plist>
)";

// XML whose root dictionary holds, beside an empty login-items array, arrays
// nested `depth` deep under another key (so `depth` + 1 containers deep).
std::string NestedXml(int depth) {
    std::string text = R"(<plist version="1.0"><dict><key>AutoLaunchedApplicationDictionary</key><array/>)";
    text += "<key>Deep</key>";
    for (int i = 0; i < depth; ++i) text += "<array>";
    for (int i = 0; i < depth; ++i) text += "</array>";
    return text + "</dict></plist>";
}

// A binary list of `depth` arrays, each holding the next and the last none,
// or with `loop` the first again.
std::string NestedBinary(int depth, bool loop) {
    std::string bytes = "bplist00";
    // Appends the lowest `width` bytes of the value, highest byte first, as the binary format
    // wants its numbers: put(258, 4) gives 00 00 01 02.
    auto put = [&](uint64_t value, int width) {
        for (int shift = 8 * (width - 1); shift >= 0; shift -= 8) bytes += char((value >> shift) & 0xFF);
    };
    std::vector<uint64_t> offsets;
    for (int i = 0; i < depth; ++i) {
        // Array i is object i in the offset table, and its offset is noted before its bytes are
        // added. Every array but an empty last one takes five bytes, so number 39,999 starts at 8
        // + 5 * 39,999 = 200,003, which is why offsets need more than two bytes.
        offsets.push_back(bytes.size());
        const bool last = i + 1 == depth;
        if (last && !loop) {
            bytes += char(0xA0);
        } else {
            bytes += char(0xA1);
            // The single element is a reference by object number: array i points to i + 1, and
            // with `loop` the last points back to 0, so following the references never ends.
            put(last ? 0 : uint64_t(i + 1), 4);
        }
    }
    // Taken before the offsets are appended, because the trailer has to give the place where the
    // table begins.
    const uint64_t table = bytes.size();
    for (uint64_t offset : offsets) put(offset, 4);
    // The trailer is 32 bytes long and is found from the end of the file: 6 + 1 + 1 + 8 + 8 + 8.
    // Nothing may be appended after it.
    bytes += std::string(6, '\0');
    bytes += char(4);  // offset size
    bytes += char(4);  // reference size
    put(uint64_t(depth), 8);
    put(0, 8);  // the root
    put(table, 8);
    return bytes;
}

// googletest builds a new fixture for each test, so every test starts with an empty folder of its
// own and the list does not exist until the test writes it.
class LoginListCtl : public ::testing::Test {
protected:
    std::string File() const { return mFolder / "loginwindow.plist"; }

    // Puts the program and `--file` in front of the arguments, so a run edits the list in the
    // temporary folder and not the one the tool uses by default. Tests that need another path or a
    // time limit call `TestSupport::Run` themselves.
    CommandResult Ctl(std::vector<std::string> arguments) const {
        arguments.insert(arguments.begin(), {LOGINLISTCTL_PATH, "--file", File()});
        return TestSupport::Run(arguments);
    }
    // Replaces any earlier content. The stream is a temporary that closes at the end of the
    // statement, so the bytes are in the file before the tool is started.
    void Write(const std::string& bytes) const { std::ofstream(File(), std::ios::binary) << bytes; }
    std::string Bytes() const { return mFolder.Contents("loginwindow.plist"); }

    // Python with the file's path as its one argument.
    CommandResult Python(const std::string& program) const {
        return TestSupport::Run({"python3", "-c", program, File()});
    }
    // The file as plistlib reads it, dates as text.
    nlohmann::json ReadBack() const {
        // `default=str` is needed because JSON has no date type: without it `json.dumps` raises an
        // error on the `Since` entry.
        const CommandResult read = Python(
            "import json, plistlib, sys\n"
            "with open(sys.argv[1], 'rb') as f: data = plistlib.load(f)\n"
            "print(json.dumps(data, default=str))");
        // ASSERT_EQ cannot be used in a function that returns a value. On failure the null JSON
        // returned makes the caller's comparison fail too, instead of the parser throwing on
        // Python's error text.
        EXPECT_EQ(read.status, 0) << read.output;
        return read.status == 0 ? nlohmann::json::parse(read.output) : nlohmann::json();
    }
    // What the folder holds: the list and the lock beside it, and no temporary.
    std::vector<std::string> Left() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(mFolder.Path()))
            names.push_back(entry.path().filename());
        // A directory iterator gives names in no particular order, so they are sorted before
        // callers compare them with a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }
    // The JSON library turns a braced list of pairs that each start with a string into an object,
    // so this is a dictionary with two keys and not an array of arrays.
    static nlohmann::json Item(const std::string& path, bool hide) { return {{"Hide", hide}, {"Path", path}}; }

    TempFolder mFolder{"corvane-loginlist"};
};

TEST_F(LoginListCtl, WrongUsageLogsTheUsageAndTouchesNothing) {
    // Each case lacks a path, or names no action, or names both. None may get as far as creating
    // the list, which is checked once after the loop.
    const std::vector<std::vector<std::string>> cases = {{},
                                                         {"/Applications/A.app"},
                                                         {"-hide", "/Applications/A.app"},
                                                         {"-add", "-remove", "/Applications/A.app"},
                                                         {"-add"},
                                                         {"-R"}};
    for (const auto& arguments : cases) {
        const CommandResult result = Ctl(arguments);
        // Wrong usage has a status of its own, apart from the 1 that the tests below expect when a
        // file cannot be read, locked or written.
        EXPECT_EQ(result.status, 255) << testing::PrintToString(arguments);
        EXPECT_NE(result.output.find(kUsage), std::string::npos) << result.output;
        EXPECT_NE(result.output.find(" loginlistctl["), std::string::npos) << "a dated line naming the program";
    }
    EXPECT_FALSE(std::filesystem::exists(File()));
}

TEST_F(LoginListCtl, AddingToAMissingFileMakesTheDictionaryWithOneItem) {
    // Options are recognised in capitals too, and `-hide` may follow the action.
    const CommandResult result = Ctl({"-ADD", "-Hide", "/Applications/Corvane.app"});
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(ReadBack(),
              (nlohmann::json{{"AutoLaunchedApplicationDictionary", {Item("/Applications/Corvane.app", true)}}}));
    struct stat info {};
    ASSERT_EQ(::stat(File().c_str(), &info), 0);
    // `st_mode` also carries the file type, so the mask keeps only the permission bits and the
    // set-id and sticky bits.
    EXPECT_EQ(info.st_mode & 07777, 0644u);
}

TEST_F(LoginListCtl, AddingAppendsOnceIgnoringCaseAndKeepsTheRestOfTheFile) {
    Write(kTwoItems);
    ::chmod(File().c_str(), 0640);
    // Giving a file to another user needs root, so the owner is changed and checked only in that
    // case; the permissions are checked for every user.
    const bool asRoot = ::geteuid() == 0;
    if (asRoot) {
        ASSERT_EQ(::chown(File().c_str(), 65534, 65534), 0);
    }
    // Read before the first edit, so the comparisons below show exactly what the tool changed.
    nlohmann::json expected = ReadBack();

    // The path differs from the listed one in case only, including ü for Ü. Folding ASCII letters
    // alone would miss the match and append the item a second time.
    EXPECT_EQ(Ctl({"-a", "/applications/über board.APP"}).status, 0);  // Unicode case folding
    EXPECT_EQ(ReadBack(), expected);

    // Of two paths the last counts.
    EXPECT_EQ(Ctl({"/Applications/Ignored.app", "-a", "/Applications/Corvane.app"}).status, 0);
    // Without `-hide` the new item gets Hide false, and it goes to the end of the array.
    expected["AutoLaunchedApplicationDictionary"].push_back(Item("/Applications/Corvane.app", false));
    EXPECT_EQ(ReadBack(), expected);
    // `expected` came from the file itself, so this pins the date to a known value: a misread date
    // would otherwise compare equal on both sides.
    EXPECT_EQ(expected["Since"], "2004-05-06 07:08:09");
    struct stat info {};
    ASSERT_EQ(::stat(File().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u) << "the rewritten file keeps its permissions";
    if (asRoot) {
        EXPECT_EQ(info.st_uid, 65534u) << "and its owner";
    }
    EXPECT_EQ(Left(), (std::vector<std::string>{"loginwindow.plist", "loginwindow.plist.lock"})) << "no temporary left";
}

TEST_F(LoginListCtl, RemovingTakesOutTheMatchingItemOnly) {
    Write(kTwoItems);
    EXPECT_EQ(Ctl({"-remove", "/APPLICATIONS/CLOCK.APP"}).status, 0);
    // Kept for the second removal below, which finds nothing to take out and must leave the
    // content the same.
    const nlohmann::json file = ReadBack();
    EXPECT_EQ(file["AutoLaunchedApplicationDictionary"], (nlohmann::json{Item("/Applications/Über Board.app", false)}));
    EXPECT_EQ(file["Retries"], 3);

    EXPECT_EQ(Ctl({"-r", "/Applications/Clock.app"}).status, 0) << "an item not listed is no failure";
    EXPECT_EQ(ReadBack(), file);
}

TEST_F(LoginListCtl, RemovingFromAFileWithoutTheArrayWritesAnEmptyOne) {
    Write(R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict><key>A</key><true/></dict></plist>)");
    // The item is not there to remove, yet the run succeeds and adds the missing key with an empty
    // array, while the unrelated key A stays.
    EXPECT_EQ(Ctl({"-r", "/Applications/Corvane.app"}).status, 0);
    EXPECT_EQ(ReadBack(),
              (nlohmann::json{{"A", true}, {"AutoLaunchedApplicationDictionary", nlohmann::json::array()}}));
}

TEST_F(LoginListCtl, BinaryListsAreReadAndWrittenBackAsXML) {
    // plistlib also makes the input, so the tool's reading of binary lists is tested against
    // another writer's output.
    const CommandResult made = Python(
        "import plistlib, sys\n"
        "items = {'AutoLaunchedApplicationDictionary': [{'Path': '/A.app', 'Hide': True}]}\n"
        "with open(sys.argv[1], 'wb') as f: plistlib.dump(items, f, fmt=plistlib.FMT_BINARY)");
    ASSERT_EQ(made.status, 0) << made.output;
    EXPECT_EQ(Ctl({"-a", "/B.app"}).status, 0);
    // `rfind` with position 0 returns 0 only when the text begins with the prefix, so this shows
    // that the binary file has become XML.
    EXPECT_EQ(Bytes().rfind("<?xml", 0), 0u);
    EXPECT_EQ(ReadBack(),
              (nlohmann::json{{"AutoLaunchedApplicationDictionary", {Item("/A.app", true), Item("/B.app", false)}}}));
}

// Files the tool must not change: each fails with status 1, names the file and
// what is wrong with it, and leaves its bytes as they were.
TEST_F(LoginListCtl, MalformedFilesFailAndAreLeftAsTheyWere) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    // The cut-off XML ends before its root dictionary is closed. The last two cases are
    // well-formed lists of the wrong shape: one fails at the root, the other at the type of the
    // login-items value.
    const std::vector<Case> cases = {
        {"text", "not a property list at all\n", "not a property list"},
        {"empty file", "", "not a property list"},
        {"cut-off XML", std::string(kTwoItems).substr(0, 300), "not a property list"},
        {"array root", R"(<plist version="1.0"><array><string>/A.app</string></array></plist>)",
         "root is not a dictionary"},
        {"string value",
         R"(<plist version="1.0"><dict><key>AutoLaunchedApplicationDictionary</key><string>/A.app</string></dict></plist>)",
         "is not an array"},
    };
    for (const Case& c : cases) {
        for (const char* action : {"-add", "-remove"}) {
            // Written again for each action, so a run that wrongly changed the file cannot
            // influence the next one.
            Write(c.bytes);
            const CommandResult result = Ctl({action, "/A.app"});
            EXPECT_EQ(result.status, 1) << c.what << " " << action;
            EXPECT_NE(result.output.find(File()), std::string::npos) << result.output;
            EXPECT_NE(result.output.find(c.reason), std::string::npos) << c.what << ": " << result.output;
            EXPECT_EQ(Bytes(), c.bytes) << c.what << " " << action;
        }
    }
}

// Files made to crash, stall or bloat the tool: each is refused before it is
// parsed, quickly, with the reason, and left as it was.
TEST_F(LoginListCtl, HostileFilesAreRefusedUnparsedAndLeftAsTheyWere) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    // The limit counts containers, root included: NestedXml(32) is one dictionary plus 32 arrays,
    // 33 in all, and so the first depth refused. Three looping arrays are few bytes but endless
    // depth. The last case adds 1,048,576 spaces inside a comment, so only its size is wrong.
    const std::vector<Case> cases = {
        {"XML nested 40,000 deep", NestedXml(40000), "nested deeper than 32 levels"},
        {"XML nested 33 deep", NestedXml(32), "nested deeper than 32 levels"},
        {"binary nested 40,000 deep", NestedBinary(40000, false), "nested deeper than 32 levels"},
        {"binary whose arrays hold each other", NestedBinary(3, true), "nested deeper than 32 levels"},
        {"over 1 MiB", std::string(kTwoItems) + "<!--" + std::string(1024 * 1024, ' ') + "-->", "too large"},
    };
    for (const Case& c : cases) {
        Write(c.bytes);
        // `timeout` ends a stalled run after 20 seconds with a status of its own, 124, so a hang
        // shows up as a failed status check and does not block the tests.
        const CommandResult result =
            TestSupport::Run({"timeout", "20", LOGINLISTCTL_PATH, "--file", File(), "-add", "/A.app"});
        EXPECT_EQ(result.status, 1) << c.what << ": " << result.output.substr(0, 300);
        EXPECT_NE(result.output.find("cannot read " + File() + ": "), std::string::npos) << c.what;
        EXPECT_NE(result.output.find(c.reason), std::string::npos) << c.what << ": " << result.output.substr(0, 300);
        // Compared inside EXPECT_TRUE because EXPECT_EQ would print both contents on failure, here
        // up to a megabyte each.
        EXPECT_TRUE(Bytes() == c.bytes) << c.what;
    }

    // A list as deep as allowed is read and written back as it was, plus the item.
    Write(NestedXml(31));
    // One dictionary and 31 nested arrays make 32 levels, the deepest list still accepted.
    EXPECT_EQ(Ctl({"-add", "/A.app"}).status, 0);
    nlohmann::json deep = nlohmann::json::array();
    // The empty array is the innermost level and 30 turns wrap it, which gives the 31 arrays of
    // NestedXml(31).
    for (int i = 1; i < 31; ++i) deep = nlohmann::json::array({deep});
    EXPECT_EQ(ReadBack(),
              (nlohmann::json{{"AutoLaunchedApplicationDictionary", {Item("/A.app", false)}}, {"Deep", deep}}));
}

// What stands at the path but is no regular file of its own is refused at
// once: a FIFO no writer opens, a link (which stays a link to the same file).
TEST_F(LoginListCtl, AFifoOrALinkAtThePathIsRefusedWithoutWaiting) {
    // Opening a FIFO for reading normally blocks until a writer opens it, and here none ever does.
    // A tool that waited would be ended by `timeout` and fail the status check.
    ASSERT_EQ(::mkfifo(File().c_str(), 0600), 0);
    CommandResult result = TestSupport::Run({"timeout", "20", LOGINLISTCTL_PATH, "--file", File(), "-add", "/A.app"});
    EXPECT_EQ(result.status, 1) << result.output;
    EXPECT_NE(result.output.find("cannot read " + File() + ": not a regular file"), std::string::npos) << result.output;
    std::filesystem::remove(File());

    const std::string real = mFolder / "real.plist";
    std::ofstream(real) << kTwoItems;
    // The target is a valid list, so the link itself is the only ground for refusing.
    std::filesystem::create_symlink(real, File());
    result = Ctl({"-add", "/A.app"});
    EXPECT_EQ(result.status, 1) << result.output;
    EXPECT_NE(result.output.find("cannot read " + File() + ": it is a symbolic link"), std::string::npos)
        << result.output;
    EXPECT_TRUE(std::filesystem::is_symlink(File()));
    EXPECT_EQ(mFolder.Contents("real.plist"), kTwoItems);
}

// Installers run the tool as root on a file another user may own: owner, group and permissions stay.
TEST_F(LoginListCtl, TheRewrittenFileKeepsItsOwnerGroupAndPermissions) {
    Write(kTwoItems);
    ::chmod(File().c_str(), 0640);
    // Owner and group get different numbers, so a mix-up of the two would show. Where the change
    // is not permitted there is nothing to test, and the test is skipped.
    if (::chown(File().c_str(), 4242, 4343) != 0) GTEST_SKIP() << "files cannot be given away here";
    ASSERT_EQ(Ctl({"-add", "/A.app"}).status, 0);
    struct stat info {};
    ASSERT_EQ(::stat(File().c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 4242u);
    EXPECT_EQ(info.st_gid, 4343u);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(Left(), (std::vector<std::string>{"loginwindow.plist", "loginwindow.plist.lock"}));
}

// Two installers at once: each run reads, changes and writes the list while the other waits, so no item is lost.
TEST_F(LoginListCtl, SimultaneousRunsLoseNoItem) {
    // Lost updates depend on timing, so one pair of runs proves little; the race is repeated on
    // the same growing list.
    constexpr int kTrials = 200;
    // Starts a run and returns its process id without waiting, so that two can overlap. The caller
    // has to collect each one with `waitpid`.
    const auto start = [this](const std::string& app) {
        const std::string file = File();
        // The array holds plain pointers into `file` and `app`, so both strings must live until
        // `posix_spawn` returns. The null pointer at the end marks where the arguments stop.
        std::vector<char*> argv{const_cast<char*>(LOGINLISTCTL_PATH), const_cast<char*>("--file"),
                                const_cast<char*>(file.c_str()),      const_cast<char*>("-add"),
                                const_cast<char*>(app.c_str()),       nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = -1;
        EXPECT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    };
    nlohmann::json expected = nlohmann::json::array();
    for (int trial = 0; trial < kTrials; ++trial) {
        const std::string first = "/A" + std::to_string(trial) + ".app", second = "/B" + std::to_string(trial) + ".app";
        // Both runs are started before either is waited for; waiting in between would put them one
        // after the other and test nothing.
        const pid_t runs[] = {start(first), start(second)};
        for (const pid_t run : runs) {
            int status = -1;
            ASSERT_EQ(::waitpid(run, &status, 0), run);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "trial " << trial;
        }
        expected.push_back(first);
        expected.push_back(second);
    }
    nlohmann::json listed = nlohmann::json::array();
    const nlohmann::json list = ReadBack();
    for (const auto& item : list["AutoLaunchedApplicationDictionary"]) listed.push_back(item["Path"]);
    // Which run of a pair gets in first is open, so both sides are sorted. They are arrays and not
    // sets, so an item listed twice fails as surely as a missing one: exactly 400 paths must
    // remain.
    std::sort(listed.begin(), listed.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listed, expected);
}

// Root edits a user's list: a lock file that user made, or a lock a process of
// another user holds, fails the run with a message rather than keeping the
// installer waiting for ever.
TEST_F(LoginListCtl, AnotherUsersLockFailsTheRunNamingItInsteadOfWaiting) {
    if (::geteuid() != 0) GTEST_SKIP() << "another user's lock needs root to make";
    constexpr uid_t kOther = 65534;
    const std::string lock = File() + ".lock";
    Write(kTwoItems);
    // Creates an empty lock file that nobody holds. Once it is given to the other user, its owner
    // alone must make the run fail.
    std::ofstream(lock).close();
    ASSERT_EQ(::chown(lock.c_str(), kOther, kOther), 0);
    CommandResult result = TestSupport::Run({"timeout", "60", LOGINLISTCTL_PATH, "--file", File(), "-add", "/A.app"});
    EXPECT_EQ(result.status, 1) << result.output;
    EXPECT_NE(result.output.find("cannot lock " + File() + ": " + lock + " belongs to uid 65534"), std::string::npos)
        << result.output;

    // The lock file goes back to root, so that the second refusal can only come from the lock
    // being held.
    ASSERT_EQ(::chown(lock.c_str(), 0, 0), 0);
    // The child writes one byte here once it holds the lock, so the tool is not started too early.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        const int fd = ::open(lock.c_str(), O_RDONLY);
        // The lock is taken first, while the child is still root; it belongs to the open file and
        // survives the change of user. The group is changed before the user, because without
        // root's uid the child could no longer change it. `_exit` leaves without running the test
        // program's own cleanup in the child.
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0 || ::setresgid(kOther, kOther, kOther) != 0 ||
            ::setresuid(kOther, kOther, kOther) != 0) {
            ::_exit(1);
        }
        ::write(ready[1], "r", 1);
        ::pause();
        ::_exit(0);
    }
    ::close(ready[1]);
    char c = 0;
    // The parent has closed its own writing end, so if the child fails and exits, `read` returns 0
    // and the assertion fails instead of blocking for ever.
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ::close(ready[0]);
    result = TestSupport::Run({"timeout", "60", LOGINLISTCTL_PATH, "--file", File(), "-add", "/A.app"});
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    EXPECT_EQ(result.status, 1) << result.output;
    EXPECT_NE(result.output.find("cannot lock " + File() + ": " + lock + " is held by a process of uid 65534"),
              std::string::npos)
        << result.output;
    // Neither of the two refused runs may have touched the list.
    EXPECT_EQ(Bytes(), kTwoItems);
    EXPECT_EQ(Ctl({"-add", "/A.app"}).status, 0) << "once let go of, the list is edited";
}

TEST_F(LoginListCtl, FilesThatCannotBeReadOrWrittenFail) {
    // A directory at the path cannot be read as a file even by root, so this case holds whoever
    // runs the tests.
    std::filesystem::create_directory(File());
    CommandResult result = Ctl({"-a", "/A.app"});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.output.find("cannot read " + File()), std::string::npos) << result.output;

    // The lock file belongs beside the list, so with the folder missing the run already fails at
    // locking, before any reading. The call also covers the `--file=` spelling.
    const std::string missingFolder = mFolder / "no such folder/loginwindow.plist";
    result = TestSupport::Run({LOGINLISTCTL_PATH, "-a", "/A.app", "--file=" + missingFolder});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.output.find("cannot lock " + missingFolder), std::string::npos) << result.output;

    std::filesystem::remove(File());
    // XML 1.0 has no way to write the character U+0001. The path is free again at this point, so
    // the check below shows that no partial file is created.
    result = Ctl({"-a", "/Bad\x01Name.app"});
    EXPECT_EQ(result.status, 1) << "a path that XML cannot hold";
    EXPECT_FALSE(std::filesystem::exists(File()));
}

TEST_F(LoginListCtl, HelpNamesTheFileAndXDGAutostart) {
    // Run without `--file`, so the help text has to name the default list.
    const CommandResult result = TestSupport::Run({LOGINLISTCTL_PATH, "--help"});
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.output.find("/Library/Preferences/loginwindow.plist"), std::string::npos);
    EXPECT_NE(result.output.find("XDG autostart"), std::string::npos);
    EXPECT_NE(result.output.find("--file"), std::string::npos);
}

}  // namespace
