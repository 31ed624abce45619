#include "CPreferences.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "CDoc.h"
#include "Diagnostics.h"
#include "FileManager.h"
#include "LException.h"
#include "LFileStream.h"
#include "SafeFileWriter.h"
#include "TextUtils.h"

namespace {

// More copies than this at once are refused rather than sharing a file.
constexpr SInt32 kMostCopies = 99;

std::string CandidateName(ConstStringPtr inBase, SInt32 inNumber) {
    std::string name = PString::ToString(inBase);
    if (inNumber > 1) name += " " + std::to_string(inNumber);
    return name;
}

std::string Describe(std::exception_ptr inError) {
    try {
        std::rethrow_exception(inError);
    } catch (const LException& e) {
        return "error " + std::to_string(e.GetErrorCode());
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

}  // namespace

CPreferences::CPreferences() : mCreator(FourCC("????")) { PString::Assign(mName, "Preferences"); }

CPreferences::CPreferences(OSType inCreator, const unsigned char* inName) : mCreator(inCreator) {
    PString::Copy(mName, inName);
}

CPreferences::~CPreferences() { delete mFileStream; }

void CPreferences::SetCreatorAndName(OSType inCreator, const unsigned char* inName) {
    mCreator = inCreator;
    PString::Copy(mName, inName);
}

bool CPreferences::GetFileSpec(FSSpec& outSpec) const {
    if (mFileStream == nullptr) return false;
    mFileStream->GetSpecifier(outSpec);
    return true;
}

bool CPreferences::TryLock(const FSSpec& inSpec) {
    std::string path = FileSystem::PathOf(inSpec) + ".lock";
    UniqueFd fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    // A lock file that cannot be made is a broken folder, not a copy that holds the file.
    if (!fd.IsOpen()) Throw_(errno == EACCES || errno == EPERM ? permErr : ioErr);
    if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) return false;
    mLockFD = std::move(fd);
    return true;
}

void CPreferences::InitializePreferences() {
    mLockFD.Reset();
    SInt16 vRefNum = 0;
    SInt32 dirID = 0;
    ThrowIfOSErr_(FindFolder(0, kPreferencesFolderType, true, &vRefNum, &dirID));
    if (std::string folder; FileSystem::FolderPath(vRefNum, dirID, folder)) SafeFileWriter::RemoveAbandoned(folder);

    // Each running copy holds the lock of its file, so the lowest number whose lock is free is the
    // file of no running copy: the first copy keeps the plain name, a second one takes " 2".
    FSSpec chosen;
    bool found = false;
    for (SInt32 n = 1; n <= kMostCopies; ++n) {
        Str255 name;
        PString::Assign(name, CandidateName(mName, n));
        FSSpec spec;
        OSErr err = FSMakeFSSpec(vRefNum, dirID, name, &spec);
        if (err != noErr && err != fnfErr) ThrowIfOSErr_(err);
        if (TryLock(spec)) {
            chosen = spec;
            found = true;
            break;
        }
    }
    if (!found) Throw_(opWrErr);

    PString::Copy(mName, chosen.name);
    delete mFileStream;
    mFileStream = new LFileStream(chosen);

    FInfo info;
    if (FSpGetFInfo(&chosen, &info) == fnfErr) {
        CreateDefaultPreference();
    } else {
        LoadPreferences();
    }
}

// Nothing is made at the file's name before the safe save names a whole file there.
void CPreferences::CreateDefaultPreference() {
    Initialize();
    SavePreferences();
}

void CPreferences::LoadPreferences() {
    if (mFileStream == nullptr) return;
    std::exception_ptr failure;
    try {
        // A file that cannot be opened (no regular file, one the user may not read) is set aside as one that
        // cannot be read.
        mFileStream->OpenDataFork(fsRdPerm);
        mFileStream->SetMarker(0, streamFrom_Start);
        StreamIn(*mFileStream, false);
    } catch (...) {
        failure = std::current_exception();
    }
    mFileStream->CloseDataFork();
    if (failure) {
        FSSpec spec;
        mFileStream->GetSpecifier(spec);
        LogDiagnostic("The preferences file " + FileSystem::PathOf(spec) + " could not be read (" + Describe(failure) +
                      "); the defaults are used");
        SetAside(spec);
        Initialize();
    }
}

void CPreferences::SetAside(const FSSpec& inSpec) {
    std::string path = FileSystem::PathOf(inSpec);
    for (int n = 1; n < 1000; ++n) {
        std::string aside = path + ".unreadable" + (n > 1 ? "-" + std::to_string(n) : std::string());
        if (::access(aside.c_str(), F_OK) == 0) continue;
        if (std::rename(path.c_str(), aside.c_str()) == 0) {
            mSetAsidePath = aside;
            LogDiagnostic("The unreadable preferences file was kept as " + aside);
        }
        return;
    }
}

void CPreferences::SavePreferences() {
    FSSpec spec;
    if (!GetFileSpec(spec)) return;
    try {
        WriteThroughTemporary(spec);
    } catch (...) {
        LogDiagnostic("The preferences could not be saved to " + FileSystem::PathOf(spec) + " (" +
                      Describe(std::current_exception()) + "); the file keeps its previous contents");
        // Saves come with every change of a setting: one alert says it, not one a change.
        if (!std::exchange(mToldSaveFailure, true)) {
            ReportDocumentFailure(std::current_exception(), kDocActionSavingPreferences, spec);
        }
    }
}

void CPreferences::WriteThroughTemporary(const FSSpec& inSpec) {
    FInfo existing;
    const bool existed = FSpGetFInfo(&inSpec, &existing) == noErr;
    SafeFileWriter replacement(FileSystem::PathOf(inSpec), 0600);
    {
        LFileStream stream(inSpec);
        stream.OpenDescriptor(replacement.Descriptor());
        StreamOut(stream, false);
    }
    replacement.Commit();
    if (!existed) {
        const FInfo info{kPreferencesFileType, mCreator};
        FSpSetFInfo(&inSpec, &info);
    }
}
