// The runner on real child processes: a script run without rights through
// /bin/sh, and the rule for which scripts may get administrator rights.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "APrivilegedRunner.h"
#include "TempFolder.h"
#include "UninstallerTestApp.h"

namespace {

// Keeps what the runner reports. Chunks are joined in order of arrival, so the text compares whole
// however it was split, and `outChunks` remembers how many there were. `status` starts at -2,
// which no script's exit status can be, so a value never reported stands out.
struct Recorder : AScriptRunnerClient {
    void StandardOutputData(std::string_view chunk) override {
        out += chunk;
        ++outChunks;
    }
    void StandardErrorData(std::string_view chunk) override { err += chunk; }
    void ScriptEnded(int exitStatus, const std::string& authorizationFailure) override {
        status = exitStatus;
        failure = authorizationFailure;
        ended = true;
    }
    std::string out, err, failure;
    int outChunks = 0;
    int status = -2;
    bool ended = false;
};

// The Qt event loop has to be driven here for the runner's reports to arrive. The result is
// `ended` and not simply true, so callers can tell a finished script from the time running out.
bool RunUntilEnded(const Recorder& recorder) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!recorder.ended && std::chrono::steady_clock::now() < until)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return recorder.ended;
}

// Always writes to the same name, so a second call in one folder replaces the first script. The
// file gets no execute permission; the plain runner does not need it, since it goes through
// /bin/sh.
std::string WriteScript(const TempFolder& folder, const std::string& body) {
    const std::string path = folder / "uninstall.sh";
    std::ofstream(path) << body;
    return path;
}

}  // namespace

TEST(ProcessRunner, PassesTheChoicesAndCollectsBothOutputsAndTheExitStatus) {
    UninstallerTestApp();
    TempFolder folder("corvane-runner");
    // The pause between the two `printf` calls splits one progress line over two reads. The script
    // also writes to the error output and ends with 3, so each channel carries something of its
    // own.
    const std::string script = WriteScript(folder,
                                           "echo \"args $*\"\n"
                                           "printf 'PROGRESS:1/'; sleep 0.2; printf '2\\n'\n"
                                           "echo 'cannot remove x' >&2\n"
                                           "exit 3\n");
    AProcessRunner runner(AProcessRunner::EMode::kPlainShell);
    Recorder recorder;
    std::string error;
    ASSERT_TRUE(runner.Start(script, {"1", "0", "1", "0"}, recorder, error)) << error;
    EXPECT_TRUE(runner.IsRunning());
    std::string again;
    // The refused call gets the same recorder, and the exact output compared below shows that it
    // added nothing to it.
    EXPECT_FALSE(runner.Start(script, {}, recorder, again)) << "one script at a time";
    ASSERT_TRUE(RunUntilEnded(recorder));
    EXPECT_EQ(recorder.out, "args 1 0 1 0\nPROGRESS:1/2\n");
    EXPECT_GE(recorder.outChunks, 2) << "the progress line came in two reads";
    EXPECT_EQ(recorder.err, "cannot remove x\n");
    EXPECT_EQ(recorder.status, 3);
    // A script that fails by itself is reported through its status alone; the authorization text
    // stays empty.
    EXPECT_EQ(recorder.failure, "");
    EXPECT_FALSE(runner.IsRunning());

    Recorder second;
    // The script closes both outputs a moment before it exits, so the end of the output must not
    // be taken for the end of the script. Using the same runner again also shows that it is free
    // once a script has ended.
    const std::string quiet = WriteScript(folder, "exec >&- 2>&-\nsleep 0.1\nexit 0\n");
    ASSERT_TRUE(runner.Start(quiet, {}, second, error)) << error;
    ASSERT_TRUE(RunUntilEnded(second)) << "outputs closed before the script ended";
    EXPECT_EQ(second.status, 0);
}

