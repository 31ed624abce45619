#include "CDoc.h"

#include <malloc.h>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <memory>
#include <system_error>

#include "AlertIDs.h"
#include "AlertSink.h"
#include "CErr.h"
#include "CException.h"
#include "CWindow.h"
#include "EventPump.h"
#include "FileManager.h"
#include "LException.h"
#include "LFileStream.h"
#include "LUndoer.h"
#include "MacRoman.h"
#include "ResourceStore.h"
#include "SafeFileWriter.h"
#include "StringListIDs.h"
#include "TextUtils.h"
#include "Ticks.h"
#include "UDesktop.h"

std::vector<CDoc*> CDoc::mDocList;
CDoc* CDoc::sCreatingDoc = nullptr;
bool CDoc::mClosedOne = false;

namespace {

// The name a file shows in titles: its file-system name in the title's Mac OS Roman.
void DisplayTitle(const FSSpec& inSpec, Str255 outTitle) {
    PString::Assign(outTitle, MacRoman::FromUtf8(FileSystem::PosixName(inSpec.name)));
}

constexpr SInt16 kRestoreBackup = 1;

// A closed lesson's pages are large blocks the allocator keeps for later
// use rather than give back (the threshold for giving back rises after the
// first large frees), so a closed 1,000-page lesson kept its 250 MB resident.
// Once the close is over, in a step of its own, they go back to the system.
void ReturnFreedMemoryOnceClosed() {
    static bool sPending = false;
    if (sPending) return;
    sPending = true;
    UEventPump::PostFrameworkCall([] {
        sPending = false;
        ::malloc_trim(0);
    });
}

// A restore or a keep that fails leaves the backup where it was; the person is
// told why, and the document opens as it is all the same.
void TellBackupNotMended(ResIDT inAlert, ConstStringPtr inName, ConstStringPtr inBackupName,
                         const std::system_error& inError) {
    Str255 reason = {0};
    PString::Assign(reason, MacRoman::FromUtf8(inError.code().message()));
    ParamText(inName, inBackupName, reason, nullptr);
    StopAlert(inAlert);
}

}  // namespace

void CDoc::OfferTornSaveBackup(const FSSpec& inSpec) {
    const std::string path = FileSystem::PathOf(inSpec);
    // A save killed between naming its backup and dropping the backup's hidden name left it a second link.
    SafeFileWriter::RemoveAbandoned(std::filesystem::path(path).parent_path().string());
    const std::string backup = SafeFileWriter::TornWriteBackup(path);
    if (backup.empty()) return;
    Str255 name = {0}, backupName = {0};
    DisplayTitle(inSpec, name);
    PString::Assign(backupName, MacRoman::FromUtf8(std::filesystem::path(backup).filename().string()));
    // A file that holds what the save was to leave is the finished save's: it
    // was killed after the last sync, before the backup went (or just before
    // the old contents' longer tail was cut off). Its mark alone is stale.
    SafeFileWriter::CutStoppedWrite(path, backup);
    if (SafeFileWriter::WriteWasTorn(path, backup)) {
        ParamText(name, backupName, nullptr, nullptr);
        if (CautionAlert(ALRT_TornSave) == kRestoreBackup) {
            try {
                SafeFileWriter::RestoreBackup(path, backup);
            } catch (const std::system_error& e) {
                TellBackupNotMended(ALRT_BackupNotRestored, name, backupName, e);
            }
            return;
        }
    }
    try {
        SafeFileWriter::KeepBackup(path, backup);
    } catch (const std::system_error& e) {
        TellBackupNotMended(ALRT_BackupNotKept, name, backupName, e);
    }
}

