// An X server of its own (Xvfb, on the display number it picks) with the
// openbox window manager, and the command-line X tools a test drives it with
// (xdotool, xprop, import), run with that display. The screen is 1280x800
// unless a test asks for another size; openbox runs with its own settings
// unless a test names a settings file of its own.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ChildEnd.h"
#include "ProgramRun.h"

namespace ProgramTest {

// Whether every named program is on the PATH.
inline bool HavePrograms(const std::vector<std::string>& inNames) {
    for (const std::string& name : inNames) {
        if (std::system(("command -v " + name + " > /dev/null 2>&1").c_str()) != 0) return false;
    }
    return true;
}

class XSession {
public:
    static constexpr int kScreenWidth = 1280, kScreenHeight = 800;

    explicit XSession(int inWidth = kScreenWidth, int inHeight = kScreenHeight,
                      const std::string& inManagerConfig = {}) {
        const std::vector<std::string> manager =
            inManagerConfig.empty() ? std::vector<std::string>{"openbox"}
                                    : std::vector<std::string>{"openbox", "--config-file", inManagerConfig};
        int fds[2];
        if (pipe(fds) != 0) return;
        const std::string fd = std::to_string(fds[1]);
        // Without a reset when the last client closes, as a desktop's server stays up between its programs.
        mServer =
            Spawn({"Xvfb", "-displayfd", fd, "-screen", "0",
                   std::to_string(inWidth) + "x" + std::to_string(inHeight) + "x24", "-nolisten", "tcp", "-noreset"});
        close(fds[1]);
        pollfd ready{fds[0], POLLIN, 0};
        char number[16] = {0};
        if (poll(&ready, 1, 10000) == 1 && read(fds[0], number, sizeof number - 1) > 0) {
            const std::string text(number);
            mDisplay = ":" + text.substr(0, text.find('\n'));
        }
        close(fds[0]);
        if (mDisplay.empty()) return;
        mManager = Spawn(manager);
        // The manager is up once it names itself on the root window. On a busy machine it now and then ends before
        // that, saying nothing: it is started again.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (Output("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") == std::string::npos) {
            if (std::chrono::steady_clock::now() > deadline) {
                EndChild(mManager);
                mManager = -1;
                return;
            }
            if (mManager <= 0 || waitpid(mManager, nullptr, WNOHANG) == mManager) mManager = Spawn(manager);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    ~XSession() {
        for (pid_t pid : {mManager, mServer}) EndChild(pid);
    }
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    bool Ready() const { return !mDisplay.empty() && mManager > 0; }
    const std::string& Display() const { return mDisplay; }
    // Corvane's environment on this display (through xcb): a private home for its preferences, and the
    // session bus at inBus (none when empty).
    std::vector<std::string> ProgramEnvironment(const std::filesystem::path& inHome,
                                                const std::string& inBus = {}) const {
        return EnvironmentWith({{"DISPLAY", mDisplay},
                                {"QT_QPA_PLATFORM", "xcb"},
                                {"HOME", inHome.string()},
                                {"XDG_CONFIG_HOME", (inHome / "config").string()},
                                {"DBUS_SESSION_BUS_ADDRESS", inBus}});
    }

    // The standard output of a shell command run on this display.
    std::string Output(const std::string& inCommand) const {
        const std::string line = "export DISPLAY=" + mDisplay + "; " + inCommand + " 2>/dev/null";
        std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(line.c_str(), "r"), pclose);
        if (!pipe) return {};
        std::string out;
        std::array<char, 512> chunk{};
        while (size_t n = fread(chunk.data(), 1, chunk.size(), pipe.get())) out.append(chunk.data(), n);
        return out;
    }
    // The id of the first visible window of that name, waiting up to inLimit; empty when none shows.
    std::string WaitForWindow(const std::string& inName, std::chrono::milliseconds inLimit) const {
        std::string id;
        WaitFor([&] { return !(id = VisibleWindow(inName)).empty(); }, inLimit);
        return id;
    }
    // Whether no visible window of that name is left, waiting up to inLimit.
    bool WaitForNoWindow(const std::string& inName, std::chrono::milliseconds inLimit) const {
        return WaitFor([&] { return VisibleWindow(inName).empty(); }, inLimit);
    }

private:
    std::string VisibleWindow(const std::string& inName) const {
        std::string id = Output("xdotool search --onlyvisible --name '^" + inName + "$' | head -n 1");
        while (!id.empty() && (id.back() == '\n' || id.back() == ' ')) id.pop_back();
        return id;
    }
    template <class Done>
    static bool WaitFor(Done inDone, std::chrono::milliseconds inLimit) {
        const auto deadline = std::chrono::steady_clock::now() + inLimit;
        for (;;) {
            if (inDone()) return true;
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    pid_t Spawn(std::vector<std::string> inArgs) const {
        std::vector<std::string> environment;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            if (std::string(*entry).rfind("DISPLAY=", 0) != 0) environment.emplace_back(*entry);
        }
        if (!mDisplay.empty()) environment.push_back("DISPLAY=" + mDisplay);
        std::vector<char*> argv, envp;
        for (std::string& arg : inArgs) argv.push_back(arg.data());
        argv.push_back(nullptr);
        for (std::string& entry : environment) envp.push_back(entry.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t pid = -1;
        if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    }
    std::string mDisplay;
    pid_t mServer = -1;
    pid_t mManager = -1;
};

}  // namespace ProgramTest
