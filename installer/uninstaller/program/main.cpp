// Uninstaller: removes what the Corvane installation put on this computer,
// through the root-owned uninstall script, with administrator rights.
#include <QApplication>
#include <cstdio>
#include <cstring>

#include "InstallPaths.h"
#include "UninstallerProgram.h"

namespace {

constexpr int kWrongUsage = 2;

void PrintUsage(FILE* inTo) {
    std::fprintf(inTo,
                 "Usage: Uninstaller [--help | --version]\n"
                 "Removes Corvane, the pen display drivers, the Merrowind panel application and the\n"
                 "preference files, as chosen in its window, by running %s\n"
                 "as root through pkexec. The exit status is 0 once the removal succeeded, else 1.\n",
                 InstallPaths::kUninstallScript);
}

}  // namespace

int main(int argc, char** argv) {
    // Answered before Qt starts, so they need no display.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            PrintUsage(stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("Uninstaller %s\n", CORVANE_VERSION);
            return 0;
        }
    }
    if (argc > 1) {
        std::fprintf(stderr, "Uninstaller: %s %s\n", argv[1][0] == '-' ? "unknown option" : "unexpected argument",
                     argv[1]);
        PrintUsage(stderr);
        return kWrongUsage;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName("Uninstaller");
    QApplication::setDesktopFileName("org.corvane.Uninstaller");
    // The controller chooses the exit status; the last window closing must not.
    QApplication::setQuitOnLastWindowClosed(false);

    UninstallerProgram program;
    program.Window().show();
    return app.exec();
}