SInt32 ReportDocumentFailure(std::exception_ptr inError, SInt32 inActionID, const FSSpec& inFile) {
    SInt32 code = 1;
    Str255 text = {0};
    CErr report;
    try {
        std::rethrow_exception(inError);
    } catch (const CException& e) {
        const auto id = UInt32(e.GetErrorCode());
        GetIndString(text, SInt16(id >> 16), SInt16(id & 0xFFFF));
        if (text[0] == 0)
            report = CErr(1, 0);
        else
            report = CErr(text, inActionID);
        code = err_AlreadyReported;
    } catch (const LException& e) {
        code = e.GetErrorCode();
    } catch (CErr& e) {
        report = e;
        report.mActionID = inActionID;
        code = err_AlreadyReported;
    } catch (SInt32 e) {
        code = e;
    } catch (long e) {
        code = SInt32(e);
    } catch (const std::system_error& e) {
        code = FileSystem::ErrorOf(e.code());
    } catch (const std::exception&) {
        code = memFullErr;
    } catch (...) {
        code = 1;
    }
    if (code != err_AlreadyReported) {
        // A failure without a code is still a failure: it is reported as the generic error.
        if (code == 0) code = 1;
        report = CErr(code, inActionID);
    }
    Str255 name = {0};
    DisplayTitle(inFile, name);
    report.mSubject = PString::ToString(name);
    report.mPlace = MacRoman::FromUtf8(std::filesystem::path(FileSystem::PathOf(inFile)).parent_path().string());
    report.DisplayError();
    return code;
}

CDoc::CDoc(LCommander* inSuper, FSSpec* inSpec, OSType inCreator, OSType inFileType, const unsigned char* inName)
    : LDocument(inSuper), mCreator(inCreator), mFileType(inFileType) {
    if (inSpec == nullptr) NameNewDoc(inName);
    AddAttachment(new LUndoer);
    mDocList.push_back(this);
}

CDoc::~CDoc() {
    mClosedOne = true;
    ReturnFreedMemoryOnceClosed();
    std::erase(mDocList, this);
    while (!mWindows.empty()) {
        CWindow* window = mWindows.back();
        mWindows.pop_back();
        window->SetOwnerDoc(nullptr);
        delete window;
    }
    delete mFile;
}

void CDoc::AbortOpen() { std::erase(sDocumentList, static_cast<LDocument*>(this)); }

// ---- windows

void CDoc::AddWindow(CWindow* inWindow) {
    if (inWindow == nullptr) return;
    if (!OwnsWindow(inWindow)) mWindows.push_back(inWindow);
    inWindow->SetOwnerDoc(this);
}

void CDoc::RemoveWindow(CWindow* inWindow) { std::erase(mWindows, inWindow); }

bool CDoc::OwnsWindow(LWindow* inWindow) const {
    return std::find(mWindows.begin(), mWindows.end(), inWindow) != mWindows.end();
}

void CDoc::BringToFront() {
    for (CWindow* window : mWindows) UDesktop::SelectDeskWindow(window);
}

CWindow* CDoc::CreateDocWindow(const std::function<CWindow*(LCommander*)>& inMake, bool inSetTitle) {
    CDoc* saved = sCreatingDoc;
    sCreatingDoc = this;
    CWindow* window = nullptr;
    try {
        window = inMake(this);
    } catch (...) {
        sCreatingDoc = saved;
        throw;
    }
    sCreatingDoc = saved;
    if (window == nullptr) Throw_(err_NilPointer);
    if (inSetTitle) {
        Str255 title;
        FSSpec spec;
        if (GetFileSpec(&spec)) {
            DisplayTitle(spec, title);
        } else {
            GetDescriptor(title);
        }
        window->SetDescriptor(title);
    }
    AddWindow(window);
    return window;
}

CWindow* CDoc::CreateDocWindow(ResIDT inPPob, bool inSetTitle) {
    return CreateDocWindow(
        [inPPob](LCommander* inSuper) -> CWindow* {
            LWindow* window = LWindow::CreateWindow(inPPob, inSuper);
            auto* docWindow = dynamic_cast<CWindow*>(window);
            if (docWindow == nullptr) {
                delete window;
                Throw_(err_NilPointer);
            }
            return docWindow;
        },
        inSetTitle);
}

