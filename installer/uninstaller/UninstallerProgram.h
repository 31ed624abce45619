// The Uninstaller as its program runs it: the window and its controller over
// this build's installation, found below a root folder (tests lay out one of
// their own), the script run through pkexec and the restart asked of logind.
// The program ends with the status the controller gives.
#pragma once

#include <string>

#include "APrivilegedRunner.h"
#include "ARestarter.h"
#include "UninstallerController.h"
#include "UninstallerWindow.h"

class UninstallerProgram {
public:
    explicit UninstallerProgram(const std::string& root = "");

    UninstallerWindow& Window() { return mWindow; }

private:
    UninstallerWindow mWindow;
    AProcessRunner mRunner{AProcessRunner::EMode::kPkexec};
    ALogindRestarter mRestarter;
    UninstallerController mController;
};