TEST(ProcessRunner, GoingAwayLeavesARunningScriptToFinish) {
    UninstallerTestApp();
    TempFolder folder("corvane-runner");
    const std::string done = folder / "finished";
    // Once the runner is gone nobody may be reading the output, and `echo late` could then raise
    // SIGPIPE and kill the shell. Ignoring that signal lets the script reach `touch`, whose file
    // is the proof that it finished.
    const std::string script = WriteScript(folder, "trap '' PIPE\nsleep 0.3\necho late\ntouch '" + done + "'\n");
    Recorder recorder;
    std::string error;
    {
        AProcessRunner runner(AProcessRunner::EMode::kPlainShell);
        // The runner is destroyed at the end of this block, while the script is still in its 0.3
        // second sleep. The recorder is declared outside and outlives it.
        ASSERT_TRUE(runner.Start(script, {}, recorder, error)) << error;
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!std::filesystem::exists(done) && std::chrono::steady_clock::now() < until) ::usleep(20000);
    EXPECT_TRUE(std::filesystem::exists(done));
    EXPECT_FALSE(recorder.ended);
}

TEST(ProcessRunner, OnlyRootOwnedScriptsNobodyElseCanChangeGetRights) {
    // The path is resolved first because the check refuses links, which is just what the /bin/sh
    // case below expects.
    const std::string shell = std::filesystem::canonical("/bin/sh").string();
    std::string why;
    EXPECT_TRUE(IsTrustedScript(shell, why)) << why;

    TempFolder folder("corvane-trust");
    const std::string script = WriteScript(folder, "exit 0\n");
    struct Case {
        const char* what;
        std::string path;
        const char* reason;
    };
    std::vector<Case> cases = {
        {"relative", "uninstall.sh", "not an absolute path"},
        {"missing", folder / "none.sh", "No such file"},
        {"folder", folder.Path().string(), "not a regular file"},
        {"through a link", "/bin/sh", "symbolic link"},
    };
    std::filesystem::create_symlink(script, folder / "link.sh");
    cases.push_back({"link", folder / "link.sh", "symbolic link"});
    // A script written by an ordinary user belongs to that user. Under root the same file would be
    // root's own and accepted, so the case is added only here.
    if (::geteuid() != 0) {
        cases.push_back({"user's own", script, "not owned by root"});
    }
    for (const Case& c : cases) {
        EXPECT_FALSE(IsTrustedScript(c.path, why)) << c.what;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
    }
    // As root the script starts out acceptable. Then one thing at a time is made wrong and put
    // back, so each refusal has a single cause: first mode 0646, which lets others write, then an
    // open folder, and last the owner, which is not restored.
    if (::geteuid() == 0) {
        EXPECT_TRUE(IsTrustedScript(script, why)) << why;
        ::chmod(script.c_str(), 0646);
        EXPECT_FALSE(IsTrustedScript(script, why));
        EXPECT_NE(why.find("writable by others"), std::string::npos) << why;
        ::chmod(script.c_str(), 0644);
        ::chmod(folder.Path().c_str(), 0777);
        EXPECT_FALSE(IsTrustedScript(script, why)) << "anyone may swap the file in an open folder";
        EXPECT_NE(why.find("can be changed by others"), std::string::npos) << why;
        ::chmod(folder.Path().c_str(), 0700);
        ASSERT_EQ(::chown(script.c_str(), 65534, 65534), 0);
        EXPECT_FALSE(IsTrustedScript(script, why));
        EXPECT_NE(why.find("not owned by root"), std::string::npos) << why;
    }

    // The privileged runner refuses before anything is started.
    UninstallerTestApp();
    AProcessRunner runner(AProcessRunner::EMode::kPkexec);
    Recorder recorder;
    // A link is refused whoever runs the test, so no authorization prompt can appear.
    EXPECT_FALSE(runner.Start(folder / "link.sh", {"0", "0", "0", "0"}, recorder, why));
    EXPECT_NE(why.find("refusing to run"), std::string::npos) << why;
    EXPECT_FALSE(runner.IsRunning());
}