bool CDoc::AllowSubRemoval(LCommander* inSub) {
    SInt32 visible = 0;
    for (CWindow* window : mWindows) {
        if (window->IsVisible()) ++visible;
    }
    auto* subWindow = dynamic_cast<LWindow*>(inSub);
    const bool lastVisible = subWindow != nullptr && subWindow->IsVisible() && visible == 1;
    if (mWindows.size() == 1 || lastVisible) {
        // The document closes instead, and deletes the window with it.
        AttemptClose(true);
        return false;
    }
    return true;
}

// ---- names

void CDoc::SetDescriptor(ConstStringPtr inName) {
    PString::Copy(mName, inName);
    for (CWindow* window : mWindows) window->SetDescriptor(mName);
}

void CDoc::SetCFDescriptor(const std::string& inDisplayName) {
    Str255 title;
    PString::Assign(title, MacRoman::FromUtf8(inDisplayName));
    for (CWindow* window : mWindows) window->SetDescriptor(title);
}

StringPtr CDoc::GetDescriptor(Str255 outDescriptor) const {
    FSSpec spec;
    if (GetFileSpec(&spec)) {
        DisplayTitle(spec, outDescriptor);
    } else {
        PString::Copy(outDescriptor, mName);
    }
    return outDescriptor;
}

std::string CDoc::CopyCFDescriptor() const {
    FSSpec spec;
    if (GetFileSpec(&spec)) return FileSystem::PosixName(spec.name);
    return MacRoman::ToUtf8(PString::View(mName));
}

void CDoc::GetUntitledSaveAsName(Str255 outName) { ::GetIndString(outName, STRx_UntitledName, 1); }

void CDoc::NameNewDoc(const unsigned char* inName) {
    Str255 base;
    if (inName != nullptr) {
        PString::Copy(base, inName);
    } else {
        ::GetIndString(base, STRx_UntitledName, 1);
    }
    Str255 name;
    PString::Copy(name, base);
    for (SInt32 n = 1; LDocument::FindNamedDocument(name) != nullptr; ++n) {
        PString::Assign(name, PString::ToString(base) + " " + std::to_string(n));
    }
    SetDescriptor(name);
}

CDoc* CDoc::FindNamedDoc(ConstStringPtr inName) { return dynamic_cast<CDoc*>(LDocument::FindNamedDocument(inName)); }

// ---- files

LFileStream* CDoc::CreateFileObject(FSSpec& inSpec) { return new LFileStream(inSpec); }

bool CDoc::GetFileSpec(FSSpec* outSpec) const {
    if (!IsSpecified() || mFile == nullptr) return false;
    mFile->GetSpecifier(*outSpec);
    return true;
}

bool CDoc::UsesFileSpec(const FSSpec& inFileSpec) const {
    FSSpec spec;
    if (!GetFileSpec(&spec)) return false;
    // File names here are case-sensitive: "Board" and "board" are two documents.
    return spec.vRefNum == inFileSpec.vRefNum && spec.parID == inFileSpec.parID &&
           PString::View(spec.name) == PString::View(inFileSpec.name);
}

bool CDoc::ReadTheData(LFileStream*) { return true; }

void CDoc::WriteTheData(LFileStream*) {}

std::unique_ptr<LFileStream> CDoc::MakeTempFile(const FSSpec& inSpec, int inFD) {
    FSSpec spec = inSpec;
    std::unique_ptr<LFileStream> stream(CreateFileObject(spec));
    stream->OpenDescriptor(inFD);
    return stream;
}

void CDoc::OpenFile(FSSpec& inSpec) {
    SInt32 action = kDocActionOpening;
    try {
        // Also removes copies that a save killed before its rename left beside the document.
        OfferTornSaveBackup(inSpec);
        delete mFile;
        mFile = nullptr;
        mFile = CreateFileObject(inSpec);
        // A document the user may not write is still opened; a save then says why it cannot be made.
        mFile->OpenDataFork(fsCurPerm);
        action = kDocActionReading;
        SetSpecified(ReadTheData(mFile));
        SetCFDescriptor(FileSystem::PosixName(inSpec.name));
    } catch (...) {
        if (mFile != nullptr) mFile->CloseDataFork();
        ReportDocumentFailure(std::current_exception(), action, inSpec);
        Throw_(err_AlreadyReported);
    }
}

