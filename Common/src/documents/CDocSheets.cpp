// The two questions a document asks: where to save it, and whether to save
// its changes. Both are sheets on the document's first window; while one is
// up the application keeps running its event-loop step, so the board keeps
// drawing and periodical tasks go on.
#include <string>

#include "ADocumentCreator.h"
#include "CDoc.h"
#include "CWindow.h"
#include "LApplication.h"
#include "LException.h"
#include "MacRoman.h"
#include "ResourceStore.h"
#include "TextUtils.h"
#include "UDesktop.h"
#include "UFileDialogs.h"

namespace {

NavDialogRequest RequestFor(const CDoc& inDoc) {
    NavDialogRequest request;
    request.clientName = MacRoman::ToUtf8(ResourceStore::GetIndString(1000, 1));
    request.fileName = inDoc.CopyCFDescriptor();
    request.parent = inDoc.GetFirstWindow();
    request.fileType = inDoc.GetFileType();
    const ADocumentCreator* creator = ADocumentCreator::Installed();
    request.creator = creator != nullptr ? creator->GetCreator() : 0;
    return request;
}

// "Save “lesson1”": the dialog says which document it saves, as several may be open.
std::string SaveTitle(const std::string& inFileName) {
    constexpr SInt16 kSaveTitle = 20;
    return ResourceStore::GetIndText(1000, kSaveTitle, inFileName);
}

}  // namespace

bool CDoc::AskSaveAs(FSSpec& ioSpec, bool inRecordIt) {
    NavDialogProvider* provider = UFileDialogs::GetProvider();
    if (provider == nullptr || LApplication::GetApplication() == nullptr) return false;

    bool done = false;
    NavUserAction action = kNavUserActionNone;
    NavReplyRecord reply;
    if (GetFirstWindow() != nullptr) UDesktop::SelectDeskWindow(GetFirstWindow());
    NavDialogRequest request = RequestFor(*this);
    GetSaveAsPlace(request.folder, request.fileName);
    request.title = SaveTitle(request.fileName);
    const bool started = provider->StartPutFile(request, [&](NavUserAction inAction, const NavReplyRecord& inReply) {
        action = inAction;
        reply = inReply;
        done = true;
    });
    if (!started || !UFileDialogs::TurnEventLoopUntil(done)) return false;
    // The document may have gone while the sheet was up.
    if (action != kNavUserActionSaveAs || !IsValidDocument(this)) return false;

    const std::string name = UFileDialogs::NameFromReply(reply.fileName);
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

void CDoc::GetSaveAsPlace(std::string&, std::string&) const {}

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
    if (!started || !UFileDialogs::TurnEventLoopUntil(done)) return answer_Cancel;
    switch (action) {
        case kNavUserActionSaveChanges:
            return answer_Save;
        case kNavUserActionDontSaveChanges:
            return answer_DontSave;
        default:
            return answer_Cancel;
    }
}
