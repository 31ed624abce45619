// What the fuzz entry points that draw, lay out text or make views share: a
// headless Qt application, made once. Text needs the fonts, which need a
// QGuiApplication; views need a QApplication.
#pragma once

#include <QGuiApplication>
#include <QtGlobal>

namespace Fuzz {

template <class TApplication = QGuiApplication>
void NeedQt() {
    static TApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "corvane_fuzz";
        static char* argv[] = {name, nullptr};
        return new TApplication(argc, argv);
    }();
    (void)app;
}

}  // namespace Fuzz
