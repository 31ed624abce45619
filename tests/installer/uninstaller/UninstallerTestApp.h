// The one Qt application object of the Uninstaller's tests, whichever test
// comes first.
#pragma once

#include <QApplication>

inline QApplication& UninstallerTestApp() {
    static int argc = 1;
    static char name[] = "uninstaller_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}
