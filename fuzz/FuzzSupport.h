// What the fuzz entry points that draw or make views share: a headless Qt
// application.
#pragma once

#include <QApplication>

namespace Fuzz {

inline void NeedQt() {
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "corvane_fuzz";
        static char* argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    (void)app;
}

}  // namespace Fuzz
