// The document's autosave and autosnap: the timers' settings and what each
// does when it falls due; and the save at the session's end, which writes as
// the autosave does without asking anything, and what its own file cannot
// take into a copy among the recovered documents.
#include <algorithm>
#include <filesystem>
#include <string>

#include "ALiveBoard.h"
#include "AlertSink.h"
#include "CCorvaneDoc.h"
#include "CCorvaneSettings.h"
#include "CPenList.h"
#include "CWindow.h"
#include "Diagnostics.h"
#include "FileManager.h"
#include "MacRoman.h"
#include "ProductCodes.h"
#include "RecoveredDocuments.h"
#include "UDesktop.h"

namespace {

constexpr SInt16 kTurnAutoSaveOff = 2;  // the untitled-autosave alert's second button

// Keeps what the first alert of a failed save says (its message) and passes every alert on as before: at the
// session's end nobody would dismiss one, so they go to the log.
class StAlertsKept : public AlertSink {
public:
    StAlertsKept() : mPassedTo(SetAlertSink(this)) {}
    ~StAlertsKept() override { SetAlertSink(mPassedTo); }
    StAlertsKept(const StAlertsKept&) = delete;
    StAlertsKept& operator=(const StAlertsKept&) = delete;

    SInt16 ShowAlert(const AlertRequest& inRequest) override {
        if (mFirstMessage.empty()) mFirstMessage = inRequest.params[1];
        SetAlertSink(mPassedTo);
        const SInt16 item = ShowAlertRequest(inRequest);
        SetAlertSink(this);
        return item;
    }
    const std::string& FirstMessage() const { return mFirstMessage; }

private:
    AlertSink* mPassedTo;
    std::string mFirstMessage;
};

// The name a copy of the document takes: its file's, without the document extension, else the untitled name.
std::string CopyNameOf(const std::string& inFilePath) {
    if (!inFilePath.empty()) {
        const std::filesystem::path file(inFilePath);
        return file.extension() == std::string(".") + kCorvaneDocExtension ? file.stem().string()
                                                                           : file.filename().string();
    }
    const StringPtr untitled = GetUntitledDocName();
    return MacRoman::ToUtf8(std::string(reinterpret_cast<const char*>(untitled + 1), untitled[0]));
}

}  // namespace

void CCorvaneDoc::SpendTime() { mTimers.SpendTime(); }

UInt32 CCorvaneDoc::TicksUntilWanted() {
    return std::max(CTimedPeriodical::TicksUntilWanted(), mTimers.TicksUntilDue());
}

SAutoSettings CCorvaneDoc::GetAutoSettings() const {
    const CGeneralPrefs& general = GetHost().GetSettings().mGeneral;
    SAutoSettings settings;
    settings.mAutoSave = general.mAutoSave;
    settings.mAutoSaveMinutes = general.mAutoSaveMinutes;
    settings.mAutoSnap = general.mAutoSnap;
    settings.mAutoSnapMinutes = general.mAutoSnapMinutes;
    return settings;
}

bool CCorvaneDoc::FrontWindowIsModal() const { return UDesktop::FrontWindowIsModal(); }

SInt32 CCorvaneDoc::GetLiveChangeCount() const { return LiveBoard().GetLivePage().GetChangeCount(); }

void CCorvaneDoc::TryAutoSave() {
    if (!IsModified()) return;
    if (GetFile() != nullptr && !MayReplaceFile()) {
        KeepChangesOfReadOnlyFile();
        return;
    }
    // Save would ask where a recovered copy goes; nobody asked for this save, so it stays in the copy.
    if (IsRecoveredCopy()) {
        try {
            DoSave();
        } catch (...) {
            // Told by the save itself.
        }
        return;
    }
    if (GetFile() == nullptr) {
        GetHost().ForceUserInteraction();
        if (mWindow != nullptr) {
            UDesktop::SelectDeskWindow(mWindow);
            mWindow->UpdatePort();
        }
        if (NoteAlert(ALRT_AutoSaveUntitled) == kTurnAutoSaveOff) {
            GetHost().GetSettings().mGeneral.mAutoSave = false;
            GetHost().ChangedPreferences();
            return;
        }
    }
    ProcessCommand(cmd_Save, nullptr);
}

void CCorvaneDoc::TryAutoSnap() { DoSnap(); }

void CCorvaneDoc::SaveForSessionEnd() {
    if (!IsModified()) return;
    FSSpec file;
    const std::string original = GetFileSpec(&file) ? FileSystem::PathOf(file) : std::string();
    if (!original.empty() && !MayReplaceFile()) {
        KeepChangesOfReadOnlyFile();
        return;
    }
    std::string reason;
    if (!original.empty()) {
        StAlertsKept alerts;
        try {
            DoSave();
        } catch (...) {
            // Told below, with where the changes went instead.
        }
        if (!IsModified()) return;
        reason = alerts.FirstMessage();
    }
    SaveIntoRecoveredDocuments(original, reason);
}

// A file the user may not write is not replaced by a save that nobody asked for: its changes go into a copy.
void CCorvaneDoc::KeepChangesOfReadOnlyFile() {
    FSSpec file;
    if (!GetFileSpec(&file)) return;
    const std::string original = FileSystem::PathOf(file);
    const std::string name = std::filesystem::path(original).filename().string();
    SaveIntoRecoveredDocuments(original, MacRoman::FromUtf8("“" + name + "” is read-only."));
}

void CCorvaneDoc::SaveIntoRecoveredDocuments(const std::string& inOriginal, const std::string& inReason) {
    const std::string lost = "the unsaved changes of " + (inOriginal.empty() ? "an untitled lesson" : inOriginal);
    FSSpec copy;
    if (!RecoveredDocuments::NewFile(CopyNameOf(inOriginal), copy)) {
        LogDiagnostic(lost + " could not be saved: there is no folder for recovered documents");
        return;
    }
    try {
        DoAESave(copy, kCorvaneDocType);
    } catch (...) {
        LogDiagnostic(lost + " could not be saved into " + FileSystem::PathOf(copy));
        return;
    }
    if (!inOriginal.empty()) {
        const std::string reason = inReason.empty() ? MacRoman::FromUtf8("The file could not be written.") : inReason;
        if (!RecoveredDocuments::NoteSavedInstead({FileSystem::PathOf(copy), inOriginal, reason}))
            LogDiagnostic("the changes of " + inOriginal + " are in " + FileSystem::PathOf(copy));
    }
}
