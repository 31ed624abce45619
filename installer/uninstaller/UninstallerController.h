// The Uninstaller's behaviour: sets the check boxes from what is installed (or
// says that nothing can be removed), keeps the drivers box in step with the
// applications that need the drivers,
// runs the uninstall script with the four choices, shows its output line by
// line with progress, and ends with the offer to restart.
#pragma once

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <functional>
#include <string>

#include "AInstalledItems.h"
#include "APrivilegedRunner.h"
#include "AScriptOutput.h"

class ARestarter;
class QCheckBox;
class QColor;
class UninstallerWindow;

class UninstallerController : public QObject, private AScriptRunnerClient {
public:
    enum class EState { kReady, kRunning, kFinished };
    static constexpr int kRestartReturnCode = 1000;

    struct SServices {
        AInstalledItems items;
        std::string scriptPath;
        std::string prefix;  // where this build installs, as the window names it
        APrivilegedRunner& runner;
        ARestarter& restarter;
        std::function<void(int status)> exit;  // ends the program
    };

    UninstallerController(UninstallerWindow& window, SServices services);

    void AwakeFromNib();
    void UpdateCheckBoxes(QCheckBox* sender);
    void Uninstall();
    void AlertDidEnd(int returnCode);
    void Terminate();
    void WindowWillClose();

    EState State() const { return mState; }
    // 0 once the script has removed what was chosen, 1 otherwise.
    int ExitStatus() const { return mState == EState::kFinished ? 0 : 1; }
    QMessageBox* RestartSheet() const { return mSheet; }

private:
    void StandardOutputData(std::string_view chunk) override;
    void StandardErrorData(std::string_view chunk) override;
    void ScriptEnded(int exitStatus, const std::string& authorizationFailure) override;

    void ShowOutputLine(const std::string& line);
    void AppendLog(const std::string& line, const QColor* color);
    void SetControlsEnabled(bool enabled);
    // Empty when there is something to remove and the script to remove it; else what the window says instead.
    std::string WhyNothingCanBeRemoved() const;
    void OfferRestart();

    UninstallerWindow& mWindow;
    SServices mServices;
    EState mState = EState::kReady;
    ALineBuffer mOutputLines, mErrorLines;
    QPointer<QMessageBox> mSheet;

    bool fHaveMRW = false;
    bool fHaveCorvane = false;
    bool fHaveDrivers = false;
    bool fHavePreferences = false;
    bool fSavedRemoveDriversChoice = false;
};
