/*
 * Turns dialogs that answer through a callback into calls that return a result, and keeps what
 * they share during a run: the installed provider, the registered file types and the folder chosen
 * last. AskPutFile starts the provider's dialog, then steps the application until the callback
 * sets a flag. NameFromReply makes a typed name short enough to store.
 */
#include "UFileDialogs.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <map>
#include <memory>

#include "LApplication.h"
#include "QtNavDialogs.h"

namespace {

// Serves as two limits in NameFromReply: UTF-16 units first, then UTF-8 bytes.
constexpr std::size_t kLongestName = 255;

NavDialogProvider*& Installed() {
    static NavDialogProvider* provider = nullptr;
    return provider;
}

// Built on first use, so a type registered during another file's static initialization finds a
// ready map.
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
    // Checked at each call, since the folder may have been removed after it was chosen.
    if (!LastFolder().empty() && QDir(QString::fromStdString(LastFolder())).exists()) return LastFolder();
    // Where the desktop keeps documents (made by the session, not by us); else the home folder.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QDir(documents).exists()) return documents.toStdString();
    return QDir::homePath().toStdString();
}

void NoteChosenFolder(const std::string& inFolder) { LastFolder() = inFolder; }

// The provider is not owned: the caller keeps it alive while installed, and can put the returned
// one back afterwards.
NavDialogProvider* SetProvider(NavDialogProvider* inProvider) {
    NavDialogProvider* previous = Installed();
    Installed() = inProvider;
    return previous;
}

NavDialogProvider* GetProvider() {
    if (Installed() != nullptr) return Installed();
    static QtNavDialogs sQtDialogs;
    // Qt's dialogs are widgets, which need a QApplication; a plain QCoreApplication gives nullptr
    // here.
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr ? &sQtDialogs : nullptr;
}

// Runs the application's event-loop step until inDone is set; false without an application to run.
bool TurnEventLoopUntil(const bool& inDone) {
    LApplication* app = LApplication::GetApplication();
    if (app == nullptr) return false;
    // Counted as a wait until this returns, so Run holds back a CallAtTopLevel call meanwhile.
    const LApplication::StWaitForAnswer waiting;
    while (!inDone) {
        if (LApplication::AreAnswersStopped()) return false;
        app->ProcessNextEvent();
    }
    return true;
}

// The typed name cut to 255 UTF-16 units (never inside a surrogate pair), and further, at a character,
// until its UTF-8 bytes fit a file-system name.
std::string NameFromReply(std::u16string inName) {
    if (inName.size() > kLongestName) {
        inName.resize(kLongestName);
        // The cut may split a pair: with its halves at indexes 254 and 255, the high half is left
        // last and dropped, giving 254 units.
        if (!inName.empty() && inName.back() >= 0xD800 && inName.back() <= 0xDBFF) inName.pop_back();
    }
    std::string utf8;
    for (std::size_t i = 0; i < inName.size(); ++i) {
        char32_t c = inName[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < inName.size()) {
            // Joins the pair and steps over its low half: D83D DE00 gives 0x10000 + 0xF400 + 0x200
            // = 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (inName[++i] - 0xDC00);
        }
        std::string piece;
        if (c < 0x80) {
            piece += char(c);
        } else if (c < 0x800) {
            piece += char(0xC0 | (c >> 6));
            piece += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            piece += char(0xE0 | (c >> 12));
            piece += char(0x80 | ((c >> 6) & 0x3F));
            piece += char(0x80 | (c & 0x3F));
        } else {
            piece += char(0xF0 | (c >> 18));
            piece += char(0x80 | ((c >> 12) & 0x3F));
            piece += char(0x80 | ((c >> 6) & 0x3F));
            piece += char(0x80 | (c & 0x3F));
        }
        // A character goes in whole or not at all: 85 three-byte characters fill the 255 bytes
        // exactly, and an 86th ends the loop.
        if (utf8.size() + piece.size() > kLongestName) break;
        utf8 += piece;
    }
    return utf8;
}
bool AskPutFile(const NavDialogRequest& inRequest, NavReplyRecord& outReply) {
    NavDialogProvider* provider = GetProvider();
    if (provider == nullptr) return false;
    bool done = false;
    NavUserAction action = kNavUserActionNone;
    const bool started = provider->StartPutFile(inRequest, [&](NavUserAction inAction, const NavReplyRecord& inReply) {
        action = inAction;
        outReply = inReply;
        done = true;
    });
    // The order matters: a dialog that did not start never sets done, so the loop must not be
    // entered. A cancel also ends the wait, but gives false although outReply was written.
    return started && TurnEventLoopUntil(done) && action == kNavUserActionSaveAs;
}

bool ChooseOneFile(OSType inFileType, FSSpec& outSpec) {
    NavDialogProvider* provider = GetProvider();
    std::string path;
    if (provider == nullptr || !provider->ChooseOneFile(inFileType, path)) return false;
    return FileSystem::MakeSpec(path, outSpec) == noErr;
}

}  // namespace UFileDialogs
