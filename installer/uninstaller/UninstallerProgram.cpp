/*
 * Wires the parts together; the controller is the last member, so the window, runner and restarter
 * it refers to exist before it and outlive it.
 */
#include "UninstallerProgram.h"

#include <QCoreApplication>

#include "AInstalledItems.h"
#include "InstallPaths.h"

UninstallerProgram::UninstallerProgram(const std::string& root)
    : mController(mWindow,
                  {AInstalledItems::Installed(root), root + InstallPaths::kUninstallScript, InstallPaths::kPrefix,
                   mRunner, mRestarter, [](int status) { QCoreApplication::exit(status); }}) {
    mController.AwakeFromNib();
}
