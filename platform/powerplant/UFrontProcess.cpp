/*
 * Answers from the installed function when there is one, otherwise from Qt's application state;
 * without a GUI application the answer is false.
 */
#include "UFrontProcess.h"

#include <QGuiApplication>

namespace {
std::function<bool()>& Oracle() {
    static std::function<bool()> oracle;
    return oracle;
}
}  // namespace

bool UFrontProcess::IsFront() {
    if (Oracle()) {
        return Oracle()();
    }
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr &&
           QGuiApplication::applicationState() == Qt::ApplicationActive;
}

void UFrontProcess::SetOracle(std::function<bool()> inOracle) {
    Oracle() = std::move(inOracle);
}