bool CDoc::MayReplaceFile() const {
    FSSpec spec;
    if (mFile == nullptr) return true;
    mFile->GetSpecifier(spec);
    return FileSystem::MayWriteFile(FileSystem::PathOf(spec));
}

void CDoc::OfferSaveAsInstead() {
    constexpr SInt16 kSaveAs = 1;
    FSSpec spec;
    mFile->GetSpecifier(spec);
    ParamText(spec.name, nullptr, nullptr, nullptr);
    if (CautionAlert(ALRT_ReadOnlyDocument) != kSaveAs || !AskSaveAs(spec, true)) Throw_(err_AlreadyReported);
}

void CDoc::DoSave() {
    if (!MayReplaceFile()) {
        OfferSaveAsInstead();
        return;
    }
    FSSpec docSpec;
    try {
        if (mFile == nullptr) Throw_(fnOpnErr);
        mFile->GetSpecifier(docSpec);
        // A document that replaces nothing is its owner's alone, as a created file is.
        SafeFileWriter replacement(FileSystem::PathOf(docSpec), 0600);
        std::unique_ptr<LFileStream> saved = MakeTempFile(docSpec, replacement.Descriptor());
        WriteTheData(saved.get());
        replacement.Commit();
        // The document's stream moves to the new file while the save's stream still holds its lock.
        mFile->CloseDataFork();
        mFile->OpenDataFork(fsCurPerm);
    } catch (...) {
        std::exception_ptr failure = std::current_exception();
        if (mFile != nullptr && !mFile->IsOpen()) {
            try {
                mFile->OpenDataFork(fsCurPerm);
            } catch (...) {
            }
        }
        ReportDocumentFailure(failure, kDocActionSaving, docSpec);
        Throw_(err_AlreadyReported);
    }
}

void CDoc::DoAESave(FSSpec& inSpec, OSType) {
    FInfo existing;
    const bool existed = FSpGetFInfo(&inSpec, &existing) == noErr;
    LFileStream* previous = mFile;
    mFile = CreateFileObject(inSpec);
    try {
        // A file that is there is held first, against another copy saving it too; a new one is
        // made by the save alone, so that until it is whole nothing stands at its name.
        if (existed) mFile->OpenDataFork(fsRdWrPerm);
        // The chosen file is replaced only by a complete save; until then the document keeps its old file.
        DoSave();
    } catch (...) {
        delete mFile;
        mFile = previous;
        throw;
    }
    FInfo info;
    info.fdType = mFileType;
    info.fdCreator = mCreator;
    FSpSetFInfo(&inSpec, &info);
    delete previous;
    SetSpecified(true);
    SetCFDescriptor(FileSystem::PosixName(inSpec.name));
}

void CDoc::DoRevert() {
    if (mFile == nullptr) return;
    mIsReverting = true;
    try {
        mFile->SetMarker(0, streamFrom_Start);
        ReadTheData(mFile);
    } catch (...) {
        mIsReverting = false;
        throw;
    }
    mIsReverting = false;
}

void CDoc::DoPrint() {
    LWindow* front = UDesktop::FetchTopRegular();
    if (front != nullptr && OwnsWindow(front)) DoPrint(static_cast<CWindow*>(front));
}

void CDoc::DoPrint(CWindow*) {}

// ---- all documents

bool CDoc::IsValidDocument(CDoc* inDoc) {
    return std::find(sDocumentList.begin(), sDocumentList.end(), static_cast<LDocument*>(inDoc)) != sDocumentList.end();
}

CDoc* CDoc::FindAndSelectDocument(FSSpec* inSpec) {
    if (inSpec == nullptr) return nullptr;
    auto* doc = dynamic_cast<CDoc*>(LDocument::FindByFileSpec(*inSpec));
    if (doc != nullptr) doc->BringToFront();
    return doc;
}

bool CDoc::AttemptCloseDocs() {
    while (!mDocList.empty()) {
        CDoc* doc = mDocList.front();
        doc->BringToFront();
        mClosedOne = false;
        doc->AttemptClose(false);
        if (!mClosedOne) return false;
    }
    return true;
}
