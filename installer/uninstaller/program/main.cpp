// Uninstaller: removes what the Corvane installation put on this computer,
// through the root-owned uninstall script, with administrator rights.
#include <QApplication>
#include <cstdio>
#include <cstring>

#include "AInstalledItems.h"
#include "APrivilegedRunner.h"
#include "ARestarter.h"
#include "InstallPaths.h"
#include "UninstallerController.h"
#include "UninstallerWindow.h"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::printf(
                "Usage: Uninstaller\n"
                "Removes Corvane, the pen display drivers, the Merrowind panel application and the\n"
                "preference files, as chosen in its window, by running %s\n"
                "as root through pkexec. The exit status is 0 once the removal succeeded, else 1.\n",
                InstallPaths::kUninstallScript);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("Uninstaller %s\n", CORVANE_VERSION);
            return 0;
        }
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName("Uninstaller");
    QApplication::setDesktopFileName("org.corvane.Uninstaller");
    // The controller chooses the exit status; the last window closing must not.
    QApplication::setQuitOnLastWindowClosed(false);

    UninstallerWindow window;
    AProcessRunner runner(AProcessRunner::EMode::kPkexec);
    ALogindRestarter restarter;
    UninstallerController controller(window, {AInstalledItems::Installed(), InstallPaths::kUninstallScript, runner,
                                              restarter, [](int status) { QCoreApplication::exit(status); }});
    controller.AwakeFromNib();
    window.show();
    return app.exec();
}
