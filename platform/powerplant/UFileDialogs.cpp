/*
 * Holds the file dialog provider, the registered file types and the last chosen folder for the
 * whole program, and asks the provider for a file. Each piece of state lives in a function static,
 * so it is ready at first use, even during static initialisation.
 */
#include "UFileDialogs.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <map>
#include <memory>

#include "QtNavDialogs.h"

namespace {

NavDialogProvider*& Installed() {
    static NavDialogProvider* provider = nullptr;
    return provider;
}

std::map<OSType, NavFileType>& FileTypes() {
    static std::map<OSType, NavFileType> types;
    return types;
}

std::string& LastFolder() {
    static std::string folder;
    return folder;
}

}  // namespace

namespace UFileDialogs {

void RegisterFileType(OSType inFileType, const NavFileType& inType) {
    // An empty description removes the type, so FindFileType never returns one without a
    // description.
    if (inType.description.empty()) {
        FileTypes().erase(inFileType);
    } else {
        FileTypes()[inFileType] = inType;
    }
}

bool FindFileType(OSType inFileType, NavFileType& outType) {
    const auto found = FileTypes().find(inFileType);
    if (found == FileTypes().end()) return false;
    outType = found->second;
    return true;
}

std::string StartFolder() {
    // Checked at every call, because the remembered folder may have been removed since it was
    // noted.
    if (!LastFolder().empty() && QDir(QString::fromStdString(LastFolder())).exists()) return LastFolder();
    // Where the desktop keeps documents (made by the session, not by us); else the home folder.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QDir(documents).exists()) return documents.toStdString();
    return QDir::homePath().toStdString();
}

void NoteChosenFolder(const std::string& inFolder) { LastFolder() = inFolder; }

// Returns the previous provider so a caller can restore it; null brings back the Qt dialogs.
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
    // No provider, a refusal by the provider and a path that gives no file spec all answer false.
    if (provider == nullptr || !provider->ChooseOneFile(inFileType, path)) return false;
    return FileSystem::MakeSpec(path, outSpec) == noErr;
}

}  // namespace UFileDialogs
