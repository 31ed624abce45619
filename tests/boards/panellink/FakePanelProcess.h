// Runs tools/fake-panel in a folder of its own and talks to it through its
// standard input and output.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// POSIX leaves this declaration to the program; it is passed on so the child gets the same
// environment.
extern char** environ;

// The constructor blocks until the tool reports that it is ready, and Send blocks until each
// command is answered, so a test needs no delays of its own.
class FakePanelProcess {
public:
    FakePanelProcess(const std::string& folder, std::vector<std::string> replies = {})
        : mLog(folder + "/requests.log") {
        int in[2];
        int out[2];
        // Close-on-exec keeps the parent's pipe ends out of the child; the copies made on its
        // standard input and output lose the flag and stay open.
        if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) std::abort();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        std::string tool = std::string(CORVANE_BINARY_DIR) + "/tools/fake-panel/fake-panel";
        std::vector<std::string> args = {tool, "--folder", folder, "--log", mLog};
        for (const std::string& reply : replies) {
            args.push_back("--reply");
            args.push_back(reply);
        }
        // These pointers lead into the strings of args, so args must be complete before they are
        // taken and must outlive the spawn.
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&mPid, tool.c_str(), &actions, nullptr, argv.data(), environ) != 0) mPid = -1;
        posix_spawn_file_actions_destroy(&actions);
        // The child's ends are closed here so that reading mOut meets the end of the pipe when the
        // child is gone. After a failed spawn, ReadLine then returns an empty line and mReady
        // stays false.
        close(in[0]);
        close(out[1]);
        mIn = in[1];
        mOut = out[0];
        mReady = ReadLine() == "ready";
    }
    ~FakePanelProcess() {
        // Closing the input first gives the child its end of input; the wait after it lasts until
        // the child has exited.
        close(mIn);
        if (mPid > 0) waitpid(mPid, nullptr, 0);
        close(mOut);
    }

    bool IsReady() const { return mReady; }

    // Writes text into the client's FIFO ("\n" escapes a line end) and waits until it is written.
    bool Send(const std::string& client, const std::string& text) {
        std::string command = "send " + client + " " + text + "\n";
        if (write(mIn, command.data(), command.size()) != ssize_t(command.size())) return false;
        return ReadLine() == "sent";
    }

    // Every request received so far, each with its zero byte.
    std::string Requests() const {
        // The log is opened afresh on each call, so a test can poll it; a file that cannot be
        // opened reads as empty.
        std::ifstream in(mLog, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    // Reading single bytes leaves anything after the line end in the pipe for the next call.
    std::string ReadLine() {
        std::string line;
        char c;
        while (read(mOut, &c, 1) == 1 && c != '\n') line.push_back(c);
        return line;
    }

    std::string mLog;
    pid_t mPid = -1;
    int mIn = -1;
    int mOut = -1;
    bool mReady = false;
};
