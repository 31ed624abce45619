// How the Uninstaller runs its script: with administrator rights through
// pkexec in the program, without them in tests. Output arrives in chunks as
// the script writes it, on the main thread.
#pragma once

#include <sys/types.h>

#include <QObject>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QSocketNotifier;
class QTimer;

class AScriptRunnerClient {
public:
    virtual void StandardOutputData(std::string_view chunk) = 0;
    virtual void StandardErrorData(std::string_view chunk) = 0;
    // After both outputs have ended and the script is gone. exitStatus is -1
    // when it was killed; authorizationFailure is empty unless the rights were
    // never given (the script did not run).
    virtual void ScriptEnded(int exitStatus, const std::string& authorizationFailure) = 0;

protected:
    ~AScriptRunnerClient() = default;
};

class APrivilegedRunner {
public:
    virtual ~APrivilegedRunner() = default;
    // False, with the reason, when the script cannot be started; the client
    // hears nothing then.
    virtual bool Start(const std::string& script, const std::vector<std::string>& arguments,
                       AScriptRunnerClient& client, std::string& outError) = 0;
};

// True when a script may be run with administrator rights: a regular file
// named by its real path (no symbolic link on the way), owned by root and
// writable by nobody else, in folders that only root can change (or sticky
// folders of root's). Otherwise false with the reason.
bool IsTrustedScript(const std::string& path, std::string& outWhy);

// Runs the script as a child process and reads its outputs. The privileged
// form runs only trusted scripts, through pkexec; the plain form runs it with
// /bin/sh as the current user. A script still running when the runner goes is
// left to finish: it may hold the rights, so it cannot be stopped from here,
// and cutting it off half-way would leave half a removal.
class AProcessRunner : public QObject, public APrivilegedRunner {
public:
    enum class EMode { kPkexec, kPlainShell };
    static constexpr const char* kPkexec = "/usr/bin/pkexec";

    explicit AProcessRunner(EMode mode);
    ~AProcessRunner() override;

    bool Start(const std::string& script, const std::vector<std::string>& arguments, AScriptRunnerClient& client,
               std::string& outError) override;
    bool IsRunning() const { return mPid > 0; }

private:
    struct Output;
    void Read(Output& output);
    void Reap();

    EMode mMode;
    AScriptRunnerClient* mClient = nullptr;
    pid_t mPid = -1;
    std::unique_ptr<Output> mOut, mErr;
    QTimer* mReapTimer = nullptr;
};
