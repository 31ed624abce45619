// The application's documents: making and opening them, their file type, the
// front one, and the documents recorded at quitting for the next start.
#include "AlertSink.h"
#include "CAppPublishing.h"
#include "CCheckedDocumentFile.h"
#include "CCorvaneCommandDoc.h"
#include "CCorvaneDocApp.h"
#include "CCorvanePrefs.h"
#include "CCorvaneSettings.h"
#include "CPenList.h"
#include "CWhiteboard.h"
#include "CWindow.h"
#include "LDocument.h"
#include "LWindow.h"
#include "MacRoman.h"
#include "ResourceStore.h"
#include "UDesktop.h"
#include "UFileDialogs.h"

CPreferences* CCorvaneDocApp::MakeNewPreferences() { return new CCorvanePrefs(mWhiteboard.get()); }

namespace {

// A new document's window comes to the front and takes the keyboard, so its commands are the menus'.
CDoc* Fronted(CCorvaneDoc* inDoc) {
    if (CWindow* window = inDoc->GetDocWindow()) window->Select();
    return inDoc;
}

}  // namespace

SCorvaneDocParts CCorvaneDocApp::DocumentParts() { return {GetDocumentHost(), mPublishing.get(), {}}; }

CDoc* CCorvaneDocApp::InternalOpenDocument(FSSpec* inSpec) {
    auto* doc = new CCorvaneCommandDoc(this, DocumentParts(), inSpec, mWhiteboard.get(), std::move(mCheckedFile));
    mHadDocument = true;
    return Fronted(doc);
}

void CCorvaneDocApp::CheckDocumentFile(FSSpec& inSpec) {
    mCheckedFile.reset();
    mCheckedFile = CCorvaneDoc::CheckFile(inSpec);
}

void CCorvaneDocApp::ForgetCheckedDocumentFile() { mCheckedFile.reset(); }

CDoc* CCorvaneDocApp::InternalMakeNewDocument() {
    CCorvanePrefs* prefs = GetCorvanePrefs();
    const bool keep = prefs != nullptr && prefs->mSettings.mGeneral.mKeepBoardContent;
    if (!keep) RequireWhiteboard().GetLivePage().Erase(true);
    auto* doc = new CCorvaneCommandDoc(this, DocumentParts(), nullptr, mWhiteboard.get());
    mHadDocument = true;
    return Fronted(doc);
}

void CCorvaneDocApp::RegisterDocumentType() {
    std::string description;
    if (!ResourceStore::GetStringResource(FourCC("STR "), STR_DocumentKind, description)) description = "Corvane";
    UFileDialogs::RegisterFileType(kCorvaneDocType, {MacRoman::ToUtf8(description), kCorvaneDocExtension, {}, {}});
}

void CCorvaneDocApp::GetDocTypeList(OSType (&outTypes)[4], long* ioCount) {
    outTypes[0] = kCorvaneDocType;
    *ioCount = 1;
}

void CCorvaneDocApp::DoQuit(SInt32 inSaveOption) {
    CCorvanePrefs* prefs = GetCorvanePrefs();
    mRecordingClosingDocs = prefs != nullptr && prefs->mSettings.mGeneral.mReopenDocuments;
    if (prefs != nullptr) prefs->mReopenDocuments.clear();
    try {
        CCorvaneApp::DoQuit(inSaveOption);
    } catch (...) {
        mRecordingClosingDocs = false;
        throw;
    }
    mRecordingClosingDocs = false;
}

void CCorvaneDocApp::EndSession() {
    // A failed save's alert goes to the log: nobody would dismiss it.
    AlertSink* shown = SetAlertSink(nullptr);
    StopWaitingForAnswers();
    for (LDocument* doc : std::vector<LDocument*>(LDocument::sDocumentList))
        if (auto* corvane = dynamic_cast<CCorvaneDoc*>(doc)) corvane->SaveForSessionEnd();
    if (IsWaitingForAnAnswer()) {
        // A question is up, and its caller still holds its document: the quit comes once the waits, which
        // now give up, have returned.
        SetAlertSink(shown);
        CallAtTopLevel([this] { EndSession(); });
        return;
    }
    try {
        DoQuit(kAENo);
    } catch (...) {
        SetAlertSink(shown);
        throw;
    }
    SetAlertSink(shown);
}

void CCorvaneDocApp::ListenToMessage(MessageT inMessage, void* ioParam) {
    if (inMessage != msg_DocumentClosing || !mRecordingClosingDocs || ioParam == nullptr) return;
    if (CCorvanePrefs* prefs = GetCorvanePrefs()) {
        prefs->mReopenDocuments.emplace_back(*static_cast<FSSpec*>(ioParam));
    }
}
