/*
 * Passes both print questions to the installed provider, or to Qt's dialogs when none is
 * installed.
 */
#include "UPrinting.h"

#include <QApplication>

#include "QtPrintDialogs.h"

namespace {

APrintDialogProvider*& Installed() {
    static APrintDialogProvider* sProvider = nullptr;
    return sProvider;
}

APrintDialogProvider* Provider() {
    if (Installed() != nullptr) return Installed();
    static QtPrintDialogs sQtDialogs;
    // A plain QCoreApplication fails this cast: Qt's widgets need a QApplication, so there is then
    // no provider.
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr ? &sQtDialogs : nullptr;
}

}  // namespace

namespace UPrinting {

APrintDialogProvider* SetProvider(APrintDialogProvider* inProvider) {
    APrintDialogProvider* previous = Installed();
    // Only the pointer is kept, so a provider must stay alive until it is replaced.
    Installed() = inProvider;
    return previous;
}

bool AskPageSetup(LPrintSpec& ioSpec) {
    APrintDialogProvider* provider = Provider();
    return provider != nullptr && provider->AskPageSetup(ioSpec);
}

bool AskPrintJob(LPrintSpec& ioSpec, const SPrintDialogHooks& inHooks) {
    APrintDialogProvider* provider = Provider();
    return provider != nullptr && provider->AskPrintJob(ioSpec, inHooks);
}

}  // namespace UPrinting
