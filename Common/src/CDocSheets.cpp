// The two questions a document asks: where to save it, and whether to save
// its changes. Both are sheets on the document's first window; while one is
// up the application keeps running its event-loop step, so the board keeps
// drawing and periodical tasks go on.
#include <string>

#include "CApp.h"
#include "CDoc.h"
#include "CWindow.h"
#include "LException.h"
#include "MacRoman.h"
#include "ResourceStore.h"
#include "TextUtils.h"
#include "UDesktop.h"
#include "UFileDialogs.h"

namespace {

constexpr std::size_t kLongestName = 255;

NavDialogRequest RequestFor(const CDoc& inDoc) {
    NavDialogRequest request;
    request.clientName = MacRoman::ToUtf8(ResourceStore::GetIndString(1000, 1));
    request.fileName = inDoc.CopyCFDescriptor();
    request.parent = inDoc.GetFirstWindow();
    request.fileType = inDoc.GetFileType();
    request.creator = CApp::gLastApp != nullptr ? CApp::gLastApp->GetCreator() : 0;
    return request;
}

// Runs the application's event-loop step until inDone is set; false without an application to run.
bool TurnEventLoopUntil(const bool& inDone) {
    LApplication* app = LApplication::GetApplication();
    if (app == nullptr) return false;
    while (!inDone) app->ProcessNextEvent();
    return true;
}

// The typed name cut to 255 UTF-16 units (never inside a surrogate pair), and further, at a character,
// until its UTF-8 bytes fit a file-system name.
std::string NameFromReply(std::u16string inName) {
    if (inName.size() > kLongestName) {
        inName.resize(kLongestName);
        if (!inName.empty() && inName.back() >= 0xD800 && inName.back() <= 0xDBFF) inName.pop_back();
    }
    std::string utf8;
    for (std::size_t i = 0; i < inName.size(); ++i) {
        char32_t c = inName[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < inName.size()) {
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
        if (utf8.size() + piece.size() > kLongestName) break;
        utf8 += piece;
    }
    return utf8;
}

}  // namespace

bool CDoc::AskSaveAs(FSSpec& ioSpec, bool inRecordIt) {
    NavDialogProvider* provider = UFileDialogs::GetProvider();
    if (provider == nullptr || LApplication::GetApplication() == nullptr) return false;

    bool done = false;
    NavUserAction action = kNavUserActionNone;
    NavReplyRecord reply;
    if (GetFirstWindow() != nullptr) UDesktop::SelectDeskWindow(GetFirstWindow());
    const bool started =
        provider->StartPutFile(RequestFor(*this), [&](NavUserAction inAction, const NavReplyRecord& inReply) {
            action = inAction;
            reply = inReply;
            done = true;
        });
    if (!started || !TurnEventLoopUntil(done)) return false;
    // The document may have gone while the sheet was up.
    if (action != kNavUserActionSaveAs || !IsValidDocument(this)) return false;

    const std::string name = NameFromReply(reply.fileName);
    if (name.empty()) return false;
    FSSpec chosen;
    OSErr err = FileSystem::MakeSpec(reply.folderPath + "/" + name, chosen);
    if (err != noErr && err != fnfErr) ThrowIfOSErr_(err);
    ioSpec = chosen;

    if (err == noErr && UsesFileSpec(chosen)) {
        // Replacing its own file is a plain save.
        DoSave();
        return true;
    }
    // The Apple event that would record a Save As is not kept on this platform. An existing file is
    // replaced by the safe save itself, so it survives a save that fails.
    (void)inRecordIt;
    DoAESave(ioSpec, FourCC("****"));
    return true;
}

SInt16 CDoc::AskSaveChanges(bool inQuitting) {
    NavDialogProvider* provider = UFileDialogs::GetProvider();
    if (provider == nullptr || LApplication::GetApplication() == nullptr) return answer_Cancel;

    NavDialogRequest request = RequestFor(*this);
    request.saveChangesKind = inQuitting ? kNavSaveChangesQuittingApplication : kNavSaveChangesClosingDocument;
    bool done = false;
    NavUserAction action = kNavUserActionNone;
    if (GetFirstWindow() != nullptr) UDesktop::SelectDeskWindow(GetFirstWindow());
    const bool started = provider->StartAskSaveChanges(request, [&](NavUserAction inAction) {
        action = inAction;
        done = true;
    });
    if (!started || !TurnEventLoopUntil(done)) return answer_Cancel;
    switch (action) {
        case kNavUserActionSaveChanges:
            return answer_Save;
        case kNavUserActionDontSaveChanges:
            return answer_DontSave;
        default:
            return answer_Cancel;
    }
}
