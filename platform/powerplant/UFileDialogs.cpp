#include "UFileDialogs.h"

#include <QApplication>
#include <memory>

#include "QtNavDialogs.h"

namespace {

NavDialogProvider*& Installed() {
    static NavDialogProvider* provider = nullptr;
    return provider;
}

}  // namespace

namespace UFileDialogs {

NavDialogProvider* SetProvider(NavDialogProvider* inProvider) {
    NavDialogProvider* previous = Installed();
    Installed() = inProvider;
    return previous;
}

NavDialogProvider* GetProvider() {
    if (Installed() != nullptr) return Installed();
    static QtNavDialogs sQtDialogs;
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr ? &sQtDialogs : nullptr;
}

bool ChooseOneFile(OSType inFileType, FSSpec& outSpec) {
    NavDialogProvider* provider = GetProvider();
    std::string path;
    if (provider == nullptr || !provider->ChooseOneFile(inFileType, path)) return false;
    return FileSystem::MakeSpec(path, outSpec) == noErr;
}

}  // namespace UFileDialogs
