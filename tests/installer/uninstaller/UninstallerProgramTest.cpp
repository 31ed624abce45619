// The Uninstaller program: its command line, answered before any window (so
// without a display), and its window where nothing is installed.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPushButton>
#include <chrono>

#include "InstallPaths.h"
#include "ProgramRun.h"
#include "TempFolder.h"
#include "UninstallerProgram.h"
#include "UninstallerTestApp.h"

namespace {

using namespace ProgramTest;

// Empties the display variables and Qt's platform choice, so that nothing from the tests' own
// environment helps the program to open a window. Finish is given 20 seconds.
SRun RunWithoutDisplay(const std::vector<std::string>& inArgs, const TempFolder& inFolder) {
    const std::vector<std::string> environment =
        EnvironmentWith({{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", ""}});
    RunningProgram program(inArgs, environment, inFolder.Path());
    return program.Finish(std::chrono::seconds(20));
}

TEST(UninstallerCommandLine, WrongArgumentsPrintTheUsageAndExit2WithoutADisplay) {
    TempFolder folder("corvane-uninstaller");
    // An unknown long option, an unknown short one and a surplus word. Each must be named in the
    // error text, which goes to standard error together with the usage and leaves standard output
    // empty.
    for (const char* wrong : {"--bogus", "-x", "extra"}) {
        SCOPED_TRACE(wrong);
        const SRun run = RunWithoutDisplay({UNINSTALLER_PATH, wrong}, folder);
        EXPECT_EQ(run.exitCode, 2) << run.err;
        EXPECT_EQ(run.err.rfind(std::string("Uninstaller: "), 0), 0u) << run.err;
        EXPECT_NE(run.err.find(wrong), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("Usage: Uninstaller"), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
    // Help that was asked for is no error: it goes to standard output with status 0.
    const SRun help = RunWithoutDisplay({UNINSTALLER_PATH, "--help"}, folder);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out.rfind("Usage: Uninstaller", 0), 0u) << help.out;
}

TEST(UninstallerWindow, WhereNothingIsInstalledItSaysSoAndUninstallStaysOff) {
    // The application object must exist before UninstallerProgram builds its window, since Qt
    // allows no widget without one.
    UninstallerTestApp();
    TempFolder root("corvane-uninstall-root");
    UninstallerProgram program(root.Path().string());
    UninstallerWindow& window = program.Window();
    window.show();
    // The message names the built-in prefix, not the temporary root that was searched.
    EXPECT_EQ(window.logView->toPlainText().toStdString(),
              std::string("Nothing of Corvane is installed at ") + InstallPaths::kPrefix + ".\n");
    EXPECT_FALSE(window.actionButton->isEnabled());
    window.actionButton->click();
    // The one newline is that of the message above, so the click added no line.
    EXPECT_EQ(window.logView->toPlainText().count('\n'), 1) << "nothing was tried";
}

}  // namespace
